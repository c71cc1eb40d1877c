#pragma once

#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <memory>
#include <string>
#include <vector>

namespace TRLN_Communications {

// What a device decided while it held one of its own locks: the requests it
// sends to itself and the records it hands up. Both leave only once the
// lock is released (Device::deliver), the requests first, each list in its
// order, so that no send and no delegate call happens under the lock.
struct DeviceOutcome {
    struct Request {
        int kind;
        std::string address;
        std::string value;
    };

    void send(int kind, std::string address = std::string(), std::string value = std::string())
    {
        requests.push_back(Request{kind, std::move(address), std::move(value)});
    }
    void report(std::unique_ptr<ReceiveData> record) { records.push_back(std::move(record)); }

    std::vector<Request> requests;
    std::vector<std::unique_ptr<ReceiveData>> records;
};

} // namespace TRLN_Communications
