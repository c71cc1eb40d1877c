#pragma once

#include "Controller/Communications/Device/Device.h"
#include "Controller/Communications/KNC/IKNCHttpCommDelegate.h"

#include <cstdint>
#include <optional>
#include <string>

namespace TRLN_Communications {

class KNCHTTPClientCommunication;

// An older AV receiver of the KNC protocol: XML documents posted over HTTP,
// one fresh connection per request. The device presses the remote-control
// keys of the receiver's disc player and polls the power state; a power
// answer that gives the receiver's state (KncPowerAnswer) makes it count as
// connected. Its transport panel is fixed and answered by the device
// itself.
class KNCDevice : public Device, public IKNCHttpCommDelegate
{
public:
    static constexpr std::uint16_t kPort = 50100;
    static constexpr const char* kTransportKey = "@KNCMainTransportation:";
    // A connected receiver that answers this many power queries in a row
    // with a reply that does not give its state (KncPowerAnswer) is
    // reported lost; one that gives it ends the run. The replies to key
    // presses take no part.
    static constexpr int kUnreadablePollLimit = 3;

    // The port is a parameter so that tests can use an unprivileged one.
    KNCDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId, std::string modelName,
              std::string checkModelName, std::uint16_t port = kPort);
    ~KNCDevice() override;

    // Creates the transport and tries one connection, closed at once; true
    // when the receiver accepted it.
    bool initialize() override;
    // Queues the power query.
    void startHandshake() override;
    // The power query again, unless the device was terminated.
    void requestStatus() override;
    // Presses the key the request kind or address names. A get presses
    // nothing: it sends the power query for the power key, nothing for a
    // remote key, and reports the fixed transport panel for the transport
    // key.
    void sendRequest(int requestType, std::string address, std::string value) override;
    // What the key's body does, as the table says (KNCTable).
    std::optional<KeyEffect> keyEffect(const std::string& address) const override;
    // The longest request the receiver takes (HTTPRequestWriter): a longer
    // address or value could not go out in one.
    std::optional<std::size_t> longestRequestText() const override;
    // A power answer that gives the state connects the device; ones that
    // do not, in a row, lose a connected device (kUnreadablePollLimit).
    void analyseMessage(const char* reply, const std::string& key) override;
    using Device::analyseMessage;

    // The address key a request kind presses; empty when the kind does
    // nothing. Kinds 0 and 1 name the request's own address (a get sends
    // its body only when it is the power query).
    static std::string keyForRequest(int requestType, const std::string& address);

private:
    KNCHTTPClientCommunication* transport() const;
    void reportTransport();

    const std::uint16_t m_port;
};

} // namespace TRLN_Communications
