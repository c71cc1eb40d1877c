#pragma once

#include "tools/devsim/PlayerResponder.h"

#include <string>

namespace devsim {

// The card player of a simulated mixing engine: a play list of 100 slots
// kept as the parameters "PROC:Setup/0/SDPlay/Type <slot> 0" and ".../Path
// <slot> 0" (so gets read them and set notifications change them), a
// current slot and a playback status. Event texts are single "key=value"
// items or plain messages.
class ZgnPlayerResponder : public PlayerResponder {
public:
    ZgnPlayerResponder(const PlayerCard& card, DeviceState& state);

    bool answer(const Words& args, DeviceResponder::Response& response) override;
    void absorb(const Words& notification) override;

private:
    void setCurrentSong(const std::string& address, const std::string& text, DeviceResponder::Response& response);
    void transport(const std::string& address, const std::string& text, DeviceResponder::Response& response);
    // The status or current-song answer.
    std::string stateText(const std::string& address) const;

    bool isValid(long slot) const;

    DeviceState& state_;
    bool inserted_;
    long currentSlot_ = -1;
    std::string status_ = "stop";
};

} // namespace devsim
