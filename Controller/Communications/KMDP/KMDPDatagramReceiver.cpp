/*
 * Forwards both forms of dataReceived() to the device's datagramReceived() and drops the sender
 * text. The device is held by reference and must outlive this object.
 */
#include "Controller/Communications/KMDP/KMDPDatagramReceiver.h"

#include "Controller/Communications/KMDP/KMDPSCPDevice.h"

namespace TRLN_Communications {

KMDPDatagramReceiver::KMDPDatagramReceiver(KMDPSCPDevice& device)
    : m_device(device)
{
}

void KMDPDatagramReceiver::dataReceived(const char* data, std::size_t length, const std::string&)
{
    m_device.datagramReceived(data, length);
}

void KMDPDatagramReceiver::dataReceived(const char* data, std::size_t length)
{
    m_device.datagramReceived(data, length);
}

void KMDPDatagramReceiver::failedToReceive()
{
}

} // namespace TRLN_Communications
