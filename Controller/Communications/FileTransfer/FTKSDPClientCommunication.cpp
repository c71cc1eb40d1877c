/*
 * Passes a datagram on, with its sender's address text, only when the source is accepted and a
 * delegate is set; otherwise the datagram is dropped.
 */
#include "Controller/Communications/FileTransfer/FTKSDPClientCommunication.h"

#include "Controller/Communications/Transport/ICommunicationDelegate.h"

namespace TRLN_Communications {

FTKSDPClientCommunication::FTKSDPClientCommunication(ICommunicationDelegate* delegate)
    : KSDPClientCommunication(delegate)
{
}

FTKSDPClientCommunication::~FTKSDPClientCommunication()
{
    // Called here, while datagramReceived still resolves to this class's override.
    terminate();
}

void FTKSDPClientCommunication::datagramReceived(const Platform::SocketAddress& source, const char* data,
                                                 std::size_t length)
{
    if (isAcceptedSource(source) && delegate() != nullptr)
        delegate()->dataReceived(data, length, source.addressText());
}

} // namespace TRLN_Communications
