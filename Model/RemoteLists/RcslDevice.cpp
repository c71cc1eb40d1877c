/*
 * Describes how a device's model and hexadecimal unit id are read from its attributes.
 */
#include "Model/RemoteLists/RcslDevice.h"

const XmlSchema<RcslDevice>& RcslDevice::schema()
{
    using S = XmlSchema<RcslDevice>;
    static const S schema = S().text("model", S::Attribute, &RcslDevice::model)
                                .add(
                                    "unitid", S::Attribute,
                                    [](RcslDevice& device, const S::Tree& node) {
                                        // Base 16 applies without a prefix too: "10" becomes 16,
                                        // "1A" becomes 26.
                                        device.unitid = std::stoi(node.data(), nullptr, 16);
                                    },
                                    nullptr);
    return schema;
}
