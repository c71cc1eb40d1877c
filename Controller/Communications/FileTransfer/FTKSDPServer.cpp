/*
 * Drives a KSDP responder through its life: create makes it, start configures, binds and runs it,
 * and stop takes it down. The port and listen address are kept here and reach the responder only
 * inside start.
 */
#include "Controller/Communications/FileTransfer/FTKSDPServer.h"

#include "Controller/Communications/Discovery/KSDPServerCommunication.h"

namespace TRLN_Communications {

FTKSDPServer::FTKSDPServer() : port_(KSDPCommunication::kPort)
{
}

FTKSDPServer::~FTKSDPServer()
{
    stop();
}

void FTKSDPServer::setPort(std::uint16_t port)
{
    port_ = port;
}

void FTKSDPServer::setListenAddress(std::uint32_t address)
{
    listenAddress_ = address;
}

void FTKSDPServer::create()
{
    server_ = std::make_unique<KSDPServerCommunication>();
}

bool FTKSDPServer::start(std::uint32_t ownAddress, const std::string& serverName, const std::string& hostName,
                         const std::string& uploadUrl)
{
    if (!server_)
        return false;
    server_->setPort(port_);
    server_->setListenAddress(listenAddress_);
    server_->initialize(ownAddress, serverName, hostName);
    const bool bound = server_->buildConnection() >= 0;
    // The thread is started only after a successful bind; a negative buildConnection result counts
    // as failure.
    const bool running = bound && server_->runThread();
    if (bound && !running)
        server_->terminate();
    server_->setResponse(uploadUrl);
    return running;
}

void FTKSDPServer::stop()
{
    if (!server_)
        return;
    // The response is withdrawn before the connection ends. After the reset, start returns false
    // until create is called again.
    server_->invalidateResponse();
    server_->terminate();
    server_.reset();
}

} // namespace TRLN_Communications
