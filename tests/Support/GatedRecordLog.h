#pragma once

#include "tests/Support/ReceiverRecordLog.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

// A record log that holds the device's receive thread at the first record
// whose address begins with the gate's text, until the test opens the gate.
// Whatever the peer sends meanwhile waits in the socket, and the device
// then reads it in one go: a burst of lines whose size the test chose,
// whatever the scheduler does. The hold ends by itself after the log's
// patience, only so that a failing test cannot hang.
class GatedRecordLog : public ReceiverRecordLog
{
public:
    explicit GatedRecordLog(std::string gate)
        : m_gate(std::move(gate))
    {
    }

    ~GatedRecordLog() override { open(); }

    void messageReceived(ReceiveData* data) override
    {
        if (data->address.compare(0, m_gate.size(), m_gate) == 0) {
            std::unique_lock<std::mutex> lock(m_gateMutex);
            m_held = true;
            m_gateChanged.notify_all();
            m_gateChanged.wait_for(lock, kPatience, [this] { return m_open; });
        }
        ReceiverRecordLog::messageReceived(data);
    }

    // Waits until the receive thread is held at the gate.
    bool waitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(m_gateMutex);
        return m_gateChanged.wait_for(lock, kPatience, [this] { return m_held; });
    }

    void open()
    {
        std::lock_guard<std::mutex> lock(m_gateMutex);
        m_open = true;
        m_gateChanged.notify_all();
    }

private:
    const std::string m_gate;
    std::mutex m_gateMutex;
    std::condition_variable m_gateChanged;
    bool m_held = false;
    bool m_open = false;
};
