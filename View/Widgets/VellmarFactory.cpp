/*
 * Fills in what SystemMonitorFactory asks of one widget type: its number, its text id, its
 * template names and its design record. Reading and creating that record must both name
 * VellmarWidgetInfo.
 */
#include "View/Widgets/VellmarFactory.h"

#include "Model/Designs/VellmarWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/WidgetInfo.h"

VellmarFactory& VellmarFactory::instance()
{
    static VellmarFactory factory;
    return factory;
}

const IWidgetFactory::TextList& VellmarFactory::templateNames()
{
    // Static, as callers get a reference to the list.
    static const TextList names = {"Vellmar"};
    return names;
}

int VellmarFactory::widgetTypeNumber() const
{
    return WIDGETTYPE_VELLMAR;
}

std::string VellmarFactory::widgetTypeId() const
{
    return "ID_RESSTR_WIDGETTYPE_VELLMAR";
}

const SystemMonitorWidgetInfo* VellmarFactory::designInfo(const WidgetInfo& widget) const
{
    return widget.design<VellmarWidgetInfo>();
}

std::unique_ptr<SystemMonitorWidgetInfo> VellmarFactory::newDesignInfo() const
{
    return std::make_unique<VellmarWidgetInfo>();
}
