/*
 * Copies devices without their run-time state and maps the lasting fields to XML.
 */
#include "Model/DeviceInfo.h"

std::unique_ptr<DeviceInfo> DeviceInfo::clone() const
{
    auto copy = std::make_unique<DeviceInfo>(*this);
    // The copy constructor took these fields too, so they are set back here.
    copy->Model = -1;
    copy->connected = false;
    copy->emergency = false;
    return copy;
}

const XmlSchema<DeviceInfo>& DeviceInfo::schema()
{
    using S = XmlSchema<DeviceInfo>;
    // Model's empty writer is what keeps it out of saved files.
    static const S schema =
        S()
            .unsignedInteger("DevId", S::Attribute, &DeviceInfo::DevId)
            .add("Model", S::Attribute,
                 [](DeviceInfo& device, const S::Tree& node) { device.Model = parseIntOrThrow(node.data()); }, {})
            .text("ModelName", S::Element, &DeviceInfo::ModelName)
            .text("FriendlyName", S::Element, &DeviceInfo::FriendlyName);
    return schema;
}
