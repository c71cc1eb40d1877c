#pragma once

#include "Controller/Communications/Discovery/KSDPClientCommunication.h"
#include "Controller/Communications/Discovery/ModelData.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

class IKsdpDelegate;

// Finds the devices that answer the "_kpa-daz" request on one local subnet.
// Once resumed, the send half broadcasts the request every 2500 ms; each
// answer whose model is in the model table with a model number, and whose
// unit text has one of the two known forms, is reported to the IKsdpDelegate
// with the device id modelNo * 0x10000 + unit value.
//
// An answer is dropped unless it is a "_kpa-daz" response naming, as IPv4
// sender, the address it came from; the reported address is that source.
// The answers are handled here directly (not through a communication
// delegate), because the check needs the datagram's source.
class KSDPClientforDaz : public KSDPClientCommunication
{
public:
    explicit KSDPClientforDaz(IKsdpDelegate* delegate);
    ~KSDPClientforDaz() override;

    bool sendThread() override;
    void datagramReceived(const Platform::SocketAddress& source, const char* data, std::size_t length) override;

    using KSDPClientCommunication::initialize;
    // ipAddress and subnetMask in network byte order; the service "_kpa-daz".
    virtual void initialize(std::uint32_t ipAddress, std::uint32_t subnetMask);

    // Replaces the model table; safe while the threads run.
    void setModelTable(const std::vector<ModelData>& table);
    std::vector<ModelData> modelTable() const;

    // The device id of an answer: modelNo * 0x10000 + the unit value, where
    // the unit text is "K" and hexadecimal digits (K0A gives 0x0A; anything
    // after the digits is ignored) or exactly one digit 1..4 followed by A or
    // B letters, read as hexadecimal (2B gives 0x2B). None when the text has
    // neither form, the unit value exceeds 0xFFFF or the id leaves
    // 0x10000..0xFFFFFF.
    static std::optional<std::uint32_t> synthesizeDeviceId(std::int32_t modelNo, const std::string& unitText);

private:
    std::optional<ModelData> findModel(const std::string& modelName) const;

    IKsdpDelegate* delegate_;
    mutable std::mutex modelTableMutex_;
    std::vector<ModelData> modelTable_;
};

} // namespace TRLN_Communications
