/*
 * Describes one moment of a player's state as a mode, a status and display texts, all fixed at
 * construction, so a changed state needs a new record.
 */
#pragma once

#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// What a media player is playing (kind 11). The model name is empty.
class PlayInfoReceiveData : public ReceiveData
{
public:
    PlayInfoReceiveData(std::uint32_t ipAddress, std::string address, std::int32_t kind,
                        std::uint32_t deviceId, std::int32_t playInfoTemplate, bool repeat,
                        bool shuffle, std::int32_t playbackStatus, std::string repeatText,
                        std::string shuffleText, std::string sourceText, std::string extraText,
                        std::string titleText, std::string subtitleText, std::string timeText);
    // Overrides the virtual base destructor, so deleting the record through a ReceiveData pointer
    // also frees its texts.
    ~PlayInfoReceiveData() override;

    const std::int32_t playInfoTemplate; // presentation the widget uses
    // Repeat and shuffle come both as a flag and as a text; the record does not check that they
    // agree.
    const bool repeat;
    const bool shuffle;
    const std::int32_t playbackStatus; // 0 stopped, 1 paused, 2 playing
    const std::string repeatText;
    const std::string shuffleText;
    const std::string sourceText;
    const std::string extraText;
    const std::string titleText;
    const std::string subtitleText;
    const std::string timeText;
};

} // namespace TRLN_Communications
