#pragma once

#include "View/Widgets/IWidgetFactory.h"

// The factory of the line widget ("ID_RESSTR_WIDGETTYPE_LINE", widget type
// 8). One object for the run (instance()). GUI thread.
class LineFactory : public IWidgetFactory
{
public:
    static LineFactory& instance();

    DictionaryType defaultProperties(int controllerType) override;
    // A plain copy of the given dictionary.
    DictionaryType completeProperties(const DictionaryType& given) override { return given; }
    bool isKeyUnsupported(int, Key) const override { return false; }
    bool isKeyHidden(int, Key) const override { return false; }
    PropertyTreeLayout createPropertyTree(int controllerType, const DictionaryType& properties) override;
    // One tree, and so one pair of models, for every controller type.
    PropertyModelModes propertyModelModes(int controllerType) const override;
    std::unique_ptr<IWidget> createWidget(const DictionaryType& properties, bool operate) override;
    const TextList& borderStyles() override;
    const TextList& templateNames() override;
    const KeyList& styleKeys() override;
    std::string widgetTypeName(const DictionaryType& properties) override;
    // The size follows from the points: the record's width, height and
    // aspect lock are not taken.
    DictionaryType fromWidgetInfo(int controllerType, const WidgetInfo& widget) override;
    std::unique_ptr<WidgetInfo> toWidgetInfo(const DictionaryType& properties) override;
    WidgetControlPtr createControl(IWidget*, StatusIndicator*) override { return nullptr; }

private:
    LineFactory() = default;
};
