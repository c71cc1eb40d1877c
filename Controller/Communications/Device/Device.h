#pragma once

#include "Controller/Communications/Transport/Communication.h"
#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "Controller/Communications/Device/IDeviceDelegate.h"
#include "Controller/Communications/Transport/OneShotTimer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace TRLN_Communications {

class ReceiveData;

// The connection to one networked device: owns the device's transport, runs
// the opening exchange under a 4-second time-out and reports every event to
// its delegate as a receive record. Each device family supplies the
// transport, the opening exchange, the request encoding and the message
// analysis.
//
// Locks: stateLock (timer, terminated) is always taken before commLock
// (transport, sends). The connected report never waits for either, so a
// device that completes its exchange at any moment is reported connected.
class Device : public ICommunicationDelegate
{
public:
    static constexpr std::chrono::milliseconds initializationTimeout{4000};

    Device(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId, std::string modelName,
           std::string checkModelName);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device() override;

    void dataReceived(const char* data, std::size_t length, const std::string& sender) override;
    void dataReceived(const char* data, std::size_t length) override;
    void failedToReceive() override;

    // Creates and connects the transport; false when that fails (the owner
    // then terminates and deletes the device).
    virtual bool initialize() = 0;
    // Arms the initialisation timer, starts the transport's threads and the
    // opening exchange. Nothing after terminate().
    virtual void start();
    // Encodes and sends one request (type, address, value).
    virtual void sendRequest(int requestType, std::string address, std::string value) = 0;
    virtual bool hasModelOption() const { return false; }
    virtual void analyseMessage(const char* buffer, const std::string& sender);
    virtual void analyseMessage(const char* line);
    virtual void startHandshake() = 0;

    // Stops everything once: timer, transport threads and socket. Idempotent.
    void terminate();
    // Tells the transport's threads to stop and reports the device lost.
    void terminateAndNotify();
    // The initialisation timer expired: a device still opening is lost.
    void timeoutInitialize();

    bool isConnected() const { return connected; }
    bool isTerminated() const { return terminated; }
    std::uint32_t getDeviceId() const { return deviceId; }
    std::uint32_t getIpAddress() const { return ipAddress; }
    const std::string& getModelName() const { return modelName; }
    const std::string& getCheckModelName() const { return checkModelName; }

protected:
    // Marks the opening exchange complete: reports the device connected once,
    // unless it was already reported lost. False when it was not opening.
    bool markConnected();
    // Hands a record to the delegate, if any.
    void report(ReceiveData& data);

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

    OneShotTimer m_initializationTimer;
    std::atomic<Phase> m_phase{Phase::Opening};
};

} // namespace TRLN_Communications
