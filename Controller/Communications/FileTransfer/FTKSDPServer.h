#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace TRLN_Communications {

class KSDPServerCommunication;

// Announces this host's upload server: answers KSDP requests with the
// file-send response that names the server, the host and the upload URL.
class FTKSDPServer
{
public:
    FTKSDPServer();
    ~FTKSDPServer();
    FTKSDPServer(const FTKSDPServer&) = delete;
    FTKSDPServer& operator=(const FTKSDPServer&) = delete;

    // The discovery port (54330 unless set); set before start.
    void setPort(std::uint16_t port);
    // The local address to listen on (host byte order); any address unless
    // set. Set before start.
    void setListenAddress(std::uint32_t address);

    // Creates the responder.
    void create();
    // ownAddress in host byte order, sent as the answers' sender. Binds the
    // discovery port, runs the responder's thread and answers from then on.
    // False when there is no responder, the port cannot be bound or the
    // responder's threads could not be started.
    bool start(std::uint32_t ownAddress, const std::string& serverName, const std::string& hostName,
               const std::string& uploadUrl);
    // Stops answering and deletes the responder.
    void stop();

private:
    std::unique_ptr<KSDPServerCommunication> server_;
    std::uint16_t port_;
    std::uint32_t listenAddress_ = 0;
};

} // namespace TRLN_Communications
