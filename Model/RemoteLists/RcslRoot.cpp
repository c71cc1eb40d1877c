/*
 * Reads the document's root, building a nested record for its device and one for each entry, which
 * the root then owns.
 */
#include "Model/RemoteLists/RcslRoot.h"

#include <memory>

namespace {

using S = XmlSchema<RcslRoot>;

// A repeated Device element replaces the device read before.
void readDevice(RcslRoot& root, const S::Tree& node)
{
    auto device = std::make_unique<RcslDevice>();
    // Reading before attaching means that an exception, as from a malformed unit id, leaves the
    // root's earlier device in place.
    device->read(node);
    device->text = node.data();
    root.Device.reset(std::move(device));
}

void readData(RcslRoot& root, const S::Tree& node)
{
    auto data = std::make_unique<RcslData>();
    data->read(node);
    root.Data.emplace_back(std::move(data));
}

} // namespace

const XmlSchema<RcslRoot>& RcslRoot::schema()
{
    static const S schema = S().integer("version", S::Attribute, &RcslRoot::version)
                                .add("Device", S::Element, readDevice, nullptr)
                                .add("Data", S::Element, readData, nullptr);
    return schema;
}
