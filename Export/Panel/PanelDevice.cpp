/*
 * Maps a device to XML, with two attributes handled by hand because they are not simply written
 * back. Model has a reader alone, so a number read from a file is absent from the written element.
 */
#include "Export/Panel/PanelDevice.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelDevice>& PanelDevice::schema()
{
    using S = XmlSchema<PanelDevice>;
    static const S schema = [] {
        S s;
        deviceIdItem(s, "DevId", S::Attribute, &PanelDevice::DevId);
        s.add(
             "RcslUnitId", S::Attribute,
             [](PanelDevice& device, const S::Tree& node) { device.RcslUnitId = parseUIntOrThrow(node.data()); },
             [](const PanelDevice& device, S::Tree& element) {
                 // A unit id of 0 is left out; a new record starts with 0, so reading the element
                 // again gives the same value.
                 if (device.RcslUnitId != 0)
                     addAttribute(element, "RcslUnitId", uintToString(device.RcslUnitId));
             })
            .add(
                "Model", S::Attribute,
                [](PanelDevice& device, const S::Tree& node) { device.Model = parseIntOrThrow(node.data()); }, nullptr)
            .text("ModelName", S::Element, &PanelDevice::ModelName)
            .text("FriendlyName", S::Element, &PanelDevice::FriendlyName)
            .text("Config", S::Element, &PanelDevice::Config);
        return s;
    }();
    return schema;
}

} // namespace QZTExport
