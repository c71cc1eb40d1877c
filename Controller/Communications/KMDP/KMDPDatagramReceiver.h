#pragma once

#include "Controller/Communications/Transport/ICommunicationDelegate.h"

#include <cstddef>
#include <string>

namespace TRLN_Communications {

class KMDPSCPDevice;

// The delegate of a meter-stream device's datagram transport: hands every
// datagram to the device's datagram path, so that the device never takes a
// datagram for a line of its TCP connection.
class KMDPDatagramReceiver : public ICommunicationDelegate
{
public:
    explicit KMDPDatagramReceiver(KMDPSCPDevice& device);

    void dataReceived(const char* data, std::size_t length, const std::string& sender) override;
    void dataReceived(const char* data, std::size_t length) override;
    // The meter transport reports no failures; nothing to do.
    void failedToReceive() override;

private:
    KMDPSCPDevice& m_device;
};

} // namespace TRLN_Communications
