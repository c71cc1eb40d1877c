#pragma once

#include <cstdint>
#include <string>

// What a file-transfer controller reports. Calls come on the transports'
// threads (nodeFound on the discovery thread, the upload outcome on the
// upload client's threads, the server reports on the server's threads) or,
// for failures inside SCController::transfer and for ksdpSocketError, on the
// caller's thread. Observers must not touch widgets there: they queue the
// work. Every operation does nothing unless overridden.
class ISCObserver
{
public:
    virtual void nodesCleared() {}
    // A peer answered the file-send search.
    virtual void nodeFound(std::string /*serviceName*/, std::string /*hostName*/, std::string /*address*/) {}
    // A discovery probe could not be sent.
    virtual void ksdpSocketError() {}
    // The share of the uploaded body sent, 0..100.
    virtual void progressChanged(std::int32_t /*percent*/) {}
    // The outcomes of an upload: status 200, 403, 404, 400 (and unreadable
    // answers), 503, 500 and any other status, and a lost or failed
    // connection.
    virtual void sendCompleted() {}
    virtual void sendForbidden() {}
    virtual void otherUserAccessing() {}
    virtual void sendMessageError() {}
    virtual void serverUnavailable() {}
    virtual void serverInternalError() {}
    virtual void httpClientSocketError() {}
    // Server mode: an upload request was accepted (file name, user agent,
    // host, sender's address), its body began, progressed and its connection
    // ended.
    virtual void fileReceived(std::string /*fileName*/, std::string /*userAgent*/, std::string /*host*/,
                              std::string /*peerAddress*/)
    {
    }
    virtual void receiveStarted(std::int32_t /*length*/) {}
    virtual void receiveProgress(std::int32_t /*received*/, std::int32_t /*length*/) {}
    virtual void serverConnectionClosed() {}
    virtual ~ISCObserver() = default;
};
