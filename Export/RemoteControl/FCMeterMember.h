#pragma once

#include <cstdint>
#include <string>

namespace QZTExport {

// One level meter of a free-configuration list, with its channel count.
class FCMeterMember
{
public:
    FCMeterMember(std::int32_t index, std::string name, std::int32_t channel)
        : index(index), name(std::move(name)), channel(channel)
    {
    }
    virtual ~FCMeterMember() = default;

    std::int32_t index;
    std::string name;
    std::int32_t channel;
};

} // namespace QZTExport
