#pragma once

#include "tools/devsim/CommandWords.h"
#include "tools/devsim/DazEventDialect.h"
#include "tools/devsim/DeviceResponder.h"
#include "tools/devsim/DeviceState.h"
#include "tools/devsim/PlayerCard.h"

#include <memory>
#include <string>
#include <vector>

namespace devsim {

// The card player of a simulated device: answers the player's event
// commands and follows the card notifications posted to the device.
class PlayerResponder : public DazEventDialect {
public:
    // Answers "event <address> [text]" (args after the command word) when
    // the address is the player's; false otherwise.
    bool answer(const Words& args, DeviceResponder::Response& response) override = 0;

    // Takes over a posted notification's card change ("NOTIFY event
    // <family>:Media sdcard=inserted|extracted").
    void absorb(const Words& notification) override = 0;

    // The player the card names, or null for none. A play-list player keeps
    // its slots as parameters of `state`, so that gets read them.
    static std::unique_ptr<PlayerResponder> create(const PlayerCard& card, DeviceState& state);

protected:
    // "OK event <address> <text>", the text quoted when `quoted` or when it
    // needs quotes.
    static std::string reply(const std::string& address, const std::string& text, bool quoted);
    static std::string notification(const std::string& address, const std::string& text, bool quoted);
    static std::string error(const std::string& address);
    // The card state of a media notification for `address`; empty when it is
    // none.
    static std::string mediaState(const Words& notification, const std::string& address);
    // The value of `key` among the "|"-separated items "key=value" of the
    // text (the key ends at the first "="); empty when it is not there.
    static std::string valueOf(const std::string& text, const std::string& key);
    // A whole decimal number of at most nine digits; -1 for anything else.
    static long number(const std::string& text);
};

} // namespace devsim
