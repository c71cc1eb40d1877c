#pragma once

#include "Controller/Communications/Discovery/KSDPCommunication.h"
#include "Controller/Communications/Discovery/KSDPParserFileSend.h"
#include "Platform/SocketAddress.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TRLN_Communications {

class KSDPGenFileSendResponse;

// Answers KSDP requests for this host with its "_kpa-qz-filesend" response
// (upload URL, server name, host name). It stays silent until setResponse
// has built a response; then it answers every valid request, of either
// service, to the address and port it came from.
//
// setResponse and invalidateResponse may be called from any thread while the
// receive half answers.
class KSDPServerCommunication : public KSDPCommunication
{
public:
    static constexpr std::int32_t kIdlePeriodMs = 10000;

    KSDPServerCommunication();
    ~KSDPServerCommunication() override;

    // Opens the socket with broadcasting and address reuse and binds it to
    // port 54330 of the listen address. Returns the socket, or -1 (then no
    // socket is left).
    int buildConnection() override;
    void datagramReceived(const Platform::SocketAddress& source, const char* data, std::size_t length) override;

    // ownAddress in host byte order: the sender address of the response.
    // Creates the response builder and the thread manager on the first call.
    virtual void initialize(std::uint32_t ownAddress, const std::string& serverName, const std::string& hostName);

    // The local address to listen on, host byte order; any local address
    // (the default) hears the broadcasts of every subnet. Takes effect at
    // buildConnection.
    void setListenAddress(std::uint32_t address);

    // Sends the current response to destination; the count sent, or -1 when
    // there is none or the send failed.
    int sendResponseMessage(const Platform::SocketAddress& destination);
    // Builds the response for uri unless one is ready. True when a response
    // is ready afterwards.
    bool setResponse(const std::string& uri);
    // The next setResponse builds a new response (with a new key).
    void invalidateResponse();
    bool isResponseReady() const;

private:
    std::vector<std::uint8_t> readyResponse() const;

    mutable std::mutex responseMutex_;
    bool responseReady_ = false;
    std::unique_ptr<KSDPGenFileSendResponse> response_;
    std::vector<std::uint8_t> responsePacket_;
    // Used by the receive half only.
    KSDPParserFileSend parser_;
    std::string serverName_;
    std::string hostName_;
    std::uint32_t listenAddress_ = 0;
};

} // namespace TRLN_Communications
