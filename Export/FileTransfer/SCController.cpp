/*
 * Drives three kinds of transport: discovery probes that fill a peer list, one HTTP upload at a
 * time to a listed peer, and, in server mode, an upload server with its announcement. start builds
 * the discovery and server parts, update empties the list and sends a probe, nodeFound appends the
 * answers, and transfer picks a peer from that list for a new upload client. The transports call
 * back into this object, which passes their reports on through notify. nodeLock_ guards the peer
 * list, and an atomic flag mutes an upload client while it is being destroyed.
 */
#include "Export/FileTransfer/SCController.h"

#include "Controller/Communications/Discovery/KSDPCommunication.h"
#include "Controller/Communications/FileTransfer/FTHTTPClient.h"
#include "Controller/Communications/FileTransfer/FTHTTPServer.h"
#include "Controller/Communications/FileTransfer/FTKSDPClient.h"
#include "Controller/Communications/FileTransfer/FTKSDPServer.h"
#include "Export/FileTransfer/ISCObserver.h"
#include "Platform/IPv4Address.h"

#include <algorithm>

using namespace TRLN_Communications;
using Platform::IPv4Address;

namespace {

const char* const kServerPathPrefix = "shareddirectory";

} // namespace

SCController::SCController()
    : discoveryPort_(KSDPCommunication::kPort), responseTimeout_(FTHTTPClient::kDefaultResponseTimeout)
{
}

SCController::~SCController()
{
    // Members are destroyed in reverse order of declaration, so without this call nodes_ and
    // nodeLock_ would be gone before the transports that report into them.
    stop();
}

