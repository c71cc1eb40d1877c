/*
 * Answers SDP and KSDP discovery requests on a thread of its own. An enabled protocol gets two
 * sockets, one on the broadcast address and one on the device's address, and the loop polls them
 * together with a mailbox that wakes it for stopping. start() opens everything before the thread
 * exists and stop() joins the thread before closing, so the sockets and the listener list need no
 * lock.
 */
#include "tools/devsim/DiscoveryResponder.h"

#include "tools/devsim/KsdpAnswer.h"
#include "tools/devsim/LoopbackAddress.h"
#include "tools/devsim/SdpAnswer.h"

#include <arpa/inet.h>
#include <poll.h>

#include <cerrno>
#include <utility>

namespace devsim {

DiscoveryResponder::DiscoveryResponder(Settings settings)
    : settings_(std::move(settings))
{
}

DiscoveryResponder::~DiscoveryResponder()
{
    stop();
}

bool DiscoveryResponder::start(std::string& error)
{
    // With both protocols switched off, or the thread already running, there is nothing to do and
    // that counts as success.
    if (thread_.joinable() || (!settings_.sdp && !settings_.ksdp))
        return true;
    // openEndpoints() cleans up after its own failure; only the later mailbox failure has to close
    // the sockets here.
    if (!checkSettings(error) || !openEndpoints(error))
        return false;
    if (!mailbox_.open()) {
        error = "cannot create the discovery wake-up pipe";
        closeEndpoints();
        return false;
    }
    thread_ = std::thread(&DiscoveryResponder::run, this);
    return true;
}

void DiscoveryResponder::stop()
{
    if (!thread_.joinable())
        return;
    mailbox_.requestStop();
    thread_.join();
    closeEndpoints();
    mailbox_.close();
}

std::size_t DiscoveryResponder::answerCount() const
{
    return answers_;
}

bool DiscoveryResponder::checkSettings(std::string& error)
{
    in_addr own{};
    if (!LoopbackAddress::parse(settings_.address, own, error))
        return false;
    hostAddress_ = ntohl(own.s_addr);
    if (settings_.ksdp && (settings_.modelName.empty() || settings_.modelName.size() > KsdpAnswer::kMaxTextLength
                           || settings_.ksdpUnitText.empty()
                           || settings_.ksdpUnitText.size() > KsdpAnswer::kMaxTextLength)) {
        error = "the KSDP answer needs a model name and a unit text of 1 to 255 bytes";
        return false;
    }
    return true;
}

bool DiscoveryResponder::openEndpoints(std::string& error)
{
    listeners_.clear();
    // A disabled protocol counts as opened. The first open() that fails ends the chain through
    // short-circuiting, so no later call can overwrite its error text.
    const bool opened =
        (!settings_.sdp
         || (sdpBroadcast_.open(kBroadcastAddress, SdpAnswer::kPort, error)
             && sdpDirect_.open(settings_.address, SdpAnswer::kPort, error)))
        && (!settings_.ksdp
            || (ksdpBroadcast_.open(kBroadcastAddress, KsdpAnswer::kPort, error)
                && ksdpDirect_.open(settings_.address, KsdpAnswer::kPort, error)));
    if (!opened) {
        closeEndpoints();
        return false;
    }
    if (settings_.sdp)
        listeners_.insert(listeners_.end(), {{Protocol::Sdp, &sdpBroadcast_}, {Protocol::Sdp, &sdpDirect_}});
    if (settings_.ksdp)
        listeners_.insert(listeners_.end(), {{Protocol::Ksdp, &ksdpBroadcast_}, {Protocol::Ksdp, &ksdpDirect_}});
    return true;
}

void DiscoveryResponder::run()
{
    while (!mailbox_.stopRequested()) {
        // Slot 0 is the mailbox and listener i sits in slot i + 1; with both protocols enabled
        // that makes five entries.
        std::vector<pollfd> fds{pollfd{mailbox_.readFd(), POLLIN, 0}};
        for (const Listener& listener : listeners_)
            fds.push_back(pollfd{listener.endpoint->fd(), POLLIN, 0});
        const int ready = ::poll(fds.data(), fds.size(), -1);
        // A signal interrupting poll() just leads to another round, while other errors end the
        // thread.
        if (ready < 0 && errno != EINTR)
            return;
        for (std::size_t i = 0; ready > 0 && i < listeners_.size(); ++i) {
            if (fds[i + 1].revents != 0)
                drain(listeners_[i]);
        }
        // Takes in what woke the loop before its condition checks for a stop request again.
        if (fds[0].revents != 0)
            mailbox_.takeAll();
    }
}

// Answers every datagram waiting on the listener's socket, always from the
// device's own address. An answer is counted before it is sent, so that
// whoever has received it finds it counted.
void DiscoveryResponder::drain(const Listener& listener)
{
    UdpEndpoint& replyFrom = listener.protocol == Protocol::Sdp ? sdpDirect_ : ksdpDirect_;
    std::vector<std::uint8_t> request;
    sockaddr_in from{};
    while (listener.endpoint->receive(request, from)) {
        const std::vector<std::uint8_t> answer = answerTo(listener.protocol, request);
        // An empty answer marks a datagram that is no request of this protocol. It is skipped
        // without leaving the loop, as more may be waiting behind it.
        if (answer.empty())
            continue;
        ++answers_;
        replyFrom.sendTo(answer, from);
    }
}

// The request only decides whether there is an answer; the content comes entirely from the
// device's own address and settings.
std::vector<std::uint8_t> DiscoveryResponder::answerTo(Protocol protocol, const std::vector<std::uint8_t>& request) const
{
    if (protocol == Protocol::Sdp)
        return SdpAnswer::isProbe(request)
                   ? SdpAnswer::build(SdpAnswer::Identity{hostAddress_, settings_.modelName, settings_.sdpUnitId})
                   : std::vector<std::uint8_t>();
    return KsdpAnswer::isDazRequest(request)
               ? KsdpAnswer::build(KsdpAnswer::Identity{hostAddress_, settings_.modelName, settings_.ksdpUnitText})
               : std::vector<std::uint8_t>();
}

// The list goes first because it points at the endpoints closed next. This runs only while no
// discovery thread exists: during a failed start or after the join.
void DiscoveryResponder::closeEndpoints()
{
    listeners_.clear();
    for (UdpEndpoint* endpoint : {&sdpBroadcast_, &sdpDirect_, &ksdpBroadcast_, &ksdpDirect_})
        endpoint->close();
}

} // namespace devsim
