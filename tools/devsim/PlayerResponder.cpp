/*
 * Picks the player that a card names and gives the concrete players their shared tools: building
 * event lines and taking apart "key=value" texts. Lookups report failure by value, an empty string
 * or -1, so callers must test the result.
 */
#include "tools/devsim/PlayerResponder.h"

#include "tools/devsim/QrvPlayerResponder.h"
#include "tools/devsim/ZgnPlayerResponder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace devsim {

// The play-list player alone is given the device state; the other works from the card it is
// handed.
std::unique_ptr<PlayerResponder> PlayerResponder::create(const PlayerCard& card, DeviceState& state)
{
    switch (card.player) {
    case PlayerCard::Player::Qrv:
        return std::make_unique<QrvPlayerResponder>(card);
    case PlayerCard::Player::Zgn:
        return std::make_unique<ZgnPlayerResponder>(card, state);
    case PlayerCard::Player::None:
        break;
    }
    return nullptr;
}

std::string PlayerResponder::reply(const std::string& address, const std::string& text, bool quoted)
{
    return "OK event " + address + " " + (quoted ? CommandWords::quote(text) : CommandWords::format({text, false}));
}

std::string PlayerResponder::notification(const std::string& address, const std::string& text, bool quoted)
{
    // Replaces the leading "OK" of a reply, so both lines share one quoting rule: "OK event A x"
    // becomes "NOTIFY event A x".
    return "NOTIFY" + reply(address, text, quoted).substr(2);
}

std::string PlayerResponder::error(const std::string& address)
{
    return "ERROR event " + address + " InvalidArgument";
}

std::string PlayerResponder::mediaState(const Words& notification, const std::string& address)
{
    if (notification.size() < 4 || notification[0].text != "NOTIFY" || notification[1].text != "event"
        || notification[2].text != address)
        return std::string();
    return valueOf(notification[3].text, "sdcard");
}

std::string PlayerResponder::valueOf(const std::string& text, const std::string& key)
{
    std::size_t start = 0;
    // Start may equal the size, which covers an empty text and a trailing "|"; after the last item
    // it is size + 1 and the loop ends.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('|', start), text.size());
        const std::string item = text.substr(start, end - start);
        const std::size_t equals = item.find('=');
        // Splitting at the first "=" keeps later ones in the value: "filename=Set=1.wav" yields
        // "Set=1.wav".
        if (equals != std::string::npos && item.compare(0, equals, key) == 0 && equals == key.size())
            return item.substr(equals + 1);
        start = end + 1;
    }
    return std::string();
}

long PlayerResponder::number(const std::string& text)
{
    // Nine digits, at most 999999999, fit even a 32-bit long, so the conversion can't overflow.
    constexpr std::size_t kMaxDigits = 9;
    if (text.empty() || text.size() > kMaxDigits
        || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return -1;
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace devsim
