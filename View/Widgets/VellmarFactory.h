#pragma once

#include "View/Widgets/SystemMonitorFactory.h"

// The factory of the device-line tile ("ID_RESSTR_WIDGETTYPE_VELLMAR", widget
// type 24): a system-monitor tile that also carries a device assignment and
// offers the template "Vellmar". One object for the run (instance()). GUI
// thread.
class VellmarFactory : public SystemMonitorFactory
{
public:
    static VellmarFactory& instance();

    const TextList& templateNames() override;

protected:
    int widgetTypeNumber() const override;
    std::string widgetTypeId() const override;
    const SystemMonitorWidgetInfo* designInfo(const WidgetInfo& widget) const override;
    std::unique_ptr<SystemMonitorWidgetInfo> newDesignInfo() const override;
    bool hasDeviceParameter() const override { return true; }

private:
    VellmarFactory() = default;
};
