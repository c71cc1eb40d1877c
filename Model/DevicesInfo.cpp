/*
 * Keeps the project's device records and reads and writes them as XML. The schema hands each known
 * child element to a free function here: a "Device" becomes a new record through append, and
 * "DeviceOrder" is split into ids. Lookup and removal go through shared record helpers, with
 * devIdOf telling them a record's id.
 */
#include "Model/DevicesInfo.h"

#include "Model/RecordList.h"
#include "Model/XmlValues.h"

#include <boost/algorithm/string/join.hpp>
#include <boost/range/adaptor/transformed.hpp>

#include <locale>
#include <sstream>

namespace {

std::uint32_t devIdOf(const DeviceInfo& device)
{
    return device.DevId;
}

// One DeviceOrder piece, read as a formatted unsigned number: leading white
// space skipped, the number taken, the rest ignored. A piece without a
// number gives 0, a "-" negates modulo 2^32, and a value beyond 32 bits
// gives the largest id; it never fails.
std::uint32_t parseOrderPiece(const std::string& piece)
{
    std::istringstream stream(piece);
    // Keeps the digit grouping of the global locale out: "1.234" gives 1 here, where a locale
    // grouping by points could give 1234.
    stream.imbue(std::locale::classic());
    std::uint32_t id = 0;
    // "7x" gives 7 and "-1" gives 4294967295.
    stream >> id;
    return id;
}

void readDeviceOrder(DevicesInfo& list, const BaseXML::Tree& node)
{
    // An empty piece parses as id 0, so empty text is turned away before splitting.
    if (node.data().empty())
        return;
    for (const std::string& piece : splitAtCommas(node.data()))
        list.DeviceOrder.push_back(parseOrderPiece(piece));
}

void writeDeviceOrder(const DevicesInfo& list, BaseXML::Tree& element)
{
    // Written for an empty order too, as an empty element that readDeviceOrder takes for no ids.
    addElement(element, "DeviceOrder",
               boost::algorithm::join(list.DeviceOrder | boost::adaptors::transformed(uintToString), ","));
}

void readDevice(DevicesInfo& list, const BaseXML::Tree& node)
{
    auto device = std::make_unique<DeviceInfo>();
    device->read(node);
    list.append(std::move(device));
}

void writeDevices(const DevicesInfo& list, BaseXML::Tree& element)
{
    for (const auto& device : list.devices) {
        // append admits no null, but the list is public.
        if (device)
            device->write(addElement(element, "Device"));
    }
}

} // namespace

void DevicesInfo::append(std::unique_ptr<DeviceInfo> device)
{
    if (device)
        devices.emplace_back(std::move(device));
}

DeviceInfo* DevicesInfo::findDeviceInfo(std::uint32_t devId) const
{
    return findRecordById(devices, devId, devIdOf);
}

void DevicesInfo::removeDeviceInfo(std::uint32_t devId)
{
    removeRecordById(devices, DeviceOrder, devId, devIdOf);
}

void DevicesInfo::writeSection(Tree& parent) const
{
    write(addElement(parent, "Devices"));
}

const XmlSchema<DevicesInfo>& DevicesInfo::schema()
{
    using S = XmlSchema<DevicesInfo>;
    static const S schema = S()
                                .add("DeviceOrder", S::Element, readDeviceOrder, writeDeviceOrder)
                                .add("Device", S::Element, readDevice, writeDevices);
    return schema;
}
