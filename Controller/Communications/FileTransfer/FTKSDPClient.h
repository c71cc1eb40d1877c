#pragma once

#include "Controller/Communications/Discovery/KSDPParserFileSend.h"
#include "Controller/Communications/Transport/ICommunicationDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace TRLN_Communications {

class FTKSDPClientCommunication;
class IFTKSDPClientDelegate;

// Finds the peers that offer the file-send service "_kpa-qz-filesend" on one
// local subnet. A probe goes out only when sendNodeDetectionMessage is
// called; every acceptable answer is reported to the delegate.
//
// An answer is accepted only when it is a file-send response that came from
// the protocol port of another host of the subnet being searched, names that
// host as its upload address, announces a port in 1..65535 and a path of
// plain URL characters (no blank, control character, "?" or "#"). Anything
// else could steer an upload (and the pass codes in a controller file) to a
// host the operator never saw in the list.
class FTKSDPClient : public ICommunicationDelegate
{
public:
    static constexpr const char* kServiceName = "_kpa-qz-filesend";

    explicit FTKSDPClient(IFTKSDPClientDelegate* delegate);
    ~FTKSDPClient() override;
    FTKSDPClient(const FTKSDPClient&) = delete;
    FTKSDPClient& operator=(const FTKSDPClient&) = delete;

    // The discovery port (54330 unless set); set before start.
    void setPort(std::uint16_t port);

    // Binds to ipAddress and searches its subnet (both in network byte order):
    // the probe goes to the subnet's directed broadcast address. Starts the
    // receive thread; the send thread stays suspended. Returns the socket, or
    // a negative value when it could not be opened or its threads could not
    // be started (the socket is then closed).
    int start(std::uint32_t ipAddress, std::uint32_t subnetMask);
    // Sends one probe: the byte count sent, negative on failure, 0 before
    // start.
    int sendNodeDetectionMessage();

    void dataReceived(const char* data, std::size_t length, const std::string& sender) override;
    void dataReceived(const char* data, std::size_t length) override;
    void failedToReceive() override;

    // Whether an answer from `sender` (host byte order) may be listed by a
    // search of ownAddress/subnetMask (host byte order).
    static bool isAcceptableAnswer(const KSDP_QZ_FileSend& answer, std::uint32_t sender, std::uint32_t ownAddress,
                                   std::uint32_t subnetMask);
    // The port of a decimal text of at most five digits in 1..65535; none
    // otherwise.
    static std::optional<std::uint16_t> parsePort(const std::string& text);

private:
    std::unique_ptr<FTKSDPClientCommunication> communication_;
    // Used on the receive thread only.
    KSDPParserFileSend parser_;
    IFTKSDPClientDelegate* delegate_;
    std::uint16_t port_;
    // Host byte order; set before the receive thread starts.
    std::uint32_t ownAddress_ = 0;
    std::uint32_t subnetMask_ = 0;
};

} // namespace TRLN_Communications
