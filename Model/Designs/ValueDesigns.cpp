/*
 * Creates the design object that belongs to a widget type, covering sliders, meters, drawings,
 * value displays and media panels.
 */
#include "Model/Designs/DesignCatalogue.h"

#include "Model/Designs/DialWidgetInfo.h"
#include "Model/Designs/ImageWidgetInfo.h"
#include "Model/Designs/LineEditWidgetInfo.h"
#include "Model/Designs/LineWidgetInfo.h"
#include "Model/Designs/MeterWidgetInfo.h"
#include "Model/Designs/PlayInfoWidgetInfo.h"
#include "Model/Designs/ShapeWidgetInfo.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/Designs/SystemMonitorWidgetInfo.h"
#include "Model/Designs/TransportControlsWidgetInfo.h"
#include "Model/Designs/ValueWidgetInfo.h"
#include "Model/Designs/VellmarWidgetInfo.h"

// Each call builds a new object with its members at their defaults and passes ownership to the
// caller. Deleting it through the base pointer relies on WidgetDesign having a virtual destructor.
std::unique_ptr<WidgetDesign> createValueDesign(int widgetType)
{
    switch (widgetType) {
    case WIDGETTYPE_SLIDER:
        return std::make_unique<SliderWidgetInfo>();
    case WIDGETTYPE_METER:
        return std::make_unique<MeterWidgetInfo>();
    case WIDGETTYPE_DIAL:
        return std::make_unique<DialWidgetInfo>();
    case WIDGETTYPE_SHAPE:
        return std::make_unique<ShapeWidgetInfo>();
    case WIDGETTYPE_LINE:
        return std::make_unique<LineWidgetInfo>();
    case WIDGETTYPE_IMAGE:
        return std::make_unique<ImageWidgetInfo>();
    case WIDGETTYPE_VALUE:
        return std::make_unique<ValueWidgetInfo>();
    case WIDGETTYPE_PLAYINFO:
        return std::make_unique<PlayInfoWidgetInfo>();
    case WIDGETTYPE_TRANSPORT:
        return std::make_unique<TransportControlsWidgetInfo>();
    // A line edit derives from the value display but has a type of its own, so it needs its own
    // case to keep ReadOnly.
    case WIDGETTYPE_LINEEDIT:
        return std::make_unique<LineEditWidgetInfo>();
    case WIDGETTYPE_SYSTEMMONITOR:
        return std::make_unique<SystemMonitorWidgetInfo>();
    case WIDGETTYPE_VELLMAR:
        return std::make_unique<VellmarWidgetInfo>();
    // Types without a case, such as WIDGETTYPE_RECALLBUTTON, end here, so the caller must test for
    // null. A new design class has to be given a case above to be created.
    default:
        return nullptr;
    }
}
