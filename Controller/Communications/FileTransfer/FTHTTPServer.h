#pragma once

#include "Controller/Communications/FileTransfer/TCPServer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include <boost/thread/thread.hpp>

namespace TRLN_Communications {

class IFTHTTPServerDelegate;

// The upload server of the file transfer: takes files that a peer posts to
// its URL path ("/" + prefix + a random number + "/") into its own folder.
//
// A request is accepted only when every part is sound: the request head
// arrives within the header time-out and within kMaxRequestHeader bytes;
// it is "POST <path>?filename=<name> HTTP/1.1" for the server's own path;
// the decoded name is a plain file name (not empty, short enough that its
// temporary name during the safe replace still fits the 255-byte limit of a
// file name, no "/" or "\", no control character, not starting with "." so
// neither "." nor ".." nor a hidden file); and Content-Length is given, above 0 and
// within the body limit. Anything else is answered 400 (a body beyond the
// limit 403) and the connection closed. An accepted request is answered
// 100 Continue; the body is then received on a thread of its own and
// written through the safe replace into the folder, answered 200 once the
// whole file is in place. A body that stalls beyond the body time-out or
// breaks off leaves no file. When no thread can be started for the body,
// the upload is answered 503 and its connection closed.
//
// Only one upload at a time: another connection meanwhile is answered 404,
// and every connection while no folder is set is answered 503.
class FTHTTPServer : public TCPServer
{
public:
    static constexpr std::size_t kMaxRequestHeader = 1000;
    static constexpr std::size_t kMaxFileNameLength = 255;
    static constexpr std::int64_t kDefaultBodyLimit = std::int64_t(512) * 1024 * 1024;
    static constexpr std::chrono::milliseconds kDefaultHeaderTimeout{5000};
    static constexpr std::chrono::milliseconds kDefaultBodyTimeout{5000};

    FTHTTPServer(IFTHTTPServerDelegate* delegate, std::string pathPrefix);
    ~FTHTTPServer() override;

    // Keeps the name (sent as the Server field of the answers, control
    // characters left out) and draws a fresh random path.
    void setServerName(const std::string& name);
    std::string getPath() const;
    // The folder uploads are written to; from then on clients are accepted.
    void setReceiveFolder(const std::filesystem::path& folder);
    void setLimits(std::int64_t bodyLimit, std::chrono::milliseconds headerTimeout,
                   std::chrono::milliseconds bodyTimeout);

    // The answer for a status code: "HTTP/1.1 <code> <reason>", "Connection:
    // close" (not for 100), "Server: <name>" and the blank line. Codes other
    // than 100, 200, 400, 403, 404 and 503 are sent as 500.
    static std::string responseText(int code, const std::string& serverName);
    // Whether a decoded upload name may become a file of the folder.
    static bool isPlainFileName(const std::string& name);

protected:
    void handleRequest() override;
    void clientDisconnected() override;
    void refuseClient(Platform::Socket& socket) override;
    void rejectBusyClient(Platform::Socket& socket) override;

private:
    struct Upload
    {
        std::string fileName;
        std::int64_t length = 0;
    };

    // The request head up to its blank line, or nothing when it does not
    // come complete within the limits.
    bool receiveRequestHeader(Platform::Socket& socket, std::string& header) const;
    // The accepted upload of a head, or the status to answer it with.
    int checkRequest(const std::string& header, Upload& upload, std::string& userAgent, std::string& host) const;
    void sendResponse(Platform::Socket& socket, int code) const;
    void receiveBody(Platform::Socket socket, Upload upload);
    bool storeBody(Platform::Socket& socket, const Upload& upload);
    void joinBodyThread();

    IFTHTTPServerDelegate* delegate_;
    const std::string pathPrefix_;
    mutable std::mutex settingsMutex_;
    std::string serverName_;
    std::string urlPath_;
    std::filesystem::path folder_;
    std::int64_t bodyLimit_ = kDefaultBodyLimit;
    std::chrono::milliseconds headerTimeout_ = kDefaultHeaderTimeout;
    std::chrono::milliseconds bodyTimeout_ = kDefaultBodyTimeout;
    boost::thread bodyThread_;
    // The body thread's socket, so that the destructor can wake it.
    std::mutex bodySocketMutex_;
    int bodySocket_ = -1;
    std::atomic<bool> stopping_{false};
};

} // namespace TRLN_Communications
