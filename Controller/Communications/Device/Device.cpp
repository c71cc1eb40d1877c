#include "Controller/Communications/Device/Device.h"

#include "Controller/Communications/ReceiveData/ReceiveData.h"

namespace TRLN_Communications {

Device::Device(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId, std::string modelName,
               std::string checkModelName)
    : delegate(delegate), ipAddress(ipAddress), deviceId(deviceId), modelName(std::move(modelName)),
      checkModelName(std::move(checkModelName))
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
    const std::string buffer(data, length);
    analyseMessage(buffer.c_str(), sender);
    if (connected) {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        if (communication)
            communication->resumeThread();
    }
}

void Device::dataReceived(const char* data, std::size_t length)
{
    if (!data)
        return;
    const std::string line(data, length);
    analyseMessage(line.c_str());
    if (connected) {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        if (communication)
            communication->resumeThread();
    }
}

void Device::failedToReceive()
{
    // A transport being terminated fails its blocked receive on purpose;
    // that is not a lost device.
    if (!terminated)
        terminateAndNotify();
}

void Device::analyseMessage(const char*, const std::string&) {}

void Device::analyseMessage(const char*) {}

void Device::start()
{
    {
        // The timer is armed before anything is sent, so an answer that comes
        // back at once always finds it armed and can cancel it.
        std::lock_guard<std::recursive_mutex> state(stateLock);
        if (terminated)
            return;
        m_initializationTimer.arm(initializationTimeout, [this] { timeoutInitialize(); });
    }
    std::lock_guard<std::recursive_mutex> lock(commLock);
    if (communication) {
        communication->runThread();
        startHandshake();
    }
}

void Device::timeoutInitialize()
{
    Phase opening = Phase::Opening;
    if (m_phase.compare_exchange_strong(opening, Phase::Lost))
        terminateAndNotify();
}

void Device::terminateAndNotify()
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    disconnectNotified = true;
    m_phase = Phase::Lost;
    if (communication)
        communication->stopThreads();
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
    if (!disconnectNotified) {
        ReceiveData connectedRecord(ipAddress, std::string(), ReceiveData::Connected, deviceId, modelName);
        report(connectedRecord);
    }
    return true;
}

void Device::report(ReceiveData& data)
{
    if (delegate)
        delegate->messageReceived(&data);
}

void Device::terminate()
{
    std::lock_guard<std::recursive_mutex> state(stateLock);
    if (terminated.exchange(true))
        return;
    m_initializationTimer.cancelAndJoin();
    if (communication)
        communication->terminate();
    {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        communication.reset();
    }
    connected = false;
}

} // namespace TRLN_Communications
