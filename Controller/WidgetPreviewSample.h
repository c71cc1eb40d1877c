#pragma once

#include "DeviceSpec/SubController.h"

#include <string>

// The sample parameter with which the editor's palette previews sliders,
// meters and dials: one node of one fixed device model at fixed channels.
struct WidgetPreviewSample
{
    std::string node;
    ChannelSelection channels;

    // The sample of the widget type id; null for any other type.
    static const WidgetPreviewSample* find(const std::string& widgetType);
    // The model the samples are taken from (the smallest matrix processor).
    static const std::string& model();
};
