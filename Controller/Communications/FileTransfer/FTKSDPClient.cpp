/*
 * Searches one subnet for peers that accept uploads and reports the acceptable ones. start stores
 * the own address and mask, opens the connection and starts its threads, after which
 * sendNodeDetectionMessage can send probes. Answers reach dataReceived on the receive thread, are
 * parsed and checked by isAcceptableAnswer, and go to the delegate through nodeFound.
 */
#include "Controller/Communications/FileTransfer/FTKSDPClient.h"

#include "Controller/Communications/Discovery/KSDPCommunication.h"
#include "Controller/Communications/FileTransfer/FTKSDPClientCommunication.h"
#include "Controller/Communications/FileTransfer/IFTKSDPClientDelegate.h"
#include "Platform/IPv4Address.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace TRLN_Communications {

namespace {

using Platform::IPv4Address;

// The characters of a URL path that may travel in a request line as they
// are: unreserved, sub-delimiters, ":", "@", "%" and "/".
bool isPlainPath(const std::string& path)
{
    static const std::string allowed = "._~!$&'()*+,;=:@%/-";
    return !path.empty() && path.front() == '/' && std::all_of(path.begin(), path.end(), [](char c) {
        // isalnum needs a value in the unsigned char range, and its result above 0x7F depends on
        // the locale, so such bytes are ruled out first.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x80 && std::isalnum(byte)) || allowed.find(c) != std::string::npos;
    });
}

} // namespace

FTKSDPClient::FTKSDPClient(IFTKSDPClientDelegate* delegate)
    : communication_(std::make_unique<FTKSDPClientCommunication>(this))
    , delegate_(delegate)
    , port_(KSDPCommunication::kPort)
{
}

FTKSDPClient::~FTKSDPClient()
{
    // The receive thread calls back into this object and uses parser_, which is destroyed before
    // communication_, so the connection is ended while all members still exist.
    communication_->terminate();
}

void FTKSDPClient::setPort(std::uint16_t port)
{
    port_ = port;
}

int FTKSDPClient::start(std::uint32_t ipAddress, std::uint32_t subnetMask)
{
    // The stored copies are in host order for the comparisons with parsed senders, while
    // communication_ is given the values in network order.
    ownAddress_ = IPv4Address::toHostOrder(ipAddress);
    subnetMask_ = IPv4Address::toHostOrder(subnetMask);
    communication_->setPort(port_);
    communication_->initialize(ipAddress, subnetMask, kServiceName);
    const int socket = communication_->buildConnection(ipAddress);
    if (socket < 0)
        return socket;
    if (!communication_->runThread()) {
        communication_->terminate();
        return -1;
    }
    return socket;
}

int FTKSDPClient::sendNodeDetectionMessage()
{
    return communication_ ? communication_->sendNodeDetectionMessage() : 0;
}

void FTKSDPClient::dataReceived(const char* data, std::size_t length, const std::string& sender)
{
    const std::optional<std::uint32_t> source = IPv4Address::parse(sender);
    if (!source || parser_.parse(data, length) != KSDPParser::kSuccess || parser_.getBase().isResponse != 1)
        return;
    const KSDP_QZ_FileSend answer = parser_.getFileSend();
    if (delegate_ && isAcceptableAnswer(answer, *source, ownAddress_, subnetMask_))
        delegate_->nodeFound(answer.serverName, answer.hostName, answer.urlHost, answer.urlPort, answer.urlPath);
}

// Without a sender the upload address of an answer cannot be checked, so the data is dropped.
void FTKSDPClient::dataReceived(const char*, std::size_t)
{
}

void FTKSDPClient::failedToReceive()
{
}

bool FTKSDPClient::isAcceptableAnswer(const KSDP_QZ_FileSend& answer, std::uint32_t sender, std::uint32_t ownAddress,
                                      std::uint32_t subnetMask)
{
    const std::optional<std::uint32_t> urlHost = IPv4Address::parse(answer.urlHost);
    return urlHost && *urlHost == sender && sender != ownAddress
           && (sender & subnetMask) == (ownAddress & subnetMask) && parsePort(answer.urlPort)
           && isPlainPath(answer.urlPath);
}

std::optional<std::uint16_t> FTKSDPClient::parsePort(const std::string& text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end is compared too: "80a"
    // is refused, "00080" gives 80, and "0" and "65536" fail the range.
    if (text.empty() || text.size() > 5 || error != std::errc() || end != text.data() + text.size() || value < 1
        || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace TRLN_Communications
