#pragma once

#include <string>

namespace TRLN_Communications {

// One slot of a mixing engine's play list: what the slot holds (0 nothing;
// 2 a folder; other types are the engine's own) and its path on the card.
struct ZGNSongEntry {
    int type = 0;
    std::string path;
};

} // namespace TRLN_Communications
