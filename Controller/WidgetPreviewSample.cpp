/*
 * Looks up a fixed preview sample by widget type id in a table built on the first call. The
 * returned pointer and the model name refer to static objects, so callers may keep them but must
 * not delete them.
 */
#include "Controller/WidgetPreviewSample.h"

#include <map>

const WidgetPreviewSample* WidgetPreviewSample::find(const std::string& widgetType)
{
    static const std::map<std::string, WidgetPreviewSample> samples{
        {"ID_RESSTR_WIDGETTYPE_SLIDER", {"Input Ch::Level", {{"Input Channel", "CH 1"}}}},
        {"ID_RESSTR_WIDGETTYPE_METER", {"Input Ch::Post On Meter", {{"Input Channel", "CH 1"}}}},
        {"ID_RESSTR_WIDGETTYPE_DIAL",
         {"Input Ch::to Matrix::Pan", {{"Input Channel", "CH 1"}, {"Matrix Channel", "CH1-2"}}}},
    };
    const auto found = samples.find(widgetType);
    return found == samples.end() ? nullptr : &found->second;
}

const std::string& WidgetPreviewSample::model()
{
    static const std::string name = "QRV3";
    return name;
}
