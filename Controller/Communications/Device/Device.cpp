#include "Controller/Communications/Device/Device.h"

#include "Controller/Communications/Device/DeviceOutcome.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace TRLN_Communications {

Device::Device(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId, std::string modelName,
               std::string checkModelName)
    : delegate(delegate), ipAddress(ipAddress), deviceId(deviceId), modelName(std::move(modelName)),
      checkModelName(std::move(checkModelName)),
      m_requests(
          [this](int requestType, std::string address, std::string value) {
              if (!terminated)
                  sendRequest(requestType, std::move(address), std::move(value));
          },
          [this] { terminateAndNotify(); })
{
}

Device::~Device()
{
    terminate();
}

void Device::dataReceived(const char* data, std::size_t length, const std::string& sender)
{
    if (!data)
        return;
    {
        std::lock_guard<std::recursive_mutex> receiving(m_receiveLock);
        if (disconnectNotified)
            return;
        m_received.assign(data, length);
        analyseMessage(m_received.c_str(), sender);
    }
    resumeAfterMessage();
}

void Device::dataReceived(const char* data, std::size_t length)
{
    if (!data)
        return;
    {
        std::lock_guard<std::recursive_mutex> receiving(m_receiveLock);
        if (disconnectNotified)
            return;
        m_received.assign(data, length);
        analyseMessage(m_received.c_str());
    }
    resumeAfterMessage();
}

// Without commLock: messages come on the transport's own threads, and the
// transport is deleted only after terminate has joined them.
void Device::resumeAfterMessage()
{
    if (!connected)
        return;
    if (Communication* transport = communication.get())
        transport->resumeThread();
}

void Device::submitRequest(int requestType, std::string address, std::string value)
{
    if (terminated)
        return;
    if (const std::optional<std::size_t> limit = longestRequestText()) {
        const std::size_t longest = std::max(address.size(), value.size());
        if (longest > *limit) {
            reportRefusedRequest(longest, *limit);
            return;
        }
    }
    const RequestRole role = requestRole(requestType, address);
    m_requests.push(role, requestType, std::move(address), std::move(value));
}

std::optional<KeyEffect> Device::keyEffect(const std::string&) const
{
    return std::nullopt;
}

std::optional<std::size_t> Device::longestRequestText() const
{
    return std::nullopt;
}

void Device::reportRefusedRequest(std::size_t length, std::size_t limit) const
{
    // One write, so that refusals on several threads do not mix.
    std::cerr << "device " + std::to_string(deviceId) + ": a request of " + std::to_string(length)
                     + " bytes was refused and not sent: its link takes at most " + std::to_string(limit) + "\n";
}

RequestRole Device::requestRole(int requestType, const std::string& address) const
{
    return requestType == kSetRequest && keyEffect(address) == KeyEffect::Value ? RequestRole::Value
                                                                                : RequestRole::Action;
}

void Device::failedToReceive()
{
    // A transport being terminated fails its blocked receive on purpose;
    // that is not a lost device.
    if (terminated)
        return;
    if (m_phase == Phase::Connected) {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        for (Communication* transport : transports()) {
            if (transport->endedBySilence())
                m_lostToSilence = true;
        }
    }
    terminateAndNotify();
}

void Device::analyseMessage(const char*, const std::string&) {}

void Device::analyseMessage(const char*) {}

bool Device::start()
{
    {
        // The timer is armed before anything is sent, so an answer that comes
        // back at once always finds it armed and can cancel it.
        std::lock_guard<std::recursive_mutex> state(stateLock);
        if (terminated)
            return false;
        if (!m_initializationTimer.arm(m_timeouts.opening, [this] { timeoutInitialize(); }))
            return false;
    }
    // Started before the device can report itself connected, so that its
    // requests always find a thread to send them.
    if (!m_requests.start())
        return false;
    std::lock_guard<std::recursive_mutex> lock(commLock);
    if (!communication)
        return true;
    if (!communication->runThread())
        return false;
    startHandshake();
    return true;
}

void Device::timeoutInitialize()
{
    Phase opening = Phase::Opening;
    if (m_phase.compare_exchange_strong(opening, Phase::Lost))
        terminateAndNotify();
}

void Device::terminateAndNotify()
{
    // Under the receive lock: once the report is out, nothing more that this
    // connection receives is analysed.
    std::lock_guard<std::recursive_mutex> receiving(m_receiveLock);
    if (disconnectNotified.exchange(true))
        return;
    m_phase = Phase::Lost;
    {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        for (Communication* transport : transports())
            transport->stopThreads();
    }
    ReceiveData lost(ipAddress, std::string(), ReceiveData::Disconnected, deviceId, modelName);
    report(lost);
}

bool Device::markConnected()
{
    Phase opening = Phase::Opening;
    if (!m_phase.compare_exchange_strong(opening, Phase::Connected))
        return false;
    connected = true;
    m_initializationTimer.cancel();
    if (!m_answerRequired && !disconnectNotified) {
        ReceiveData connectedRecord(ipAddress, std::string(), ReceiveData::Connected, deviceId, modelName);
        report(connectedRecord);
        connectedReported();
    }
    return true;
}

void Device::answerReceived()
{
    if (m_phase != Phase::Connected || !m_answerRequired.exchange(false) || disconnectNotified)
        return;
    ReceiveData connectedRecord(ipAddress, std::string(), ReceiveData::Connected, deviceId, modelName);
    report(connectedRecord);
    connectedReported();
}

void Device::readableAnswer(const std::string& kind)
{
    {
        std::lock_guard<std::mutex> guard(m_unreadableLock);
        m_unreadableAnswers.erase(kind);
    }
    answerReceived();
}

void Device::unreadableAnswer(const std::string& kind, int limit)
{
    if (m_phase != Phase::Connected)
        return;
    bool lost = false;
    {
        std::lock_guard<std::mutex> guard(m_unreadableLock);
        lost = ++m_unreadableAnswers[kind] >= limit;
    }
    if (lost)
        terminateAndNotify();
}

void Device::report(ReceiveData& data)
{
    if (delegate)
        delegate->messageReceived(&data);
}

void Device::deliver(DeviceOutcome& outcome)
{
    for (DeviceOutcome::Request& request : outcome.requests)
        sendRequest(request.kind, std::move(request.address), std::move(request.value));
    for (const std::unique_ptr<ReceiveData>& record : outcome.records)
        report(*record);
    outcome.requests.clear();
    outcome.records.clear();
}

std::vector<Communication*> Device::transports()
{
    if (communication)
        return {communication.get()};
    return {};
}

void Device::releaseTransports()
{
    communication.reset();
}

void Device::closeConnection()
{
    m_connectionClosed = true;
    if (communication)
        communication->shutdownConnection();
}

void Device::terminate()
{
    std::lock_guard<std::recursive_mutex> state(stateLock);
    if (terminated.exchange(true))
        return;
    m_initializationTimer.cancelAndJoin();
    std::vector<Communication*> owned;
    {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        owned = transports();
    }
    // Woken and joined without commLock: a sender stalled under it fails at
    // once on the shut-down socket and lets the threads finish. Only this
    // call deletes the transports, so the pointers stay valid meanwhile.
    for (Communication* transport : owned)
        transport->shutdownAndJoin();
    // A request being sent meanwhile fails at once on the shut-down socket.
    m_requests.stop();
    {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        releaseTransports();
    }
    connected = false;
}

} // namespace TRLN_Communications
