/*
 * Copies what a device reports into a list guarded by a mutex and wakes the waiting threads, so a
 * test can follow reports that arrive on another thread. Both waitFor forms run their test over
 * the list at once and again after a new record, so records that came before the wait count too.
 * Nothing empties the list: counts and waits cover the object's whole life.
 */
#pragma once

#include "Controller/Communications/Device/IDeviceDelegate.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Keeps every record a device reports, for the test thread to read or wait on.
class RecordingDeviceDelegate : public TRLN_Communications::IDeviceDelegate
{
public:
    struct Record
    {
        std::int32_t kind;
        std::string address;
        std::int32_t value;
        std::string text;
        bool flag;
    };

    void messageReceived(TRLN_Communications::ReceiveData* data) override
    {
        // Data of another type than NormalReceiveData keeps these defaults: value 0, empty text,
        // flag false.
        Record record{data->kind, data->address, 0, std::string(), false};
        if (const auto* normal = dynamic_cast<const TRLN_Communications::NormalReceiveData*>(data)) {
            record.value = normal->value;
            record.text = normal->text;
            record.flag = normal->flag;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back(record);
        m_changed.notify_all();
    }

    // The first record that satisfies the test, waiting up to `timeout`.
    bool waitFor(const std::function<bool(const Record&)>& test, std::chrono::milliseconds timeout,
                 Record* found = nullptr)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The test runs with the mutex held, so it must not call count(), records() or another
        // method here that locks. On a timeout the result is false and `found` stays untouched.
        return m_changed.wait_for(lock, timeout, [&] {
            for (const Record& record : m_records) {
                if (test(record)) {
                    if (found)
                        *found = record;
                    return true;
                }
            }
            return false;
        });
    }
    // Waits up to `timeout` until the records so far satisfy the test.
    bool waitFor(const std::function<bool(const std::vector<Record>&)>& test, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return test(m_records); });
    }
    bool waitForKind(std::int32_t kind, std::chrono::milliseconds timeout)
    {
        // The lambda's parameter type picks the overload that looks at single records.
        return waitFor([kind](const Record& r) { return r.kind == kind; }, timeout);
    }

    int count(std::int32_t kind)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const Record& record : m_records)
            n += record.kind == kind;
        return n;
    }
    std::vector<Record> records()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records;
    }
    std::vector<Record> ofKind(std::int32_t kind)
    {
        std::vector<Record> found;
        // records() hands back a copy, so this loop runs without the lock and misses records that
        // arrive meanwhile.
        for (const Record& record : records()) {
            if (record.kind == kind)
                found.push_back(record);
        }
        return found;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Record> m_records;
};
