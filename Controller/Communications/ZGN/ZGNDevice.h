#pragma once

#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/ZGN/ZGNPlayer.h"

#include <mutex>
#include <optional>
#include <string>

namespace TRLN_Communications {

// A digital mixing engine of the ZGN family: a DAZ device with a card player
// that plays a list of 100 slots, and a two-level scene memory (a parameter
// set, then a scene within it).
//
// The player state is read and written under one lock of its own; records
// and own requests are collected under it and leave after it is released.
// A play-list line reports the list at once only when it is the last line
// the transport holds; in a run of them the list goes out once, after the
// last, so that a storm of slot notifications costs one list per run
// instead of one per line.
// A state request (a get of a player key) is answered under the receive
// lock, so its record never overtakes one the receive thread delivers.
class ZGNDevice : public DAZDevice
{
public:
    ZGNDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId, std::string modelName,
              std::string checkModelName, bool recalltFlag);
    // Stops the transport while the whole device still exists.
    ~ZGNDevice() override;

    void analyseMessage(const char* line) override;
    using Device::analyseMessage;
    bool makeCommand(int requestType, const std::string& address, const std::string& value,
                     std::string& command) override;
    bool receiveValue(const DAZParser& parser) override;

    // The play list is flat and reported whole, so of the list requests a
    // track list sends the engine acts only on playing an entry: opening a
    // folder, going to the top, the further entry requests and page
    // requests build no command.
    static bool actsOnListRequest(int requestType);

protected:
    // Switches on direct notifications and reads the whole player.
    void openingExchangeComplete() override;
    // Reports the list that play-list lines have made due.
    void linesCaughtUp() override;

private:
    // The scene lines: none when the line is not one.
    std::optional<bool> receiveScene(const DAZParser& parser);
    void reportScene(const std::string& area, std::int32_t number);
    void reportState(const std::string& key);

    std::mutex m_playerLock;
    ZGNPlayer m_player;
};

} // namespace TRLN_Communications
