#pragma once

#include "View/Widgets/WidgetFactoryOf.h"

class Meter;
class MeterControl;

// The factory of the level meter ("ID_RESSTR_WIDGETTYPE_METER", widget
// type 5). One object for the run (instance()). GUI thread.
class MeterFactory : public WidgetFactoryOf<Meter, MeterControl>
{
public:
    static MeterFactory& instance();

    DictionaryType defaultProperties(int controllerType) override;
    // The touch-panel defaults overlaid with slot 0 of the given keys they
    // share, unless the key is unsupported there.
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
    // The gradient styles a meter draws.
    TextList extraList() const override;

private:
    MeterFactory() = default;
};
