#pragma once

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// The record a device hands up for every event. The producer allocates it,
// passes the pointer to its delegate and deletes it when the call returns;
// receivers copy whatever they keep. A record never changes after it is built.
class ReceiveData
{
public:
    // The event kinds; receivers switch on `kind` and read the fields that
    // the kind defines. The numbers are shared with the controller core.
    enum Kind : std::int32_t {
        Connected = 0,       // ipAddress, deviceId, modelName
        Disconnected = 1,    // ipAddress, deviceId, modelName
        ValueStream = 2,     // address, value: setn reports and meter levels
        GetNReply = 3,       // address, value
        GetTReply = 4,       // address, text
        SetGetReply = 5,     // address, value, text
        PresetReport = 6,    // address, text
        SceneReport = 7,     // address, text
        StatusEmergency = 8, // deviceId
        StatusNormal = 9,    // deviceId
        SjInputList = 10,    // SjInputReceiveData
        PlayInfo = 11,       // PlayInfoReceiveData
        AlbumArt = 12,       // AlbumArtReceiveData
        TransportState = 13, // TransportReceiveData
        ListInfo = 14,       // ListInfoReceiveData
        ZKContactList = 15,  // ZKListReceiveData
        ZKRecentList = 16,   // ZKListReceiveData
        ValueUnavailable = 17 // address: the device has no value for it (a part the unit lacks)
    };

    ReceiveData(std::uint32_t ipAddress, std::string address, std::int32_t kind,
                std::uint32_t deviceId, std::string modelName);
    ReceiveData(const ReceiveData&) = default;
    ReceiveData& operator=(const ReceiveData&) = delete;
    virtual ~ReceiveData();

    // IPv4 address in host byte order (first octet most significant).
    const std::uint32_t ipAddress;
    // Parameter address or report key; empty when connecting or disconnecting.
    const std::string address;
    const std::int32_t kind;
    const std::uint32_t deviceId;
    // Model name when connecting or disconnecting; empty otherwise.
    const std::string modelName;
};

} // namespace TRLN_Communications
