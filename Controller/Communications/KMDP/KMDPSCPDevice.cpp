/*
 * Runs a DAZ device with a second transport for meter datagrams. initialize() binds that
 * transport, start() runs its thread, and sendKeepAlive() then requests streams to its port. An
 * arriving datagram goes from datagramReceived() through the parser to reportItem(), which looks
 * up each element in the map filled by addMeter() and reports the value under the registered key.
 * commLock guards the transport pointer and that map, while the receive lock covers the handling
 * of a datagram.
 */
#include "Controller/Communications/KMDP/KMDPSCPDevice.h"

#include "Controller/Communications/KMDP/KMDPItem.h"
#include "Controller/Communications/KMDP/KMDPPacket.h"
#include "Controller/Communications/KMDP/KMDPParser.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"

namespace TRLN_Communications {
namespace {

const char* const meterKeyPrefix = "@SCPMTR:";
const std::string actionMarker = "{action}";
constexpr int kClampedLevelType = 8;
constexpr std::int32_t kLowestLevel = 21;
constexpr std::int32_t kHighestLevel = 217;

} // namespace

KMDPSCPDevice::KMDPSCPDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId,
                             std::string modelName, std::string checkModelName, std::int32_t multicast,
                             std::uint32_t localAddress, bool recalltFlag)
    : DAZDevice(delegate, ipAddress, deviceId, std::move(modelName), std::move(checkModelName), recalltFlag),
      m_multicast(multicast), m_localAddress(localAddress)
{
}

KMDPSCPDevice::~KMDPSCPDevice()
{
    // Called here because this class's members and its overrides of transports() and
    // releaseTransports() are no longer available once the base destructor runs.
    terminate();
}

std::vector<Communication*> KMDPSCPDevice::transports()
{
    std::vector<Communication*> owned = DAZDevice::transports();
    if (m_kmdp)
        owned.push_back(m_kmdp.get());
    return owned;
}

void KMDPSCPDevice::releaseTransports()
{
    DAZDevice::releaseTransports();
    m_kmdp.reset();
}

void KMDPSCPDevice::datagramReceived(const char* data, std::size_t length)
{
    if (!data)
        return;
    std::lock_guard<std::recursive_mutex> receiving(receiveLock());
    if (isReportedLost())
        return;
    if (KMDP::checkMagic(reinterpret_cast<const std::uint8_t*>(data), length))
        meterDataReceived(data, length);
    else if (connected)
        Device::dataReceived(data, length);
}

bool KMDPSCPDevice::initialize()
{
    {
        // A second call is refused while a meter transport exists. The lock covers just this check
        // and is released before the base class opens its own connection.
        std::lock_guard<std::recursive_mutex> lock(commLock);
        if (m_kmdp)
            return false;
    }
    if (!DAZDevice::initialize())
        return false;
    auto kmdp = std::make_unique<KMDPCommunication>(&m_datagramReceiver);
    kmdp->initialize(ipAddress);
    if (kmdp->buildConnection(m_multicast, m_localAddress) < 0)
        return false;
    // The transport is built in a local variable and published under the lock only when bound, so
    // after a failure m_kmdp stays null and meterPort() gives 0.
    std::lock_guard<std::recursive_mutex> lock(commLock);
    m_kmdp = std::move(kmdp);
    return true;
}

bool KMDPSCPDevice::start()
{
    if (!Device::start())
        return false;
    std::lock_guard<std::recursive_mutex> lock(commLock);
    // A missing meter transport or a terminated device counts as success without starting a
    // thread; otherwise the result is that of runThread().
    return !m_kmdp || terminated || m_kmdp->runThread();
}

void KMDPSCPDevice::addMeter(const std::string& meterKey)
{
    DAZDevice::addMeter(meterKey);
    const std::string elementKey = makeMeterKey(meterKey);
    // A key with too few parts is still registered with the base class, but no datagram element
    // can be matched to it.
    if (elementKey.empty())
        return;
    std::lock_guard<std::recursive_mutex> lock(commLock);
    m_meterKeys.emplace(elementKey, meterKey); // the first meter key of an element stays
}

std::string KMDPSCPDevice::makeMeterKey(const std::string& meterKey) const
{
    const std::vector<std::string> parts = splitAtSpaces(meterKey);
    // At least four parts are needed: "A 0 2 5" splits into "A", "0", "2", "5" and gives "2/5",
    // the same form reportItem() builds from an item id and element index.
    return parts.size() > 3 ? parts[2] + "/" + parts[3] : std::string();
}

