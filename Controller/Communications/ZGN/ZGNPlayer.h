#pragma once

#include "Controller/Communications/Device/DeviceOutcome.h"
#include "Controller/Communications/ReceiveData/ListInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/PlayInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/TransportReceiveData.h"
#include "Controller/Communications/ZGN/ZGNParser.h"
#include "Controller/Communications/ZGN/ZGNSongEntry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace TRLN_Communications {

// The card player of a ZGN mixing engine as the device learns it from the
// engine's replies: a play list of 100 slots read with parameter gets, the
// current slot, the playback status and whether a card is in. It turns the
// controller's transport and list requests into event commands and its
// state into the player records.
//
// Not thread-safe: the device reads and writes it under one lock of its own.
class ZGNPlayer
{
public:
    static constexpr int kSlotCount = 100;
    // The play-list parameters; "%x" stands for the slot number.
    static constexpr const char* typeParameter = "PROC:Setup/0/SDPlay/Type %x 0";
    static constexpr const char* pathParameter = "PROC:Setup/0/SDPlay/Path %x 0";

    // What the player's records carry of the device.
    struct Identity {
        std::uint32_t ipAddress = 0;
        std::uint32_t deviceId = 0;
        std::string modelName;
    };

    explicit ZGNPlayer(Identity identity);

    // The gett line of every slot (kind 11) of a play-list parameter, in
    // one text; false for any other address.
    static bool playListReads(const std::string& address, std::string& command);
    // The event line of an event request (kind 65): the address, then the
    // value when there is one; false for an empty address or one that is
    // not a single plain word, or a text that would break the line.
    static bool eventCommand(const std::string& address, const std::string& value, std::string& command);
    // The requests that read the player whole: the play list, the status
    // and the current song.
    static void readAll(DeviceOutcome& outcome);

    // Transport, previous, next (kinds 13 to 17) and play-row (kind 22)
    // commands; false when the request makes none.
    bool command(int kind, const std::string& address, const std::string& value, std::string& command) const;

    // Takes a player reply or notification: updates the state and collects
    // the records and requests it causes. False for any other line. A
    // play-list line sets passOn: the plain DAZ handling sees it too.
    //
    // A play-list line changes its slot only; the list and the play
    // information it makes due are collected by reportChangedList, so that
    // a run of such lines costs one list, not one per line.
    bool receive(const ZGNParser& parser, DeviceOutcome& outcome, bool& passOn);
    // The list (with the list status of the last play-list line that made
    // it due) and the play information, when a play-list line has made them
    // due since the last call; nothing otherwise.
    void reportChangedList(DeviceOutcome& outcome);

    // The record a get of a state key asks for; null for another address.
    std::unique_ptr<ReceiveData> stateRecord(std::string_view key) const;

    std::unique_ptr<PlayInfoReceiveData> playInfo() const;
    std::unique_ptr<ListInfoReceiveData> list(std::int32_t status) const;
    std::unique_ptr<TransportReceiveData> transport() const;
    // The text shown for a slot: "---" without an entry, "No Assign" for an
    // empty one, else the slot number plus 1 in three digits and the path.
    std::string songText(int slot) const;

private:
    bool isValid(int slot) const;
    // True when the card, the current slot and the address allow a
    // transport command.
    bool canCommand(const std::string& address) const;
    std::string operationCommand(const char* operation) const;
    bool stepCommand(int step, std::string& command) const;

    bool receiveStatus(std::string_view text, DeviceOutcome& outcome);
    bool receiveCurrentSong(std::string_view text, DeviceOutcome& outcome);
    bool receiveTransport(std::string_view text, DeviceOutcome& outcome);
    void receiveCard(std::string_view text, DeviceOutcome& outcome);
    void receiveSynchronisation(std::string_view text, DeviceOutcome& outcome);
    bool receiveSlot(const ZGNParser& parser, DeviceOutcome& outcome);
    // "sdcard is not inserted" and "song is not set up": true when the text
    // was one of them.
    bool receiveCommonText(std::string_view text);

    Identity m_identity;
    std::map<int, ZGNSongEntry> m_playList;
    int m_playbackStatus = 0; // 0 stopped, 1 paused, 2 playing
    int m_currentSlot = -1;
    bool m_cardInserted = true;
    // The list status of the list a play-list line has made due; none when
    // no list is due.
    std::optional<std::int32_t> m_dueListStatus;
};

} // namespace TRLN_Communications
