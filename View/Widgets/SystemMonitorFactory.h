#pragma once

#include "View/Widgets/IWidgetFactory.h"

class SystemMonitorWidgetInfo;

// The factory of the system-monitor tile
// ("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_SYSTEMMONITOR", widget type 18).
// The device-line tile's factory builds on it and changes only its kind, its
// design record, its device assignment and its template names. One object
// for the run (instance()). GUI thread.
class SystemMonitorFactory : public IWidgetFactory
{
public:
    static SystemMonitorFactory& instance();

    DictionaryType defaultProperties(int controllerType) override;
    // The given dictionary unchanged.
    DictionaryType completeProperties(const DictionaryType& given) override { return given; }
    bool isKeyUnsupported(int, Key) const override { return false; }
    bool isKeyHidden(int, Key) const override { return false; }
    PropertyTreeLayout createPropertyTree(int controllerType, const DictionaryType& properties) override;
    std::unique_ptr<IWidget> createWidget(const DictionaryType& properties, bool operate) override;
    const TextList& borderStyles() override;
    // None.
    const TextList& templateNames() override;
    const KeyList& styleKeys() override;
    std::string widgetTypeName(const DictionaryType& properties) override;
    DictionaryType fromWidgetInfo(int controllerType, const WidgetInfo& widget) override;
    std::unique_ptr<WidgetInfo> toWidgetInfo(const DictionaryType& properties) override;
    WidgetControlPtr createControl(IWidget* widget, StatusIndicator* statusIndicator) override;

protected:
    SystemMonitorFactory() = default;

    virtual int widgetTypeNumber() const;
    virtual std::string widgetTypeId() const;
    // The record's design of this kind; null when it has none.
    virtual const SystemMonitorWidgetInfo* designInfo(const WidgetInfo& widget) const;
    virtual std::unique_ptr<SystemMonitorWidgetInfo> newDesignInfo() const;
    virtual bool hasDeviceParameter() const { return false; }
};
