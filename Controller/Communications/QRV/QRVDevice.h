#pragma once

#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/QRV/QRVPlayer.h"

#include <mutex>
#include <string>

namespace TRLN_Communications {

// A matrix processor of the QRV family: a DAZ device with a card player
// that plays files from a card holding a root folder and one level of
// subfolders. Its opening exchange never asks for text scene recall.
//
// The player mirror is read and written under one lock of its own; records
// and own requests are collected under it and leave after it is released.
// A state request (a get of a player key) is answered under the receive
// lock, so its record never overtakes one the receive thread delivers.
class QRVDevice : public DAZDevice
{
public:
    using DAZDevice::DAZDevice;
    // Stops the transport while the whole device still exists.
    ~QRVDevice() override;

    void analyseMessage(const char* line) override;
    using Device::analyseMessage;
    void startHandshake() override;
    bool makeCommand(int requestType, const std::string& address, const std::string& value,
                     std::string& command) override;
    // A key of the player's table does what the table says (QRVTable);
    // any other key follows the DAZ rule, the player's state keys among
    // them (queries, by their key prefix).
    std::optional<KeyEffect> keyEffect(const std::string& address) const override;
    bool receiveValue(const DAZParser& parser) override;

protected:
    // Asks the player for its state before the device is reported connected.
    void openingExchangeComplete() override;

private:
    std::mutex m_playerLock;
    QRVPlayer m_player{ipAddress, deviceId};
};

} // namespace TRLN_Communications
