#pragma once

#include "Controller/Communications/Transport/Communication.h"
#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "Controller/Communications/Device/DeviceRequestQueue.h"
#include "Controller/Communications/Device/IDeviceDelegate.h"
#include "Controller/Communications/Device/KeyEffect.h"
#include "Controller/Communications/Device/ProtocolTimeouts.h"
#include "Controller/Communications/Transport/OneShotTimer.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

class ReceiveData;
struct DeviceOutcome;

// The connection to one networked device: owns the device's transport, runs
// the opening exchange under a 4-second time-out and reports every event to
// its delegate as a receive record. Each device family supplies the
// transport, the opening exchange, the request encoding and the message
// analysis.
//
// Locks: stateLock (timer, terminated) is always taken before commLock
// (transport, sends); the receive lock (everything received is analysed
// under it, one message at a time, whatever transport it came on) is also
// taken before commLock. The delegate is never called under commLock, and
// the connected report waits for neither of the other two, so a device that
// completes its exchange at any moment is reported connected.
//
// A device is reported lost at most once per connection; afterwards nothing
// it receives is reported any more. Every concrete device class calls
// terminate() in its own destructor, so that no transport thread can call
// into a device that is partly destroyed; owners terminate before deleting.
class Device : public ICommunicationDelegate
{
public:
    Device(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId, std::string modelName,
           std::string checkModelName);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device() override;

    void dataReceived(const char* data, std::size_t length, const std::string& sender) override;
    void dataReceived(const char* data, std::size_t length) override;
    void failedToReceive() override;

    // Whether the completed opening exchange is not yet enough: the device
    // then counts as connected, and is reported so, only once it answers
    // something after that exchange. For a device that was lost because it
    // fell silent, so that one that answers its opening exchange and then
    // nothing more never looks live. Before start only.
    void setAnswerRequired(bool required) { m_answerRequired = required; }
    // Whether the device was lost because it fell silent after its opening
    // exchange: a transport had to wait beyond its limit for the device's
    // answer. Set before the loss is reported.
    bool lostToSilence() const { return m_lostToSilence; }

    // The time limits of the connection; before initialize only.
    void setProtocolTimeouts(const ProtocolTimeouts& timeouts) { m_timeouts = timeouts; }
    const ProtocolTimeouts& protocolTimeouts() const { return m_timeouts; }

    // Creates and connects the transport; false when that fails (the owner
    // then terminates and deletes the device).
    virtual bool initialize() = 0;
    // Arms the initialisation timer, starts the sending side, the
    // transport's threads and the opening exchange. Nothing after
    // terminate(). False when a thread it needs could not be started:
    // nothing has been sent, and the owner terminates and deletes the device
    // as one that could not connect.
    virtual bool start();
    // Encodes and sends one request (type, address, value) on the calling
    // thread; a send may wait for the device up to its limit.
    virtual void sendRequest(int requestType, std::string address, std::string value) = 0;
    // Hands one request to the device's sending side and returns at once;
    // the sending side passes the requests to sendRequest in the order they
    // were handed over, a value replaced by a newer one for its parameter
    // while it waits (DeviceRequestQueue). For the threads that must never
    // wait for a device (the GUI thread, the controller's worker). Nothing
    // after terminate(). When more waits than the sending side holds, the
    // device is reported lost rather than a request dropped. A request
    // whose address or value is longer than longestRequestText is refused
    // (reportRefusedRequest) and waits for nothing.
    void submitRequest(int requestType, std::string address, std::string value);
    // The request kind of a set in every family: it sends the request of
    // the key its address names, with the value.
    static constexpr int kSetRequest = 0;
    // What a request of the key does, as the family's table says (the one
    // classifier of the family's addresses); none for a key the family has
    // no request for. Reads nothing of the device's state; any thread.
    virtual std::optional<KeyEffect> keyEffect(const std::string& address) const;
    // The longest address or value a request of the family may carry: one
    // longer could never go out in a line (or a request) its link takes, so
    // it is refused as it is handed over (submitRequest), before it waits
    // among the requests that go out, and never costs the connection. None
    // where the family has no such bound. Any thread.
    virtual std::optional<std::size_t> longestRequestText() const;
    // What a request does while it waits in the device's sending side,
    // from its key's effect: a set of a value key is a value, replaced by
    // a newer value for that address; every other request is kept and
    // sent (an action acts each time, and a read may change what the
    // device asks later, a meter it starts or stops). A family whose
    // transport keeps a queue of its own merges there, by the effect of
    // the key each request goes out under. Any thread.
    RequestRole requestRole(int requestType, const std::string& address) const;
    virtual bool hasModelOption() const { return false; }
    virtual void analyseMessage(const char* buffer, const std::string& sender);
    virtual void analyseMessage(const char* line);
    virtual void startHandshake() = 0;

