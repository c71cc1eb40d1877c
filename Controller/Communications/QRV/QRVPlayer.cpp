/*
 * Keeps a mirror of the card player's state and translates in both directions. makeCommand turns a
 * request into a table key with arguments, which fillCommand escapes and formats, or answers a
 * state request from the mirror. receive sorts a parsed line to one of the receive methods, which
 * update the mirror and report records built by playInfo, transport and list. Sending a command
 * never changes the mirror; only received lines do. The paging and row methods depend on the
 * folder counts, so a folder reply has to come before list requests can address the right rows.
 */
#include "Controller/Communications/QRV/QRVPlayer.h"

#include "Controller/Communications/DAZ/CardPlayer.h"
#include "Controller/Communications/DAZ/DAZText.h"
#include "Controller/Communications/DAZ/PlayerEventText.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"

#include <algorithm>
#include <array>
#include <limits>

namespace TRLN_Communications {
namespace {

// These keys are looked up in QRVTable for their command format; makeCommand puts one in place of
// the request's own address.
const char* const setCurrentDirKey = "@SCPQRVSDPlayerSetCurrentDir:";
const char* const dirListKey = "@SCPQRVSDListInfoDir:";
const char* const fileListKey = "@SCPQRVSDListInfoFile:";
const char* const dirFileListKey = "@SCPQRVSDListInfoDirFile:";
const char* const playNewSongKey = "@SCPQRVSDPlayNewSong:";
const char* const playModeKey = "@SCPQRVSDPlayMode:";
// Compared with the whole text of a current song reply; any other text is read as key and value
// pairs.
const char* const noCardText = "sdcard is not inserted";
const char* const rootPath = "0";

// A page of the list is eight rows.
constexpr std::int64_t kPageRows = 8;

// The position of a text is the value of m_playMode: receivePlayMode stores it, and repeatArgument
// and shuffleArgument index with it. A new order here changes the meaning of all three.
const std::array<const char*, 4> playModeTexts = {"one", "repeat one", "all", "repeat all"};
// Indexed by the distance of the request kind from CardPlayer::Play, so the order must match the
// kinds and those must be consecutive.
const std::array<const char*, 5> transportOperations = {"play", "pause", "stop", "prev", "next"};

// Row numbers are computed in 64 bits and saturate here instead of wrapping when they go into a
// record.
std::int32_t clampToInt(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A count from the device: not a number, or below 0, counts as 0.
int countOf(std::string_view text)
{
    return std::max(0, PlayerEventText::leadingInteger(text).value_or(0));
}

// The folder of a path "0" (the root, -1) or "0/<index>"; none for any other
// form, which leaves the folder as it was.
std::optional<int> folderOf(std::string_view path)
{
    const std::vector<std::string_view> pieces = PlayerEventText::pieces(path, '/');
    if (pieces.size() == 1)
        return -1;
    if (pieces.size() != 2)
        return std::nullopt;
    // "0/3" gives 3. A negative index is refused because -1 already stands for the root.
    const std::optional<std::int32_t> index = PlayerEventText::leadingInteger(pieces[1]);
    if (!index || *index < 0)
        return std::nullopt;
    return *index;
}

// The text as it goes between the double quotes of a player command.
std::string insideQuotes(const std::string& text)
{
    // The format supplies the enclosing quotes, so only the escaped text between them is kept.
    const std::string quoted = DAZText::quoted(text);
    return quoted.substr(1, quoted.size() - 2);
}

std::string_view eventText(const QRVParser& parser)
{
    // A missing value reads as empty text, which spares the receive methods a null check.
    return parser.event.value ? std::string_view(parser.event.value.get()) : std::string_view();
}

} // namespace

QRVPlayer::QRVPlayer(std::uint32_t ipAddress, std::uint32_t deviceId)
    : m_ipAddress(ipAddress), m_deviceId(deviceId)
{
}

void QRVPlayer::requestState(DeviceOutcome& outcome)
{
    outcome.send(CardPlayer::Get, "@SCPQRVSDGetCurrentSong:");
    outcome.send(CardPlayer::Get, "@SCPQRVSDGetPlayMode:");
    outcome.send(CardPlayer::Get, "@SCPQRVSDGetStatus:");
    // The reply to this folder change arrives in receiveFolder, which clears the shown list and
    // reports the root's header.
    outcome.send(CardPlayer::ListTop);
}

// State gets return true with the command untouched, as their record is already in the outcome.
// The other kinds choose a key and arguments and meet in fillCommand at the end.
bool QRVPlayer::makeCommand(int kind, const std::string& address, const std::string& value, std::string& command,
                            DeviceOutcome& outcome) const
{
    std::string key = address;
    QRVTable::Arguments arguments;
    switch (kind) {
    case CardPlayer::Get:
        if (address == CardPlayer::listInfoKey) {
            outcome.report(list(ListPage, 0, {}));
            return true;
        }
        if (address == CardPlayer::transportStateKey) {
            outcome.report(transport());
            return true;
        }
        if (address == CardPlayer::playInfoKey) {
            outcome.report(playInfo());
            return true;
        }
        // A get only asks: of the table's commands it sends only those the
        // table records as queries; a get of a key that would play, pause,
        // move the list or set the play mode sends nothing.
        if (QRVTable::effect(address) != KeyEffect::Query)
            return false;
        break;
    case CardPlayer::ListPage:
        // Fills in the key as well, since the rows wanted decide which of three list commands is
        // sent.
        if (!listPageArguments(value, key, arguments))
            return false;
        break;
    case CardPlayer::Set:
        // A set of a player key sends the key's own command with the value,
        // as a direct play of it does: a command that asks asks, one that
        // acts acts once per set. A key of no command sends nothing.
    case CardPlayer::DirectPlay:
        arguments[0] = value;
        break;
    case CardPlayer::Play:
    case CardPlayer::Pause:
    case CardPlayer::Stop:
    case CardPlayer::Previous:
    case CardPlayer::Next:
        key = CardPlayer::transportKey;
        arguments[0] = transportOperations[kind - CardPlayer::Play];
        break;
    case CardPlayer::ListTop:
        key = setCurrentDirKey;
        arguments[0] = rootPath;
        break;
    case CardPlayer::ListOpen: {
        key = setCurrentDirKey;
        const std::optional<std::int32_t> folder = PlayerEventText::leadingInteger(value);
        // "4" opens "0/4"; a negative number or a text without one opens the root.
        arguments[0] = folder && *folder >= 0 ? "0/" + std::to_string(*folder) : rootPath;
        break;
    }
    case CardPlayer::ListPlay:
        key = playNewSongKey;
        if (!playRowArguments(value, arguments))
            return false;
        break;
    case CardPlayer::Repeat:
        key = playModeKey;
        if (!repeatArgument(arguments))
            return false;
        break;
    case CardPlayer::Shuffle:
        key = playModeKey;
        if (!shuffleArgument(arguments))
            return false;
        break;
    default:
        return false;
    }
    return fillCommand(key, arguments, command);
}

// Every argument stands inside double quotes: a quote or backslash in it is
// escaped, a line end refuses the command.
bool QRVPlayer::fillCommand(const std::string& key, const QRVTable::Arguments& arguments, std::string& command) const
{
    // A key without a format counts as handled: the result is true and the command stays as the
    // caller passed it.
    const std::string_view format = QRVTable::format(key);
    if (format.empty())
        return true;
    QRVTable::Arguments escaped;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Every argument is checked before the command is assigned, so a refusal leaves the
        // caller's string unchanged.
        if (DAZText::breaksTheLine(arguments[i]))
            return false;
        escaped[i] = insideQuotes(arguments[i]);
    }
    std::string text = QRVTable::fill(format, escaped);
    // The limit applies to the finished text, because escaping can lengthen the arguments.
    if (text.size() > CardPlayer::kMaxCommandLength)
        return false;
    command = std::move(text);
    return true;
}

// At the root the list shows the subfolders first, then the files; in a
// subfolder only its files. A page runs from the given row for eight rows.
bool QRVPlayer::listPageArguments(const std::string& value, std::string& key, QRVTable::Arguments& arguments) const
{
    // A missing or negative row starts the page at row 0.
    const std::int64_t first = std::max(0, PlayerEventText::leadingInteger(value).value_or(0));
    // Subfolders take up rows only at the root; inside one the file rows start at 0.
    const std::int64_t folders = m_listFolderIndex == -1 ? m_listSubfolderCount : 0;
    const std::int64_t last = first + kPageRows - 1;
    if (first < folders) {
        arguments[0] = std::to_string(first);
        if (last < folders) {
            key = dirListKey;
            arguments[1] = std::to_string(last);
        } else {
            // The page crosses from subfolders to files. With 10 subfolders and first row 8, last
            // is 15: the command asks for subfolders 8 to 9 and files 0 to 5, eight rows together.
            key = dirFileListKey;
            arguments[1] = std::to_string(folders - 1);
            arguments[2] = "0";
            arguments[3] = std::to_string(last - folders);
        }
        return true;
    }
    const std::int64_t file = first - folders;
    // A page that starts behind the last file is refused, as is the first page of an empty folder.
    if (file >= m_listFileCount)
        return false;
    key = fileListKey;
    arguments[0] = std::to_string(file);
    // The last index is inclusive and held to the final file. With 10 subfolders and 20 files, row
    // 26 is file 16 and the page ends at 19, not 23.
    arguments[1] = std::to_string(std::min<std::int64_t>(file + kPageRows - 1, m_listFileCount - 1));
    return true;
}

// The row's file: at the root the rows of the subfolders come first; in a
// subfolder the row is the file index itself and must be a number.
bool QRVPlayer::playRowArguments(const std::string& value, QRVTable::Arguments& arguments) const
{
    if (m_listFolderIndex != -1) {
        // The value goes into the command as text, so all of it must be digits, not just its
        // beginning.
        if (!PlayerEventText::isDigits(value))
            return false;
        arguments[0] = "0/" + std::to_string(m_listFolderIndex);
        arguments[1] = value;
        return true;
    }
    const std::optional<std::int32_t> row = PlayerEventText::leadingInteger(value);
    const std::int64_t file = row ? std::int64_t{*row} - m_listSubfolderCount : 0;
    // With 10 subfolders, row 12 is file 2, while row 3 gives -7: it is a subfolder and cannot be
    // played.
    if (file < 0)
        return false;
    arguments[0] = rootPath;
    arguments[1] = std::to_string(file);
    return true;
}

bool QRVPlayer::repeatArgument(QRVTable::Arguments& arguments) const
{
    // Keeps the index below within the four texts.
    if (m_playMode < 0 || m_playMode > 3)
        return false;
    // Steps to the next mode and wraps: 1 asks for "all", 3 goes back to "one".
    arguments[0] = playModeTexts[static_cast<std::size_t>((m_playMode + 1) % 4)];
    return true;
}

bool QRVPlayer::shuffleArgument(QRVTable::Arguments& arguments) const
{
    // Shuffle works as a toggle: from off it asks for "shuffle", from on it asks for the play mode
    // that was last known.
    if (m_shuffleMode == 0) {
        arguments[0] = "shuffle";
        return true;
    }
    if (m_shuffleMode != 1 || m_playMode < 0 || m_playMode > 3)
        return false;
    // receivePlayMode leaves m_playMode alone while shuffling, so the earlier mode is still here
    // to return to.
    arguments[0] = playModeTexts[static_cast<std::size_t>(m_playMode)];
    return true;
}

// The result tells whether the line belongs to the player, not whether its text was usable: a list
// reply that cannot be parsed still gives true, without a record.
bool QRVPlayer::receive(const QRVParser& parser, DeviceOutcome& outcome)
{
    const std::string_view text = eventText(parser);
    if (parser.isSynchronizationInactive()) {
        // Reports a Connected record carrying false and leaves the player's mirror as it is.
        outcome.report(std::make_unique<NormalReceiveData>(m_ipAddress, std::string(), ReceiveData::Connected,
                                                           m_deviceId, 0, std::string(), false));
    } else if (parser.isResAudioPlayerSetCurrentDir()) {
        receiveFolder(text, outcome);
    } else if (parser.isResAudioPlayerGetDirNameList()) {
        receiveNames(text, false, outcome);
    } else if (parser.isResAudioPlayerGetFileNameList()) {
        receiveNames(text, true, outcome);
    } else if (parser.isResAudioPlayerGetCurrentSong() || parser.isResAudioPlayerSetCurrentSong()
               || parser.isNotifyAudioPlayerSetCurrentSong()) {
        receiveCurrentSong(text, outcome);
    } else if (parser.isResAudioPlayerGetPlayMode() || parser.isResAudioPlayerSetPlayMode()
               || parser.isNotifyAudioPlayerSetPlayMode()) {
        receivePlayMode(text, outcome);
    } else if (parser.isResAudioPlayerGetStatus()) {
        receiveStatus(text, "status", outcome);
    } else if (parser.isResAudioPlayerTransport() || parser.isNotifyAudioPlayerTransport()) {
        receiveStatus(text, "operation", outcome);
    } else if (parser.isNotifyMedia()) {
        receiveCard(text, outcome);
    } else {
        return false;
    }
    return true;
}

void QRVPlayer::receiveFolder(std::string_view text, DeviceOutcome& outcome)
{
    // Each field is taken on its own; one that the reply lacks keeps its former value.
    PlayerEventText::forEachKeyValue(text, [this](std::string_view key, std::string_view value) {
        if (key == "dirpath")
            m_listFolderIndex = folderOf(value).value_or(m_listFolderIndex);
        else if (key == "dirname")
            m_listFolderName = std::string(value);
        else if (key == "subdirnum")
            m_listSubfolderCount = countOf(value);
        else if (key == "filenum")
            m_listFileCount = countOf(value);
    });
    // The clearing record must come before the header, which already carries the new folder name
    // and total. The header has no rows; those come with the name list replies.
    outcome.report(list(ListCleared, 0, {}));
    outcome.report(list(ListPage, 0, {}));
}

// "<index key>=<first>-<last>" followed by the names, each under the name
// key with its own index appended; items out of sequence are skipped.
std::optional<QRVPlayer::NameList> QRVPlayer::parseNameList(std::string_view text, std::string_view indexKey,
                                                            std::string_view nameKey)
{
    const std::vector<std::string_view> items = PlayerEventText::items(text);
    if (items.empty())
        return std::nullopt;
    const std::optional<std::string_view> range = PlayerEventText::valueOf(items.front(), indexKey);
    if (!range)
        return std::nullopt;
    const std::vector<std::string_view> bounds = PlayerEventText::pieces(*range, '-');
    if (bounds.size() != 2)
        return std::nullopt;
    const std::optional<std::int32_t> first = PlayerEventText::leadingInteger(bounds[0]);
    // The second bound only has to be a number. How many names are taken depends on the items that
    // follow.
    if (!first || !PlayerEventText::leadingInteger(bounds[1]))
        return std::nullopt;
    NameList list;
    list.start = *first;
    // Counts on only after a match. From 8, "dirname8" and "dirname9" are both taken; if 9 is
    // absent, "dirname10" is skipped too, because 9 is still expected.
    std::int64_t expected = *first;
    for (std::size_t i = 1; i < items.size(); ++i) {
        const std::optional<PlayerEventText::KeyValue> pair = PlayerEventText::keyValue(items[i]);
        if (!pair || pair->first != std::string(nameKey) + std::to_string(expected))
            continue;
        list.names.emplace_back(pair->second);
        ++expected;
    }
    return list;
}

void QRVPlayer::receiveNames(std::string_view text, bool files, DeviceOutcome& outcome)
{
    const std::optional<NameList> parsed =
        files ? parseNameList(text, "fileindex", "filename") : parseNameList(text, "dirindex", "dirname");
    // A list without a readable range reports nothing, so the rows already shown stay.
    if (!parsed)
        return;
    const std::int64_t offset = files ? m_listSubfolderCount : 0;
    std::vector<ListInfoItem> rows;
    rows.reserve(parsed->names.size());
    for (std::size_t i = 0; i < parsed->names.size(); ++i) {
        ListInfoItem row;
        row.text = parsed->names[i];
        // One reply holds one kind of entry: subfolders can be opened, files can be played.
        row.folder = !files;
        row.playable = files;
        row.index = clampToInt(offset + parsed->start + static_cast<std::int64_t>(i));
        rows.push_back(std::move(row));
    }
    // At the root the files follow the subfolders: with 10 of those, a list starting at file 6
    // begins at row 16. In a subfolder it begins at row 6.
    const std::int64_t startRow = parsed->start + (files && m_listFolderIndex == -1 ? m_listSubfolderCount : 0);
    outcome.report(list(ListPage, startRow, std::move(rows)));
}

void QRVPlayer::receiveCurrentSong(std::string_view text, DeviceOutcome& outcome)
{
    if (text == noCardText) {
        // The song fields stay, but playInfo shows none of them without a card. Only the
        // "inserted" notification sets the flag again.
        m_cardInserted = false;
    } else {
        PlayerEventText::forEachKeyValue(text, [this](std::string_view key, std::string_view value) {
            if (key == "dirpath")
                m_songFolderIndex = folderOf(value).value_or(m_songFolderIndex);
            else if (key == "dirname")
                m_songFolderName = std::string(value);
            else if (key == "filename")
                m_songFileName = std::string(value);
        });
    }
    outcome.report(playInfo());
}

void QRVPlayer::receivePlayMode(std::string_view text, DeviceOutcome& outcome)
{
    const std::optional<std::string_view> mode = PlayerEventText::valueOf(text, "playmode");
    if (!mode)
        return;
    if (*mode == "shuffle") {
        // m_playMode is kept on purpose as the mode to go back to when shuffle ends.
        m_shuffleMode = 1;
    } else {
        // An unknown mode changes nothing, yet the play info is still reported.
        const auto known = std::find(playModeTexts.begin(), playModeTexts.end(), *mode);
        if (known != playModeTexts.end()) {
            m_shuffleMode = 0;
            m_playMode = static_cast<int>(known - playModeTexts.begin());
        }
    }
    outcome.report(playInfo());
}

// The status reply ("status") and the transport reply ("operation") name the
// playback state the same way.
void QRVPlayer::receiveStatus(std::string_view text, const char* key, DeviceOutcome& outcome)
{
    const std::optional<std::string_view> state = PlayerEventText::valueOf(text, key);
    if (!state)
        return;
    // Any other state text leaves the last known state in place, and the report still follows.
    if (*state == "stop")
        m_transportState = 1;
    else if (*state == "play")
        m_transportState = 2;
    else if (*state == "pause")
        m_transportState = 3;
    outcome.report(playInfo());
}

void QRVPlayer::receiveCard(std::string_view text, DeviceOutcome& outcome)
{
    const std::optional<std::string_view> card = PlayerEventText::valueOf(text, "sdcard");
    // An empty optional equals neither text, so a notification without this key does nothing.
    if (card == std::string_view("extracted")) {
        // Drops what belonged to the removed card before the records are built, since they read
        // these fields. The song's folder name may stay, because index -1 makes playInfo say
        // "Root".
        m_cardInserted = false;
        m_playMode = 0;
        m_shuffleMode = 0;
        m_transportState = 1;
        m_songFolderIndex = -1;
        m_songFileName.clear();
        outcome.report(transport());
        outcome.report(list(ListCleared, 0, {}));
        outcome.report(playInfo());
    } else if (card == std::string_view("inserted")) {
        // No play info is reported here; the replies to the requests below refill the state and
        // cause the records.
        m_cardInserted = true;
        requestState(outcome);
    }
}

std::unique_ptr<PlayInfoReceiveData> QRVPlayer::playInfo() const
{
    // Without a card the record is fixed and takes nothing from the song, mode or playback fields.
    if (!m_cardInserted)
        return std::make_unique<PlayInfoReceiveData>(m_ipAddress, CardPlayer::playInfoKey, ReceiveData::PlayInfo,
                                                     m_deviceId, 5, false, false, 0, std::string(), std::string(),
                                                     "sd card", std::string(), "No SD Card", std::string(),
                                                     std::string());
    const bool shuffle = m_shuffleMode == 1;
    // Modes 1 and 3 are the repeating ones, and shuffle suppresses the flag even if such a mode is
    // remembered.
    const bool repeat = m_shuffleMode == 0 && (m_playMode == 1 || m_playMode == 3);
    // Stopped becomes 0 and paused 1; playing becomes 2, and so does a state not yet known.
    const std::int32_t status = m_transportState == 1 ? 0 : m_transportState == 3 ? 1 : 2;
    std::string repeatText;
    if (m_shuffleMode == 0)
        repeatText = m_playMode <= 1 ? "One" : "All";
    return std::make_unique<PlayInfoReceiveData>(m_ipAddress, CardPlayer::playInfoKey, ReceiveData::PlayInfo,
                                                 m_deviceId, 6, repeat, shuffle, status, std::move(repeatText),
                                                 shuffle ? "Shuffle" : "", "sd card", std::string(), m_songFileName,
                                                 m_songFolderIndex == -1 ? "Root" : m_songFolderName, std::string());
}

std::unique_ptr<TransportReceiveData> QRVPlayer::transport() const
{
    // The flags are constants, so this record is the same in every playback state.
    return std::make_unique<TransportReceiveData>(m_ipAddress, CardPlayer::transportStateKey,
                                                  ReceiveData::TransportState, m_deviceId, 3, true, true, true, true,
                                                  true, true, true, false, false, false, false, false, false, false);
}

std::unique_ptr<ListInfoReceiveData> QRVPlayer::list(ListMode mode, std::int64_t startRow,
                                                     std::vector<ListInfoItem> rows) const
{
    // A cleared list ignores the start row and the rows passed in.
    if (mode == ListCleared)
        return std::make_unique<ListInfoReceiveData>(m_ipAddress, CardPlayer::listInfoKey, ReceiveData::ListInfo,
                                                     m_deviceId, 0, 0, 0, 0, 0, std::string(),
                                                     std::vector<ListInfoItem>());
    const bool atRoot = m_listFolderIndex == -1;
    // Added in 64 bits, so two large counts cannot overflow before the clamp.
    const std::int64_t total = std::int64_t{m_listFileCount} + (atRoot ? m_listSubfolderCount : 0);
    return std::make_unique<ListInfoReceiveData>(m_ipAddress, CardPlayer::listInfoKey, ReceiveData::ListInfo,
                                                 m_deviceId, 1, atRoot ? 0 : 1, clampToInt(total),
                                                 clampToInt(startRow), -1, atRoot ? "Root" : m_listFolderName,
                                                 std::move(rows));
}

} // namespace TRLN_Communications
