#pragma once

#include "Controller/Communications/Device/DeviceOutcome.h"
#include "Controller/Communications/QRV/QRVParser.h"
#include "Controller/Communications/QRV/QRVTable.h"
#include "Controller/Communications/ReceiveData/ListInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/PlayInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/TransportReceiveData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TRLN_Communications {

// The card player of a QRV matrix processor as the device learns it from
// the processor's replies: the folder the list shows (the root or one of
// its subfolders) with its counts, the current song, the play mode and the
// playback state, and whether a card is in. It turns the controller's
// player requests into the event commands of QRVTable and its state into
// the player records.
//
// Not thread-safe: the device reads and writes it under one lock of its own.
class QRVPlayer
{
public:
    // What the list report shows: 0 a cleared list, 1 a header or page.
    enum ListMode : int { ListCleared = 0, ListPage = 1 };

    QRVPlayer(std::uint32_t ipAddress, std::uint32_t deviceId);

    // The requests that ask the player for its state: current song, play
    // mode, status, and the root folder for the list.
    static void requestState(DeviceOutcome& outcome);

    // The player's command for a request the plain DAZ device makes no
    // command of; a state request (a get of a player key) adds its record
    // to the outcome instead, a get of any other key makes only a command
    // the table records as a query (QRVTable::effect), and a set of a
    // table key makes the key's command with the value, as a direct play.
    // False when the request is not the player's, or its command is
    // refused: a value that would break the line, a number field that is
    // no number, or a command longer than the device takes.
    bool makeCommand(int kind, const std::string& address, const std::string& value, std::string& command,
                     DeviceOutcome& outcome) const;

    // Takes a player reply or notification: updates the state and collects
    // the records and requests it causes. False for any other line.
    bool receive(const QRVParser& parser, DeviceOutcome& outcome);

    std::unique_ptr<PlayInfoReceiveData> playInfo() const;
    std::unique_ptr<TransportReceiveData> transport() const;
    std::unique_ptr<ListInfoReceiveData> list(ListMode mode, std::int64_t startRow,
                                              std::vector<ListInfoItem> rows) const;

private:
    struct NameList {
        std::int64_t start = 0;
        std::vector<std::string> names;
    };

    bool fillCommand(const std::string& key, const QRVTable::Arguments& arguments, std::string& command) const;
    bool listPageArguments(const std::string& value, std::string& key, QRVTable::Arguments& arguments) const;
    bool playRowArguments(const std::string& value, QRVTable::Arguments& arguments) const;
    bool repeatArgument(QRVTable::Arguments& arguments) const;
    bool shuffleArgument(QRVTable::Arguments& arguments) const;

    void receiveFolder(std::string_view text, DeviceOutcome& outcome);
    void receiveNames(std::string_view text, bool files, DeviceOutcome& outcome);
    void receiveCurrentSong(std::string_view text, DeviceOutcome& outcome);
    void receivePlayMode(std::string_view text, DeviceOutcome& outcome);
    void receiveStatus(std::string_view text, const char* key, DeviceOutcome& outcome);
    void receiveCard(std::string_view text, DeviceOutcome& outcome);
    static std::optional<NameList> parseNameList(std::string_view text, std::string_view indexKey,
                                                 std::string_view nameKey);

    const std::uint32_t m_ipAddress;
    const std::uint32_t m_deviceId;

    bool m_cardInserted = true;
    int m_listFolderIndex = -1;     // -1 the root, else a subfolder of the root
    int m_listSubfolderCount = 0;   // subfolders of the root
    int m_listFileCount = 0;        // files of the list folder
    std::string m_listFolderName;
    int m_playMode = 0;             // 0 one, 1 repeat one, 2 all, 3 repeat all
    int m_shuffleMode = 0;          // 1 while shuffling
    int m_transportState = 0;       // 1 stopped, 2 playing, 3 paused, 0 not yet known
    std::string m_songFolderName;
    int m_songFolderIndex = -1;     // -1 the root
    std::string m_songFileName;
};

} // namespace TRLN_Communications
