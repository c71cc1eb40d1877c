#pragma once

#include "View/Widgets/WidgetFactoryOf.h"

class Slider;
class SliderControl;

// The factory of the slider ("ID_RESSTR_WIDGETTYPE_SLIDER", widget type 4).
// One object for the run (instance()). GUI thread.
class SliderFactory : public WidgetFactoryOf<Slider, SliderControl>
{
public:
    static SliderFactory& instance();

    DictionaryType defaultProperties(int controllerType) override;
    // The touch-panel defaults overlaid with slot 0 of the given keys they
    // share, unless the key is unsupported there.
    DictionaryType completeProperties(const DictionaryType& given) override;
    bool isKeyUnsupported(int controllerType, Key key) const override;
    bool isKeyHidden(int controllerType, Key key) const override;
    PropertyTreeLayout createPropertyTree(int controllerType, const DictionaryType& properties) override;
    const TextList& borderStyles() override;
    const TextList& templateNames() override;
    const KeyList& styleKeys() override;
    DictionaryType fromWidgetInfo(int controllerType, const WidgetInfo& widget) override;
    std::unique_ptr<WidgetInfo> toWidgetInfo(const DictionaryType& properties) override;
    // The gradient styles a slider offers.
    TextList extraList() const override;
    // Several-widget models refiltered per selection; apart from the touch
    // panel a second pair, whose tree shows the link mode, serves selections
    // that hold a slider of more than one parameter.
    PropertyModelModes propertyModelModes(int controllerType) const override;

private:
    SliderFactory() = default;
};