    // Stops everything once: timer, transport threads and sockets, and the
    // sending side (requests still waiting there are dropped); the threads
    // have ended when it returns. Idempotent. Never from a thread of
    // the device itself.
    void terminate();
    // Tells the transports' threads to stop and reports the device lost, the
    // first time only.
    void terminateAndNotify();
    // The initialisation timer expired: a device still opening is lost.
    void timeoutInitialize();

    bool isConnected() const { return connected; }
    bool isTerminated() const { return terminated; }
    bool isReportedLost() const { return disconnectNotified; }
    std::uint32_t getDeviceId() const { return deviceId; }
    std::uint32_t getIpAddress() const { return ipAddress; }
    const std::string& getModelName() const { return modelName; }
    const std::string& getCheckModelName() const { return checkModelName; }

protected:
    // Marks the opening exchange complete: reports the device connected once,
    // unless it was already reported lost or an answer after the exchange is
    // required first. False when it was not opening.
    bool markConnected();
    // The device sent an answer that could be read after its opening
    // exchange: a device whose connected report waits for that is reported
    // connected now. Never under commLock.
    void answerReceived();
    // An answer that carries the device's state (a status answer, a value)
    // gave it: the run of unreadable answers of its kind (`kind` names the
    // request it answers) ends, and it counts as an answer (answerReceived).
    // Never under commLock.
    void readableAnswer(const std::string& kind);
    // An answer that should carry the device's state did not give it,
    // whatever its shape: no body, a body that does not parse, the wrong
    // shape, fields missing or of the wrong type, an error code. A connected
    // device that gives `limit` of them in a row for one kind is reported
    // lost: what it shows would be stale, and a new connection shows it
    // live again only once its answers read again. Answers of other kinds,
    // and replies that carry no state, neither add to a run nor end it.
    // Never under commLock.
    void unreadableAnswer(const std::string& kind, int limit);
    // Whether the connected report still waits for an answer after the
    // opening exchange (setAnswerRequired).
    bool awaitingAnswer() const { return m_answerRequired; }
    // Called right after each report that the device is connected, on the
    // thread that made it, never under commLock: what a family tells on
    // connecting follows the connected report. Here nothing.
    virtual void connectedReported() {}
    // Hands a record to the delegate, if any. Never under commLock.
    void report(ReceiveData& data);
    // Tells on standard error that a request was refused: its line (or its
    // text) of `length` bytes is longer than the `limit` the link takes.
    // Nothing of it is sent, and the connection stays as it was.
    void reportRefusedRequest(std::size_t length, std::size_t limit) const;
    // Sends the outcome's requests through sendRequest, then reports its
    // records, each in order; empties it. Never under commLock or a lock
    // that sendRequest takes.
    void deliver(DeviceOutcome& outcome);

    // Every transport the device owns; a family with more than the one in
    // `communication` adds its own. Under commLock.
    virtual std::vector<Communication*> transports();
    // Deletes the transports once their threads have ended. Under commLock.
    virtual void releaseTransports();
    // After a send that could not complete: shuts the connection down, so
    // that nothing more is written to it. The receive thread then finds it
    // closed and reports the device lost. Under commLock.
    void closeConnection();
    // Whether closeConnection was called. Under commLock.
    bool connectionClosed() const { return m_connectionClosed; }

    // Serialises the analysis of everything the device receives with the
    // lost report; recursive.
    std::recursive_mutex& receiveLock() { return m_receiveLock; }

    IDeviceDelegate* const delegate;
    const std::uint32_t ipAddress;
    std::unique_ptr<Communication> communication;
    std::atomic<bool> connected{false};
    const std::uint32_t deviceId;
    const std::string modelName;
    const std::string checkModelName;
    std::recursive_mutex commLock;
    std::atomic<bool> terminated{false};
    std::atomic<bool> disconnectNotified{false};
    std::recursive_mutex stateLock;

private:
    enum class Phase { Opening, Connected, Lost };

    // Lets the transport go on after a delivered message.
    void resumeAfterMessage();

    ProtocolTimeouts m_timeouts;
    OneShotTimer m_initializationTimer;
    std::atomic<Phase> m_phase{Phase::Opening};
    std::atomic<bool> m_answerRequired{false};
    std::atomic<bool> m_lostToSilence{false};
    // For each kind of answer that carries the device's state, the
    // unreadable ones since its last readable one; under m_unreadableLock.
    std::map<std::string, int> m_unreadableAnswers;
    std::mutex m_unreadableLock;
    std::recursive_mutex m_receiveLock;
    // The sending side of submitRequest; stopped by terminate, while the
    // concrete device is whole.
    DeviceRequestQueue m_requests;
    // The message being analysed, NUL-terminated; kept to reuse its storage.
    std::string m_received;
    bool m_connectionClosed = false;
};

} // namespace TRLN_Communications
