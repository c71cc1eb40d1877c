#pragma once

#include "Controller/Communications/FileTransfer/IFTHTTPClientDelegate.h"
#include "Controller/Communications/FileTransfer/IFTHTTPServerDelegate.h"
#include "Controller/Communications/FileTransfer/IFTKSDPClientDelegate.h"
#include "Export/FileTransfer/SCNode.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ISCObserver;

namespace TRLN_Communications {
class FTHTTPClient;
class FTHTTPServer;
class FTKSDPClient;
class FTKSDPServer;
} // namespace TRLN_Communications

// Sends one file at a time to a tablet kiosk app of one local subnet: finds
// the peers offering the file-send service through KSDP, keeps their list,
// uploads a file to the peer the operator chose over HTTP, and reports
// discovery, progress and the outcome to its observers. In server mode it
// also takes uploads into a folder of its own and announces that server.
//
// The GUI thread calls every public operation; the observer list is changed
// only while the controller is stopped.
class SCController : public TRLN_Communications::IFTKSDPClientDelegate,
                     public TRLN_Communications::IFTHTTPServerDelegate,
                     public TRLN_Communications::IFTHTTPClientDelegate
{
public:
    static constexpr const char* kServiceName = "_kpa-qz-filesend";
    // Answers beyond this many are dropped until the next update.
    static constexpr std::size_t kMaxNodes = 256;

    SCController();
    ~SCController() override;
    SCController(const SCController&) = delete;
    SCController& operator=(const SCController&) = delete;

    void addObserver(ISCObserver* observer);
    void removeObserver(ISCObserver* observer);

    // Settings taken by the next start: the discovery port (54330), how long
    // a peer may stay silent when an answer is due, and the folder server
    // mode stores uploads in (none: uploads are refused).
    void setDiscoveryPort(std::uint16_t port);
    void setResponseTimeout(std::chrono::milliseconds timeout);
    void setReceiveFolder(const std::filesystem::path& folder);

    // Stops, then searches the subnet of localAddress/subnetMask (network
    // byte order) for peers; agentName goes out as the uploads' User-Agent,
    // hostName as their Host. Server mode also starts the upload server and
    // its announcement. No probe is sent until update. False when a part
    // could not start (no socket or no thread for it).
    bool start(std::uint32_t localAddress, std::uint32_t subnetMask, const std::string& agentName,
               const std::string& hostName, bool serverMode);
    // Empties the peer list and sends one probe; a probe that cannot be sent
    // is reported as ksdpSocketError.
    void update();
    void clearPeers();
    // Uploads `length` bytes (copied) as `fileName` to the listed peer with
    // exactly these three texts (the first such record). False, with nothing
    // reported, when there are no bytes, when no listed peer matches or its
    // address or port is unusable; false with httpClientSocketError when the connection or the
    // hand-over fails. A running upload is ended first, silently.
    bool transfer(const std::string& serviceName, const std::string& hostName, const std::string& address,
                  const std::string& fileName, const unsigned char* data, std::size_t length);
    // Ends the running upload; it reports nothing more.
    void abort();
    // Ends every transport; peers and observers stay.
    void stop();

    // A copy of the peer list, in the order the answers came.
    std::vector<SCNode> nodes() const;
    // The URL the upload server announces (server mode); empty otherwise.
    std::string uploadUrl() const { return uploadUrl_; }

    void nodeFound(std::string serviceName, std::string hostName, std::string address, std::string port,
                   std::string path) override;
    void requestReceived(std::string fileName, std::string userAgent, std::string host,
                         std::string peerAddress) override;
    void receiveStarted(std::int32_t length) override;
    void receiveProgress(std::int32_t received, std::int32_t length) override;
    void connectionClosed() override;
    void statusReceived(std::int32_t statusCode, std::string reason) override;
    void progressChanged(std::int32_t percent) override;
    void socketError() override;

private:
    template <class Call>
    void notify(Call call);
    void deleteUploadClient();
    bool startServer(std::uint32_t localAddress);

    std::vector<ISCObserver*> observers_;
    std::string agentName_;
    std::string hostName_;
    std::unique_ptr<TRLN_Communications::FTKSDPClient> discoveryClient_;
    std::unique_ptr<TRLN_Communications::FTKSDPServer> announcement_;
    std::unique_ptr<TRLN_Communications::FTHTTPClient> uploadClient_;
    std::unique_ptr<TRLN_Communications::FTHTTPServer> uploadServer_;
    std::vector<SCNode> nodes_;
    mutable std::recursive_mutex nodeLock_;
    bool serverMode_ = false;
    std::string uploadUrl_;
    std::uint16_t discoveryPort_;
    std::chrono::milliseconds responseTimeout_;
    std::filesystem::path receiveFolder_;
    // Set while an upload client is being deleted: what it still reports
    // then is dropped.
    std::atomic<bool> discardUploadReports_{false};
};
