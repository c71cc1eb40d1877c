/*
 * Declares the overrides through which one shared factory object supplies a line edit's default
 * properties, editor tree and style lists, and converts between a property dictionary and a
 * WidgetInfo record.
 */
#pragma once

#include "View/Widgets/WidgetFactoryOf.h"

// Both types serve here only as template arguments, so a source that uses their members has to
// include their headers itself.
class LineEdit;
class LineEditControl;

// The factory of the line edit ("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT", widget type 17).
// One object for the run (instance()). GUI thread.
class LineEditFactory : public WidgetFactoryOf<LineEdit, LineEditControl>
{
public:
    static LineEditFactory& instance();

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
    // The private constructor leaves instance() as the way to the one object.
    LineEditFactory() = default;
};
