/*
 * Declares the one object that supplies a dial's default properties, editor layout and style keys
 * and converts between property dictionaries and WidgetInfo records.
 */
#pragma once

#include "View/Widgets/WidgetFactoryOf.h"

// Incomplete types are enough for the base's template arguments here; DialFactory.cpp includes
// both full headers.
class Dial;
class DialControl;

// The factory of the dial ("ID_RESSTR_WIDGETTYPE_DIAL", widget type 6).
// One object for the run (instance()). GUI thread.
class DialFactory : public WidgetFactoryOf<Dial, DialControl>
{
public:
    static DialFactory& instance();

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
    // Private, so that other code goes through instance() to get the factory.
    DialFactory() = default;
};
