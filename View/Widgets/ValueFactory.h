/*
 * Declares the single object that describes value displays to the rest of the program, from
 * default properties to conversion into stored records. completeProperties() takes no controller
 * type because it serves the touch panel alone.
 */
#pragma once

#include "View/Widgets/WidgetFactoryOf.h"

// Names are enough for the template arguments here; ValueFactory.cpp includes both full
// definitions.
class Value;
class ValueControl;

// The factory of the value display ("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE", widget type 13).
// One object for the run (instance()). GUI thread.
class ValueFactory : public WidgetFactoryOf<Value, ValueControl>
{
public:
    static ValueFactory& instance();

    DictionaryType defaultProperties(int controllerType) override;
    DictionaryType completeProperties(const DictionaryType& given) override;
    bool isKeyUnsupported(int controllerType, Key key) const override;
    bool isKeyHidden(int controllerType, Key key) const override;
    PropertyTreeLayout createPropertyTree(int controllerType, const DictionaryType& properties) override;
    PropertyModelModes propertyModelModes(int controllerType) const override;
    const TextList& borderStyles() override;
    const TextList& templateNames() override;
    const KeyList& styleKeys() override;
    DictionaryType fromWidgetInfo(int controllerType, const WidgetInfo& widget) override;
    std::unique_ptr<WidgetInfo> toWidgetInfo(const DictionaryType& properties) override;

private:
    // Private, so that instance() is the only way to obtain a factory.
    ValueFactory() = default;
};
