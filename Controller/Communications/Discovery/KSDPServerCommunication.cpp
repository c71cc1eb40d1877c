/*
 * Answers KSDP requests from a packet built in advance. initialize supplies the response builder
 * and the names, setResponse combines them with a URL into responsePacket_, and datagramReceived
 * sends a copy of that packet to each requester. responseMutex_ guards the builder, names, packet
 * and ready flag, which the receive half shares with callers on other threads. Before initialize
 * there is no builder, so setResponse returns false.
 */
#include "Controller/Communications/Discovery/KSDPServerCommunication.h"

#include "Controller/Communications/Discovery/KSDPGenFileSendResponse.h"
#include "Platform/Trace.h"

namespace TRLN_Communications {

using Platform::SocketAddress;

KSDPServerCommunication::KSDPServerCommunication()
    : KSDPCommunication(nullptr)
{
}

KSDPServerCommunication::~KSDPServerCommunication()
{
    // Called here while parser_ and this class's datagramReceived, both used by the receive half,
    // still exist.
    terminate();
}

int KSDPServerCommunication::buildConnection()
{
    Trace::enterFunction("buildConnection");
    // Address reuse has to be set before bind to have an effect on it.
    if (KSDPCommunication::buildConnection() >= 0
        && !(socket().setReuseAddress(true) && socket().bind(SocketAddress(listenAddress_, port()))))
        releaseConnection();
    Trace::leaveFunction("buildConnection");
    return socketHandle();
}

void KSDPServerCommunication::datagramReceived(const SocketAddress& source, const char* data, std::size_t length)
{
    // Ignoring responses keeps two such servers from answering each other endlessly.
    if (parser_.parse(data, length) != KSDPParser::kSuccess || parser_.getBase().isResponse != 0)
        return;
    sendResponseMessage(source);
}

void KSDPServerCommunication::initialize(std::uint32_t ownAddress, const std::string& serverName,
                                         const std::string& hostName)
{
    Trace::enterFunction("initialize");
    initializeHook();
    {
        std::lock_guard<std::mutex> lock(responseMutex_);
        // Later calls replace only the names and keep the builder with its first address. A packet
        // that is already ready keeps the old names until it is invalidated and built again.
        if (!response_) {
            response_ = std::make_unique<KSDPGenFileSendResponse>();
            response_->setAddress(ownAddress);
        }
        serverName_ = serverName;
        hostName_ = hostName;
    }
    createThreadManager(kIdlePeriodMs, 0, false);
    Trace::leaveFunction("initialize");
}

void KSDPServerCommunication::setListenAddress(std::uint32_t address)
{
    listenAddress_ = address;
}

int KSDPServerCommunication::sendResponseMessage(const SocketAddress& destination)
{
    // The copy is taken under the lock and sent without it, so the packet cannot change midway and
    // a slow send does not hold up setResponse.
    const std::vector<std::uint8_t> packet = readyResponse();
    if (packet.empty())
        return -1;
    return sendMessage(destination, reinterpret_cast<const char*>(packet.data()), packet.size());
}

bool KSDPServerCommunication::setResponse(const std::string& uri)
{
    std::lock_guard<std::mutex> lock(responseMutex_);
    // While a response is ready, a different uri has no effect; call invalidateResponse first.
    if (!responseReady_ && response_) {
        response_->setFileSendInfo(uri, serverName_, hostName_);
        // On failure the flag stays false, so the next call tries again.
        if (response_->generate()) {
            responsePacket_ = response_->packet();
            responseReady_ = true;
        }
    }
    return responseReady_;
}

void KSDPServerCommunication::invalidateResponse()
{
    std::lock_guard<std::mutex> lock(responseMutex_);
    // The old bytes stay in responsePacket_, but readyResponse returns an empty packet while the
    // flag is false.
    responseReady_ = false;
}

bool KSDPServerCommunication::isResponseReady() const
{
    std::lock_guard<std::mutex> lock(responseMutex_);
    return responseReady_;
}

std::vector<std::uint8_t> KSDPServerCommunication::readyResponse() const
{
    std::lock_guard<std::mutex> lock(responseMutex_);
    return responseReady_ ? responsePacket_ : std::vector<std::uint8_t>();
}

} // namespace TRLN_Communications
