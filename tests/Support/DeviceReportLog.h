#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

// The devices a discovery transport reported, kept for the test thread. The
// recording discovery delegates add to it from the receive thread.
class DeviceReportLog
{
public:
    struct Report
    {
        std::uint32_t deviceId;
        std::uint32_t ipAddress;
        std::string modelName;

        bool operator==(const Report& other) const
        {
            return deviceId == other.deviceId && ipAddress == other.ipAddress && modelName == other.modelName;
        }

        friend std::ostream& operator<<(std::ostream& out, const Report& report)
        {
            return out << "{id 0x" << std::hex << report.deviceId << ", ip 0x" << report.ipAddress << std::dec
                       << ", \"" << report.modelName << "\"}";
        }
    };

    // Only a safety net against hanging; nothing asserts how long anything took.
    static constexpr std::chrono::milliseconds kPatience{10000};

    void add(const Report& report)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reports_.push_back(report);
        changed_.notify_all();
    }

    std::vector<Report> reports() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return reports_;
    }

    // Waits until the reports so far satisfy `wanted` (bounded wait).
    bool waitFor(const std::function<bool(const std::vector<Report>&)>& wanted) const
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return wanted(reports_); });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Report> reports_;
};
