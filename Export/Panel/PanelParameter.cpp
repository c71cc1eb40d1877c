/*
 * Maps a widget's device binding to XML and can clear it back to a binding to nothing.
 */
#include "Export/Panel/PanelParameter.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

void PanelParameter::initialize()
{
    // Both sides are cleared in place, not replaced, so an absent one stays absent and pointers to
    // a present one stay valid.
    if (Send)
        Send->reset();
    if (Receive) {
        Receive->TooltipType = 1;
        Receive->Param.clear();
    }
    DeviceId = 0;
    OnOffInversed = false;
}

const XmlSchema<PanelParameter>& PanelParameter::schema()
{
    using S = XmlSchema<PanelParameter>;
    // Two items share the DeviceId field. The second has no writer, so the id is saved under one
    // spelling; with both present, the one read last wins.
    static const S schema = [] {
        S s;
        deviceIdItem(s, "DeviceId", S::Attribute, &PanelParameter::DeviceId);
        s.boolean("OnOffInversed", S::Attribute, &PanelParameter::OnOffInversed);
        childItem(s, "Send", &PanelParameter::Send);
        childItem(s, "Receive", &PanelParameter::Receive);
        // Read only: the spelling some files use.
        return s.add(
            "deviceId", S::Attribute,
            [](PanelParameter& parameter, const S::Tree& node) { parameter.DeviceId = parseDeviceId(node.data()); },
            nullptr);
    }();
    return schema;
}

} // namespace QZTExport