void SCController::addObserver(ISCObserver* observer)
{
    // A null pointer would be dereferenced in notify, and an observer listed twice would hear each
    // report twice, so both are ignored. The list does not own its observers.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void SCController::removeObserver(ISCObserver* observer)
{
    const auto found = std::find(observers_.begin(), observers_.end(), observer);
    if (found != observers_.end())
        observers_.erase(found);
}

void SCController::setDiscoveryPort(std::uint16_t port)
{
    discoveryPort_ = port;
}

void SCController::setResponseTimeout(std::chrono::milliseconds timeout)
{
    responseTimeout_ = timeout;
}

void SCController::setReceiveFolder(const std::filesystem::path& folder)
{
    receiveFolder_ = folder;
}

bool SCController::start(std::uint32_t localAddress, std::uint32_t subnetMask, const std::string& agentName,
                         const std::string& hostName, bool serverMode)
{
    stop();
    agentName_ = agentName;
    hostName_ = hostName;
    serverMode_ = serverMode;
    discoveryClient_ = std::make_unique<FTKSDPClient>(this);
    discoveryClient_->setPort(discoveryPort_);
    // A search that could not start reports ksdpSocketError at its first
    // probe (update), as one whose socket could not be opened.
    const bool searching = discoveryClient_->start(localAddress, subnetMask) >= 0;
    // Tried even when the search could not start. A false result does not undo the part that did
    // start; that one stays until stop.
    const bool serving = !serverMode || startServer(localAddress);
    return searching && serving;
}

bool SCController::startServer(std::uint32_t localAddress)
{
    uploadServer_ = std::make_unique<FTHTTPServer>(this, kServerPathPrefix);
    uploadServer_->setServerName(agentName_);
    uploadServer_->setReceiveFolder(receiveFolder_);
    // Without a running server nothing is announced, and uploadUrl_ stays empty as stop left it.
    if (uploadServer_->start() < 0) {
        uploadServer_.reset();
        return false;
    }
    const std::uint32_t hostOrder = IPv4Address::toHostOrder(localAddress);
    uploadUrl_ = "http://" + IPv4Address::toText(hostOrder) + ":" + std::to_string(uploadServer_->getPort())
                 + uploadServer_->getPath();
    announcement_ = std::make_unique<FTKSDPServer>();
    announcement_->setPort(discoveryPort_);
    announcement_->create();
    return announcement_->start(hostOrder, agentName_, hostName_, uploadUrl_);
}

void SCController::update()
{
    // The list is emptied before the probe goes out. Answers arrive on another thread, so clearing
    // afterwards could remove a peer that had just answered. Before start there is no client, and
    // only the list is emptied.
    clearPeers();
    if (discoveryClient_ && discoveryClient_->sendNodeDetectionMessage() < 0)
        notify([](ISCObserver& observer) { observer.ksdpSocketError(); });
}

void SCController::clearPeers()
{
    std::lock_guard<std::recursive_mutex> lock(nodeLock_);
    nodes_.clear();
}

bool SCController::transfer(const std::string& serviceName, const std::string& hostName, const std::string& address,
                            const std::string& fileName, const unsigned char* data, std::size_t length)
{
    if (length == 0)
        return false;
    SCNode node;
    {
        // The record is copied out under the lock because the discovery thread may append
        // meanwhile and move the vector's storage. The lock is then free during the connection
        // attempt.
        std::lock_guard<std::recursive_mutex> lock(nodeLock_);
        const auto found = std::find_if(nodes_.begin(), nodes_.end(), [&](const SCNode& listed) {
            return listed.serviceName == serviceName && listed.hostName == hostName && listed.address == address;
        });
        if (found == nodes_.end())
            return false;
        node = *found;
    }
    // Both texts come from the peer's answer and are checked before the old client is deleted, so
    // an unusable record leaves a running upload alone.
    const std::optional<std::uint32_t> peer = IPv4Address::parse(node.address);
    const std::optional<std::uint16_t> port = FTKSDPClient::parsePort(node.port);
    if (!peer || !port)
        return false;
    deleteUploadClient();
    uploadClient_ = std::make_unique<FTHTTPClient>(this);
    uploadClient_->setResponseTimeout(responseTimeout_);
    // sendFile is tried only once connect has succeeded. On failure the client is deleted before
    // the observers are told, so whatever it reports while being destroyed is dropped.
    if (!uploadClient_->connect(*peer, *port)
        || !uploadClient_->sendFile(hostName_, node.path, fileName, agentName_, data, length)) {
        deleteUploadClient();
        notify([](ISCObserver& observer) { observer.httpClientSocketError(); });
        return false;
    }
    return true;
}

void SCController::abort()
{
    deleteUploadClient();
}

void SCController::stop()
{
    // The announcement ends before the server whose URL it carries. Each pointer is null
    // afterwards, so a repeated stop finds nothing left to end.
    if (announcement_) {
        announcement_->stop();
        announcement_.reset();
    }
    discoveryClient_.reset();
    uploadServer_.reset();
    deleteUploadClient();
    uploadUrl_.clear();
}

std::vector<SCNode> SCController::nodes() const
{
    std::lock_guard<std::recursive_mutex> lock(nodeLock_);
    return nodes_;
}

void SCController::nodeFound(std::string serviceName, std::string hostName, std::string address, std::string port,
                             std::string path)
{
    {
        std::lock_guard<std::recursive_mutex> lock(nodeLock_);
        // With 256 peers listed, a further answer is neither stored nor reported. Repeated answers
        // are not filtered: a peer answering twice is listed twice, and transfer takes the first
        // match.
        if (nodes_.size() >= kMaxNodes)
            return;
        nodes_.push_back({address, port, path, serviceName, hostName});
    }
    // Told after the lock is released: an observer may ask for the peer list
    // from another thread and wait for it.
    notify([&](ISCObserver& observer) { observer.nodeFound(serviceName, hostName, address); });
}

void SCController::requestReceived(std::string fileName, std::string userAgent, std::string host,
                                   std::string peerAddress)
{
    notify([&](ISCObserver& observer) { observer.fileReceived(fileName, userAgent, host, peerAddress); });
}

void SCController::receiveStarted(std::int32_t length)
{
    notify([length](ISCObserver& observer) { observer.receiveStarted(length); });
}

void SCController::receiveProgress(std::int32_t received, std::int32_t length)
{
    notify([=](ISCObserver& observer) { observer.receiveProgress(received, length); });
}

void SCController::connectionClosed()
{
    notify([](ISCObserver& observer) { observer.serverConnectionClosed(); });
}

void SCController::statusReceived(std::int32_t statusCode, std::string /*reason*/)
{
    if (discardUploadReports_)
        return;
    // 100 is HTTP's interim answer, not an outcome, so it is passed over. A status without a case
    // of its own falls to the default: 500, but also 201, is reported as serverInternalError.
    switch (statusCode) {
    case 100:
        break;
    case 200:
        notify([](ISCObserver& observer) { observer.sendCompleted(); });
        break;
    case 400:
        notify([](ISCObserver& observer) { observer.sendMessageError(); });
        break;
    case 403:
        notify([](ISCObserver& observer) { observer.sendForbidden(); });
        break;
    case 404:
        notify([](ISCObserver& observer) { observer.otherUserAccessing(); });
        break;
    case 503:
        notify([](ISCObserver& observer) { observer.serverUnavailable(); });
        break;
    default:
        notify([](ISCObserver& observer) { observer.serverInternalError(); });
        break;
    }
}

void SCController::progressChanged(std::int32_t percent)
{
    if (!discardUploadReports_)
        notify([percent](ISCObserver& observer) { observer.progressChanged(percent); });
}

void SCController::socketError()
{
    if (!discardUploadReports_)
        notify([](ISCObserver& observer) { observer.httpClientSocketError(); });
}

// Calls the observers in the order they were added, on the calling thread and without a lock. That
// is why the list must not change while a transport can still report.
template <class Call>
void SCController::notify(Call call)
{
    for (ISCObserver* observer : observers_)
        call(*observer);
}

void SCController::deleteUploadClient()
{
    if (!uploadClient_)
        return;
    // The flag is raised before the client is destroyed, since its threads may still report until
    // then, and lowered afterwards so the next client is heard. This relies on the client's
    // destructor returning only when its reports have ended.
    discardUploadReports_ = true;
    uploadClient_.reset();
    discardUploadReports_ = false;
}
