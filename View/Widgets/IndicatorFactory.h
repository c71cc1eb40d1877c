#pragma once

#include "View/Widgets/WidgetFactoryOf.h"

class Indicator;
class IndicatorControl;

// The factory of the indicator ("ID_RESSTR_WIDGETTYPE_INDICATOR", widget
// type 9): each zone of the project record (its first range and first look)
// becomes one entry of WidgetKey::IndicatorEntries, zone 0 with the OFF
// look and zone 1 with the ON look. One object for the run (instance()).
// GUI thread.
class IndicatorFactory : public WidgetFactoryOf<Indicator, IndicatorControl>
{
public:
    static IndicatorFactory& instance();

    // The default entry of a zone (0 OFF, 1 ON).
    static DictionaryType zoneDefaults(int zoneId);

    DictionaryType defaultProperties(int controllerType) override;
    // The touch-panel defaults overlaid with the given keys it supports; two
    // given zones are merged into the two default zones key by key.
    DictionaryType completeProperties(const DictionaryType& given) override;
    bool isKeyUnsupported(int controllerType, Key key) const override;
    bool isKeyHidden(int controllerType, Key key) const override;
    PropertyTreeLayout createPropertyTree(int controllerType, const DictionaryType& properties) override;
    PropertyModelModes propertyModelModes(int controllerType) const override;
    const TextList& borderStyles() override;
    const TextList& templateNames() override;
    const KeyList& styleKeys() override;
    // A zone of the record without a range or a look is left out.
    DictionaryType fromWidgetInfo(int controllerType, const WidgetInfo& widget) override;
    std::unique_ptr<WidgetInfo> toWidgetInfo(const DictionaryType& properties) override;

private:
    IndicatorFactory() = default;
};
