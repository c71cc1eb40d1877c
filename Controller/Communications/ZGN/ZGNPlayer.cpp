/*
 * Models the engine's card player from its lines and builds commands and records from that model.
 * The receive method hands a line to one handler, which updates the slot map, current slot,
 * playback status or card flag. Status, song and transport lines report play information directly,
 * while slot lines only mark the list as due until reportChangedList is called. Building a command
 * changes nothing in the model; it moves when the engine answers or notifies. Slots count from 0
 * here, but songs in commands, replies and list rows count from 1.
 */
#include "Controller/Communications/ZGN/ZGNPlayer.h"

#include "Controller/Communications/DAZ/CardPlayer.h"
#include "Controller/Communications/DAZ/DAZText.h"
#include "Controller/Communications/DAZ/PlayerEventText.h"

#include <cstring>

namespace TRLN_Communications {
namespace {

// These two are the header's typeParameter and pathParameter without the trailing " %x 0". They
// must stay in step, or receiveSlot would not recognise the replies to the reads.
const char* const typeAddress = "PROC:Setup/0/SDPlay/Type";
const char* const pathAddress = "PROC:Setup/0/SDPlay/Path";
const char* const getStatusEvent = "PROC:AudioPlayerGetStatus";
const char* const getCurrentSongEvent = "PROC:AudioPlayerGetCurrentSong";
const char* const setCurrentSongEvent = "PROC:AudioPlayerSetCurrentSong index=%x";
const char* const transportEvent = "PROC:AudioPlayerTransport operation=%x";
// Both texts are compared with the whole event argument, so a difference in a single character
// makes the line count as an ordinary one.
const char* const noCardText = "sdcard is not inserted";
const char* const noSongText = "song is not set up";

// The text with its first "%x" replaced by the word.
std::string fillIn(const char* format, const std::string& word)
{
    std::string text = format;
    // The mark is plain text, not a printf format: slot 10 goes in as "10", not as hexadecimal. A
    // text without the mark comes back unchanged.
    const std::size_t mark = text.find("%x");
    if (mark != std::string::npos)
        text.replace(mark, 2, word);
    return text;
}

bool fitsTheDevice(const std::string& command)
{
    // Callers add the line feed before asking, so it counts towards the limit.
    return command.size() <= CardPlayer::kMaxCommandLength;
}

// The argument of an event line, empty when the line has none.
std::string_view eventText(const ZGNParser& parser)
{
    // The view borrows the parser's text and must not be kept beyond the handling of the line.
    return parser.event.value ? std::string_view(parser.event.value.get()) : std::string_view();
}

// A slot number "0" to "99"; none for anything else.
std::optional<int> slotNumber(const DAZParser::Text& text)
{
    // Two characters at most keep the result below kSlotCount and std::stoi within range; "100" is
    // refused here.
    if (!text || !PlayerEventText::isDigits(text.get()) || std::strlen(text.get()) > 2)
        return std::nullopt;
    return std::stoi(text.get());
}

} // namespace

ZGNPlayer::ZGNPlayer(Identity identity)
    : m_identity(std::move(identity))
{
}

bool ZGNPlayer::playListReads(const std::string& address, std::string& command)
{
    // The address must be the template itself, with "%x" still in it; one with a slot number
    // already filled in is refused.
    if (address != typeParameter && address != pathParameter)
        return false;
    command.clear();
    // For the type parameter this runs from "gett PROC:Setup/0/SDPlay/Type 0 0" to "gett
    // PROC:Setup/0/SDPlay/Type 99 0", one line each.
    for (int slot = 0; slot < kSlotCount; ++slot)
        command += "gett " + fillIn(address.c_str(), std::to_string(slot)) + "\n";
    return true;
}

bool ZGNPlayer::eventCommand(const std::string& address, const std::string& value, std::string& command)
{
    // The address is written as it stands, so it must be one that DAZText::argument leaves
    // unchanged. The value is passed through that function below and only has to keep the line
    // whole.
    if (address.empty() || DAZText::argument(address) != address || DAZText::breaksTheLine(address)
        || DAZText::breaksTheLine(value))
        return false;
    std::string line = "event " + address;
    if (!value.empty())
        line += " " + DAZText::argument(value);
    line += "\n";
    if (!fitsTheDevice(line))
        return false;
    // The caller's command is written only on success; each refusal above leaves it as it was.
    command = std::move(line);
    return true;
}

void ZGNPlayer::readAll(DeviceOutcome& outcome)
{
    // Each of these two requests becomes 100 gett lines in playListReads; the two event requests
    // carry no value and become one line each.
    outcome.send(CardPlayer::ListPage, typeParameter);
    outcome.send(CardPlayer::ListPage, pathParameter);
    outcome.send(CardPlayer::EventLine, getStatusEvent);
    outcome.send(CardPlayer::EventLine, getCurrentSongEvent);
}

bool ZGNPlayer::isValid(int slot) const
{
    // Looks up without creating an entry. An entry made by asking would raise the map's size,
    // which stepCommand uses as its bound and receiveSlot as the sign of a complete read.
    const auto entry = m_playList.find(slot);
    return entry != m_playList.end() && entry->second.type != 0;
}

bool ZGNPlayer::canCommand(const std::string& address) const
{
    // A slot whose type is 0 or has not been read blocks transport commands just as a missing card
    // does.
    return m_cardInserted && m_currentSlot >= 0 && isValid(m_currentSlot)
        && (address == CardPlayer::transportKey || address == CardPlayer::transportStateKey);
}

std::string ZGNPlayer::operationCommand(const char* operation) const
{
    return "event " + fillIn(transportEvent, operation) + "\n";
}

bool ZGNPlayer::command(int kind, const std::string& address, const std::string& value, std::string& command) const
{
    switch (kind) {
    case CardPlayer::Play:
    case CardPlayer::Pause:
    case CardPlayer::Stop:
        // The engine has no pause: pausing stops.
        if (!canCommand(address))
            return false;
        command = operationCommand(kind == CardPlayer::Play ? "play" : "stop");
        return true;
    case CardPlayer::Previous:
        return canCommand(address) && stepCommand(-1, command);
    case CardPlayer::Next:
        return canCommand(address) && stepCommand(1, command);
    case CardPlayer::ListPlay: {
        // This does not go through canCommand, so a song can be chosen while none is current. The
        // value is the row's index from list(), counted from 1: "5" asks for slot 4.
        if (address != CardPlayer::listInfoKey || !PlayerEventText::isDigits(value))
            return false;
        std::string line = "event " + fillIn(setCurrentSongEvent, value) + "\n";
        if (!fitsTheDevice(line))
            return false;
        command = std::move(line);
        return true;
    }
    default:
        return false;
    }
}

// The next valid slot in the direction of the step, searched upwards only
// while the slot number stays below the number of entries read. When the
// player is playing, playing is asked for again after the change of song.
bool ZGNPlayer::stepCommand(int step, std::string& command) const
{
    const int end = static_cast<int>(m_playList.size());
    // Empty slots are skipped and the search does not wrap. With 100 entries, current slot 4 and
    // slot 5 empty, a step of 1 stops at slot 6 and asks for index=7; from slot 99 it finds
    // nothing. The current slot itself stays until the engine reports the new song.
    for (int slot = m_currentSlot + step; slot >= 0 && slot < end; slot += step) {
        if (!isValid(slot))
            continue;
        command = "event " + fillIn(setCurrentSongEvent, std::to_string(slot + 1)) + "\n";
        if (m_playbackStatus == 2)
            command += operationCommand("play") + "\n";
        return true;
    }
    return false;
}

bool ZGNPlayer::receive(const ZGNParser& parser, DeviceOutcome& outcome, bool& passOn)
{
    // Cleared first, so a value left from an earlier line cannot send this one on to the base.
    passOn = false;
    const std::string_view text = eventText(parser);
    if (parser.isResAudioPlayerGetStatus())
        return receiveStatus(text, outcome);
    if (parser.isNotifyAudioPlayerSetCurrentSong() || parser.isResAudioPlayerSetCurrentSong()
        || parser.isResAudioPlayerGetCurrentSong())
        return receiveCurrentSong(text, outcome);
    if (parser.isResAudioPlayerTransport() || parser.isNotifyAudioPlayerTransport())
        return receiveTransport(text, outcome);
    // Media and synchronisation notifications count as taken whatever their text says, even when
    // the handler does nothing with it.
    if (parser.isNotifyMedia()) {
        receiveCard(text, outcome);
        return true;
    }
    if (parser.isNotifySynchronizationSetStatus()) {
        receiveSynchronisation(text, outcome);
        return true;
    }
    // Comes last because it looks at parameter lines rather than events. Its refusal leaves the
    // line to the plain DAZ handling.
    if (receiveSlot(parser, outcome)) {
        passOn = true;
        return true;
    }
    return false;
}

bool ZGNPlayer::receiveCommonText(std::string_view text)
{
    // A missing card leaves the current slot alone, so the slot is still known when a card is
    // inserted again.
    if (text == noCardText) {
        m_cardInserted = false;
        return true;
    }
    if (text == noSongText) {
        m_currentSlot = -1;
        return true;
    }
    return false;
}

bool ZGNPlayer::receiveStatus(std::string_view text, DeviceOutcome& outcome)
{
    if (text == noCardText) {
        m_cardInserted = false;
    } else {
        // A missing status compares unequal to each word, so such a line, like one with an unknown
        // word, is taken without a record.
        const std::optional<std::string_view> status = PlayerEventText::valueOf(text, "status");
        if (status == std::string_view("stop"))
            m_playbackStatus = 0;
        else if (status == std::string_view("pause"))
            m_playbackStatus = 1;
        else if (status == std::string_view("play"))
            m_playbackStatus = 2;
        else
            return true;
    }
    outcome.report(playInfo());
    return true;
}

bool ZGNPlayer::receiveCurrentSong(std::string_view text, DeviceOutcome& outcome)
{
    if (!receiveCommonText(text)) {
        const std::optional<std::string_view> index = PlayerEventText::valueOf(text, "index");
        if (!index)
            return true;
        // Songs count from 1; anything below names no slot.
        const std::int32_t number = PlayerEventText::leadingInteger(*index).value_or(0);
        m_currentSlot = number >= 1 ? number - 1 : -1;
    }
    outcome.report(playInfo());
    return true;
}

bool ZGNPlayer::receiveTransport(std::string_view text, DeviceOutcome& outcome)
{
    if (!receiveCommonText(text)) {
        // "prev" and "next" move by one slot and only onto a valid neighbour; otherwise the slot
        // stays and the play information is still reported. From -1, "next" moves to slot 0 if
        // that is valid. An unknown or missing operation ends without a record.
        const std::optional<std::string_view> operation = PlayerEventText::valueOf(text, "operation");
        if (operation == std::string_view("stop"))
            m_playbackStatus = 0;
        else if (operation == std::string_view("pause"))
            m_playbackStatus = 1;
        else if (operation == std::string_view("play"))
            m_playbackStatus = 2;
        else if (operation == std::string_view("prev") && m_currentSlot > 0 && isValid(m_currentSlot - 1))
            --m_currentSlot;
        else if (operation == std::string_view("next") && isValid(m_currentSlot + 1))
            ++m_currentSlot;
        else if (operation != std::string_view("prev") && operation != std::string_view("next"))
            return true;
    }
    outcome.report(playInfo());
    return true;
}

void ZGNPlayer::receiveCard(std::string_view text, DeviceOutcome& outcome)
{
    const std::optional<std::string_view> card = PlayerEventText::valueOf(text, "sdcard");
    if (!card)
        return;
    // This is the one place that sets the flag back to true. Another word leaves it unchanged, yet
    // the two reads below are still sent.
    if (*card == "inserted")
        m_cardInserted = true;
    else if (*card == "extracted")
        m_cardInserted = false;
    // No record is made here; the replies to these reads bring the play information up to date and
    // report it.
    outcome.send(CardPlayer::EventLine, getStatusEvent);
    outcome.send(CardPlayer::EventLine, getCurrentSongEvent);
}

// The engine's state may have changed while it was out of step: everything
// is read again and the device announced connected once more.
void ZGNPlayer::receiveSynchronisation(std::string_view text, DeviceOutcome& outcome)
{
    if (text != "inactive")
        return;
    // The old list is kept meanwhile, and the replies overwrite it slot by slot.
    readAll(outcome);
    outcome.report(std::make_unique<ReceiveData>(m_identity.ipAddress, std::string(), ReceiveData::Connected,
                                                 m_identity.deviceId, m_identity.modelName));
}

// A play-list slot: exactly the type or path parameter, slot 0 to 99, second
// index 0. A notification makes the list due; the replies of the read make
// it due once every slot has arrived.
bool ZGNPlayer::receiveSlot(const ZGNParser& parser, DeviceOutcome&)
{
    // Set lines are changes the engine announces, gett replies answer the reads; the difference
    // decides the list status below.
    const bool notification = parser.isNotifySetCmd() || parser.isNotifySetNCmd();
    if (!notification && !parser.isResGetTCmd())
        return false;
    const char* address = parser.addr.address.get();
    const bool isType = std::strcmp(address, typeAddress) == 0;
    if (!isType && std::strcmp(address, pathAddress) != 0)
        return false;
    const std::optional<int> slot = slotNumber(parser.addr.x);
    if (!slot || std::strcmp(parser.addr.y.get(), "0") != 0)
        return false;
    const char* value = parser.addr.values.front().get();
    // A type that does not fit 32 bits refuses the line, as the plain
    // parameter record does.
    const std::optional<std::int32_t> type = DAZParser::leadingNumber(value);
    if (isType && !type)
        return false;
    // Creates the entry when the slot is new, so all refusals have to come before it. The type and
    // the path arrive on separate lines, and each sets its own field and keeps the other.
    ZGNSongEntry& entry = m_playList[*slot];
    if (isType)
        entry.type = *type;
    else
        entry.path = value;
    // Status 1 marks a change, 0 a read. Slot numbers lie between 0 and 99, so 100 entries mean
    // each slot has been seen with a type or a path; at 99 a reply makes nothing due. Entries are
    // not removed, so once the map is full each later reply makes the list due.
    if (notification)
        m_dueListStatus = 1;
    else if (m_playList.size() >= kSlotCount)
        m_dueListStatus = 0;
    return true;
}

void ZGNPlayer::reportChangedList(DeviceOutcome& outcome)
{
    // Tests whether a status is present, not its value: a due status of 0 is reported too.
    if (!m_dueListStatus)
        return;
    outcome.report(list(*m_dueListStatus));
    outcome.report(playInfo());
    // Cleared after use, so further calls report nothing until another slot line arrives.
    m_dueListStatus.reset();
}

std::unique_ptr<ReceiveData> ZGNPlayer::stateRecord(std::string_view key) const
{
    if (key == CardPlayer::playInfoKey)
        return playInfo();
    // A list asked for by a get carries status 1, as one caused by a notification does.
    if (key == CardPlayer::listInfoKey)
        return list(1);
    if (key == CardPlayer::transportStateKey)
        return transport();
    return nullptr;
}

std::unique_ptr<PlayInfoReceiveData> ZGNPlayer::playInfo() const
{
    // Without a card or a current song the record says stopped, although m_playbackStatus may
    // still hold 2. The stored value is kept and shows again once there is a song.
    const bool hasSong = m_cardInserted && m_currentSlot != -1;
    std::string title;
    // The card is checked first, then a slot without an entry, so the "---" of songText does not
    // appear as a title.
    if (!m_cardInserted)
        title = "No SD Card";
    else if (m_currentSlot < 0 || m_playList.count(m_currentSlot) == 0)
        title = "No Assign";
    else
        title = songText(m_currentSlot);
    return std::make_unique<PlayInfoReceiveData>(m_identity.ipAddress, CardPlayer::playInfoKey, ReceiveData::PlayInfo,
                                                 m_identity.deviceId, 7, false, false,
                                                 hasSong ? m_playbackStatus : 0, std::string(), std::string(),
                                                 "SD Card", std::string(), std::move(title), std::string(),
                                                 std::string());
}

std::unique_ptr<ListInfoReceiveData> ZGNPlayer::list(std::int32_t status) const
{
    std::vector<ListInfoItem> items;
    for (const auto& [slot, entry] : m_playList) {
        // Rows therefore need not line up with slots. With only slots 0 and 2 filled there are two
        // rows with the indexes 1 and 3, and a play request must send the index, not the row
        // position.
        if (entry.type == 0)
            continue;
        ListInfoItem item;
        item.text = songText(slot);
        item.playable = true;
        item.index = slot + 1;
        items.push_back(std::move(item));
    }
    // Counted before the call below, which moves the items away; the order in which arguments are
    // evaluated is not fixed.
    const auto total = static_cast<std::int32_t>(items.size());
    return std::make_unique<ListInfoReceiveData>(m_identity.ipAddress, CardPlayer::listInfoKey, ReceiveData::ListInfo,
                                                 m_identity.deviceId, status, 0, total, 0, -1, "SD Play List",
                                                 std::move(items));
}

std::unique_ptr<TransportReceiveData> ZGNPlayer::transport() const
{
    // Play, stop, previous and next; no pause, repeat or shuffle.
    return std::make_unique<TransportReceiveData>(m_identity.ipAddress, CardPlayer::transportStateKey,
                                                  ReceiveData::TransportState, m_identity.deviceId, 3, true, false,
                                                  true, true, true, false, false, false, false, false, false, false,
                                                  false, false);
}

std::string ZGNPlayer::songText(int slot) const
{
    const auto entry = m_playList.find(slot);
    if (entry == m_playList.end())
        return "---";
    if (entry->second.type == 0)
        return "No Assign";
    // Slot 4 gives "005" and slot 99 gives "100". The size test keeps the unsigned subtraction
    // from wrapping for a longer number.
    std::string number = std::to_string(slot + 1);
    number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
    // Only a folder with an empty path gets the substitute name; another type with an empty path
    // shows its number alone.
    const bool rootFolder = entry->second.type == 2 && entry->second.path.empty();
    return number + " " + (rootFolder ? std::string("\"Root Folder\"") : entry->second.path);
}

} // namespace TRLN_Communications
