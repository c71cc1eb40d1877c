/*
 * Builds the sample card with edge cases for clients: names holding "=", an empty folder and empty
 * slots.
 */
#include "tools/devsim/PlayerCard.h"

namespace devsim {

namespace {

std::string twoDigits(std::size_t number)
{
    return (number < 10 ? "0" : "") + std::to_string(number);
}

} // namespace

PlayerCard PlayerCard::sample(Player player)
{
    PlayerCard card;
    card.player = player;
    card.folders = {
        {"Jazz", {"Blue=Green.wav", "Night.wav"}},
        {"Live=2023", {"Set=1.wav", "Set=2.wav", "Encore.wav", "Crowd.wav", "Outro.wav"}},
        {"Talk", {}},
    };
    // Counts from 1, so the names run one ahead of the indexes: index 3 holds "Mix=04.wav".
    for (std::size_t i = 1; i <= 20; ++i)
        card.rootFiles.push_back(i % 4 == 0 ? "Mix=" + twoDigits(i) + ".wav" : "Track " + twoDigits(i) + ".wav");
    card.playList = {
        {1, "Intro.wav"}, {0, ""}, {1, "Main=Theme.wav"}, {1, "Break.wav"}, {2, ""}, {2, "Live=2023"},
    };
    return card;
}

} // namespace devsim
