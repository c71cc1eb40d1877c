#include "View/Utility/Styles/MasterStyle.h"

namespace {

// The widget factories sit above the styles in the view: they hand their
// layer in from above instead of being reached from here.
MasterStyle::WidgetLayer& installedLayer()
{
    static MasterStyle::WidgetLayer layer;
    return layer;
}

} // namespace

MasterStyle::WidgetLayer MasterStyle::programWidgetLayer()
{
    return installedLayer();
}

void MasterStyle::setProgramWidgetLayer(WidgetLayer layer)
{
    installedLayer() = std::move(layer);
}
