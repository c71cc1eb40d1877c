#pragma once

#include <string>
#include <vector>

namespace devsim {

// The memory card of a simulated card player and the player that reads it:
// a matrix processor's player (a root folder with one level of subfolders,
// browsed in pages) or a mixing engine's (a play list of up to 100 slots).
struct PlayerCard {
    enum class Player { None, Qrv, Zgn };

    struct Folder {
        std::string name;
        std::vector<std::string> files;
    };

    // One slot of a play list: 0 nothing, 1 a file, 2 a folder.
    struct Slot {
        int type = 0;
        std::string path;
    };

    static constexpr int kPlayListSlots = 100;

    Player player = Player::None;
    bool inserted = true;
    std::vector<Folder> folders;         // subfolders of the root
    std::vector<std::string> rootFiles;  // files of the root
    std::vector<Slot> playList;          // slot 0 first; missing slots are empty

    // A card for the player: three subfolders and twenty files at the root,
    // some of whose names hold "=", and a play list with gaps.
    static PlayerCard sample(Player player);
};

} // namespace devsim