std::string KMDPSCPDevice::makeMeterStartCommand(const std::string& meterAddress)
{
    const std::uint16_t port = meterPort();
    const std::size_t action = meterAddress.find(actionMarker);
    if (port == 0 || action == std::string::npos)
        return std::string();
    std::string address = meterAddress;
    address.replace(action, actionMarker.size(), "start");
    // With port 50000 the address "M/{action}/1" becomes "event M/start/1 50 100000 50000" and a
    // line end.
    return "event " + address + " 50 100000 " + std::to_string(port) + "\n";
}

std::int32_t KMDPSCPDevice::clampMeterLevel(std::int32_t level) const
{
    // Both limits are inclusive: 10 becomes 21, 100 stays 100 and 250 becomes 217.
    return level < kLowestLevel ? kLowestLevel : level > kHighestLevel ? kHighestLevel : level;
}

std::vector<std::string> KMDPSCPDevice::splitAtSpaces(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t space = text.find(' '); space != std::string::npos; space = text.find(' ', start)) {
        parts.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    // The text after the last space is added even when empty, so n spaces give n + 1 parts and an
    // empty text gives one empty part.
    parts.push_back(text.substr(start));
    return parts;
}

std::uint16_t KMDPSCPDevice::meterPort()
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    return m_kmdp ? m_kmdp->getPort() : 0;
}

// Replaces the DAZ meter keep-alive: one stream request per meter address.
void KMDPSCPDevice::sendKeepAlive()
{
    if (terminated)
        return;
    std::lock_guard<std::recursive_mutex> lock(commLock);
    if (!communication)
        return;
    bool sent = false;
    for (const std::string& address : meterAddresses()) {
        const std::string command = address.empty() ? std::string() : makeMeterStartCommand(address);
        // sendLine() stands first so that it runs for every command; with the operands swapped,
        // the first success would short-circuit the rest. One successful line is enough to make
        // sent true.
        if (!command.empty())
            sent = sendLine(command) || sent;
    }
    finishKeepAlive(sent);
}

void KMDPSCPDevice::meterDataReceived(const char* data, std::size_t length)
{
    if (!delegate || !data || length == 0)
        return;
    KMDP::KMDPParser parser;
    // An incomplete datagram is dropped whole, although the parser still holds the items read
    // before the fault.
    if (parser.parse(reinterpret_cast<const std::uint8_t*>(data), length) != KMDP::KMDPParser::Complete)
        return;
    for (const auto& item : parser.items()) {
        // Bits 8 to 15 of the id must be zero and bits 16 to 23 carry the meter number: 0x020000
        // is reported as meter 2, while 0x020100 is skipped.
        if (((item->id >> 8) & 0xFF) == 0 && !item->elements.empty())
            reportItem(*item);
    }
}

void KMDPSCPDevice::reportItem(const KMDP::KMDPItem& item)
{
    const std::string meter = std::to_string((item.id >> 16) & 0xFF) + "/";
    for (std::size_t j = 0; j < item.elements.size(); ++j) {
        std::string meterKey;
        {
            // The key is copied out so that commLock is free again before report() runs. Elements
            // without a registered key are passed over.
            std::lock_guard<std::recursive_mutex> lock(commLock);
            const auto found = m_meterKeys.find(meter + std::to_string(j));
            if (found == m_meterKeys.end())
                continue;
            meterKey = found->second;
        }
        std::int32_t value = elementValue(item, j);
        // Only this type row is clamped, so a raw 0 is reported as 21 here but as 0 for other
        // rows.
        if (item.typeIndex == kClampedLevelType)
            value = clampMeterLevel(value);
        NormalReceiveData record(0, meterKeyPrefix + meterKey, ReceiveData::ValueStream, deviceId, value,
                                 std::string(), false);
        report(record);
    }
}

// Two-byte elements are read with their first byte least significant, as
// the devices send their levels, unlike the big-endian packet headers.
std::int32_t KMDPSCPDevice::elementValue(const KMDP::KMDPItem& item, std::size_t index)
{
    const KMDP::KMDPItem::Element& element = item.elements[index];
    if (element.size() == 1)
        return element[0];
    // The bytes 0x34 0x12 give 0x1234, which is 4660. An element of any size other than one or two
    // bytes reads as 0.
    if (element.size() == 2)
        return element[0] | (element[1] << 8);
    return 0;
}

} // namespace TRLN_Communications
