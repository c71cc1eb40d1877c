#pragma once

#include <string>

namespace TRLN_Communications {

// Receives the file-send peers that the discovery client finds.
class IFTKSDPClientDelegate
{
public:
    virtual ~IFTKSDPClientDelegate() = default;

    // A peer answered: its service (server) name, host name and the parts
    // of its upload URL "http://<address>:<port><path>". Called on the
    // discovery client's receive thread.
    virtual void nodeFound(std::string serviceName, std::string hostName, std::string address, std::string port,
                           std::string path) = 0;
};

} // namespace TRLN_Communications
