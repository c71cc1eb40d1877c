#pragma once

#include <cstddef>
#include <string_view>

namespace TRLN_Communications {

// What the card players of the DAZ families share: the request kinds the
// controller sends them, the key addresses of the records they report (the
// widgets ask for each record with a get of its address) and the longest
// command line they send.
struct CardPlayer {
    enum Request : int {
        Set = 0, // a parameter's value, or a player key's own command
        Get = 1, // a widget's state request, or a parameter get
        ListPage = 11,
        DirectPlay = 12,
        Play = 13,
        Pause = 14,
        Stop = 15,
        Previous = 16,
        Next = 17,
        ListTop = 20,
        ListOpen = 21,
        ListPlay = 22,
        Repeat = 28,
        Shuffle = 29,
        EventLine = 65,
    };

    static constexpr const char* playInfoKey = "@SCPQRVSDGetPlayInfo:";
    static constexpr const char* listInfoKey = "@SCPQRVSDGetListInfo:";
    static constexpr const char* transportStateKey = "@SCPQRVSDGetTransport:";
    // The address of the transport requests.
    static constexpr const char* transportKey = "@SCPQRVSDTransport:";

    // A player command that would not fit the device's 1024-byte command
    // buffer is refused.
    static constexpr std::size_t kMaxCommandLength = 1023;

    // Whether a get of the address is answered from the player's own state.
    static bool isStateRequest(std::string_view address)
    {
        return address == playInfoKey || address == listInfoKey || address == transportStateKey;
    }
};

} // namespace TRLN_Communications
