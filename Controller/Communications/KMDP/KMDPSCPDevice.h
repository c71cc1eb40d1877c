#pragma once

#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/KMDP/KMDPCommunication.h"
#include "Controller/Communications/KMDP/KMDPDatagramReceiver.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TRLN_Communications {

namespace KMDP {
class KMDPItem;
}

// A DAZ device whose meters arrive as KMDP datagrams on a UDP port of this
// host instead of DAZ text lines. Every keep-alive asks the device to
// stream each registered meter to that port; each datagram's elements
// become meter records (kind 2) under the meter keys given to addMeter.
//
// Datagrams are analysed under the same receive lock as the TCP lines. One
// without the KMDP mark is read as a DAZ line, but only once the device is
// connected: it never takes part in the opening exchange. After the device
// is reported lost, nothing from the meter port is reported.
class KMDPSCPDevice : public DAZDevice
{
public:
    KMDPSCPDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId, std::string modelName,
                  std::string checkModelName, std::int32_t multicast, std::uint32_t localAddress,
                  bool recalltFlag);
    ~KMDPSCPDevice() override;

    bool initialize() override;
    bool start() override;
    void addMeter(const std::string& meterKey) override;
    void sendKeepAlive() override;

    // One datagram from the device's address on the meter port.
    void datagramReceived(const char* data, std::size_t length);
    virtual void meterDataReceived(const char* data, std::size_t length);
    // "meter/element" of a meter key "address x meter element ...", or "".
    virtual std::string makeMeterKey(const std::string& meterKey) const;
    // The stream request for one meter address, or "" when none can be made.
    virtual std::string makeMeterStartCommand(const std::string& meterAddress);
    virtual std::int32_t clampMeterLevel(std::int32_t level) const;

    // The bound meter port, or 0 before initialize.
    std::uint16_t meterPort();

protected:
    // Splits at every single space; two spaces in a row give an empty part.
    static std::vector<std::string> splitAtSpaces(const std::string& text);
    std::vector<Communication*> transports() override;
    void releaseTransports() override;

private:
    void reportItem(const KMDP::KMDPItem& item);
    static std::int32_t elementValue(const KMDP::KMDPItem& item, std::size_t index);

    KMDPDatagramReceiver m_datagramReceiver{*this};
    std::unique_ptr<KMDPCommunication> m_kmdp;
    std::map<std::string, std::string> m_meterKeys;
    const std::int32_t m_multicast;
    const std::uint32_t m_localAddress;
};

} // namespace TRLN_Communications
