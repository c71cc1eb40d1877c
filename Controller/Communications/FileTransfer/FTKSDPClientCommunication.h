#pragma once

#include "Controller/Communications/Discovery/KSDPClientCommunication.h"

namespace TRLN_Communications {

// The KSDP client of the file-send search: like its base, but each accepted
// answer goes to the communication delegate together with the dotted text
// of the address it came from, so that the answer can be checked against
// its sender.
class FTKSDPClientCommunication : public KSDPClientCommunication
{
public:
    explicit FTKSDPClientCommunication(ICommunicationDelegate* delegate);
    ~FTKSDPClientCommunication() override;

    void datagramReceived(const Platform::SocketAddress& source, const char* data, std::size_t length) override;
};

} // namespace TRLN_Communications
