/*
 * Plays the part of a card player without playing anything: commands only move a current slot and
 * change a status word. The constructor writes the play list into the shared DeviceState and
 * isValid() reads it back from there, so later changes to those parameters decide which slots can
 * be chosen. answer() picks the work by address; a confirmed change is also put in toOthers as a
 * notification. absorb() keeps the inserted flag that player queries and changes check first.
 */
#include "tools/devsim/ZgnPlayerResponder.h"

namespace devsim {

namespace {

const char* const kMediaAddress = "PROC:Media";
const char* const kNoCard = "sdcard is not inserted";
const char* const kNoSong = "song is not set up";

// Slot 4 of the types gives "PROC:Setup/0/SDPlay/Type 4 0"; slots count from 0 here.
std::string slotKey(const char* parameter, long slot)
{
    return std::string(parameter) + " " + std::to_string(slot) + " 0";
}

} // namespace

ZgnPlayerResponder::ZgnPlayerResponder(const PlayerCard& card, DeviceState& state)
    : state_(state)
    , inserted_(card.inserted)
{
    // Slots past the end of the card's list are written too, with a default entry; entries beyond
    // the last slot are ignored.
    for (long slot = 0; slot < PlayerCard::kPlayListSlots; ++slot) {
        const bool listed = static_cast<std::size_t>(slot) < card.playList.size();
        const PlayerCard::Slot entry = listed ? card.playList[static_cast<std::size_t>(slot)] : PlayerCard::Slot{};
        state_.setParameter(slotKey("PROC:Setup/0/SDPlay/Type", slot), {{std::to_string(entry.type), false}});
        state_.setParameter(slotKey("PROC:Setup/0/SDPlay/Path", slot), {{entry.path, true}});
        // The first slot with a type other than 0 becomes current; without one, currentSlot_ stays
        // -1, meaning no song.
        if (currentSlot_ < 0 && entry.type != 0)
            currentSlot_ = slot;
    }
}

// Returns false for an address it does not handle, with the response untouched.
bool ZgnPlayerResponder::answer(const Words& args, DeviceResponder::Response& response)
{
    if (args.empty())
        return false;
    const std::string& address = args[0].text;
    const std::string text = args.size() > 1 ? args[1].text : std::string();
    if (address == "PROC:DirectNotify")
        response.replies.push_back("OK event " + CommandWords::join(args, 0));
    else if (address == "PROC:AudioPlayerGetStatus" || address == "PROC:AudioPlayerGetCurrentSong")
        response.replies.push_back(reply(address, stateText(address), false));
    else if (address == "PROC:AudioPlayerSetCurrentSong")
        setCurrentSong(address, text, response);
    else if (address == "PROC:AudioPlayerTransport")
        transport(address, text, response);
    else
        return false;
    return true;
}

void ZgnPlayerResponder::absorb(const Words& notification)
{
    const std::string state = mediaState(notification, kMediaAddress);
    if (state == "inserted")
        inserted_ = true;
    else if (state == "extracted")
        inserted_ = false;
}

std::string ZgnPlayerResponder::stateText(const std::string& address) const
{
    if (!inserted_)
        return kNoCard;
    if (address == "PROC:AudioPlayerGetStatus")
        return "status=" + status_;
    // Slots count from 0 inside and from 1 in texts, so slot 0 is told as "index=1".
    return currentSlot_ < 0 ? std::string(kNoSong) : "index=" + std::to_string(currentSlot_ + 1);
}

void ZgnPlayerResponder::setCurrentSong(const std::string& address, const std::string& text,
                                        DeviceResponder::Response& response)
{
    if (!inserted_)
        return response.replies.push_back(reply(address, kNoCard, false));
    const long index = number(valueOf(text, "index"));
    // Index 1 to 100 stands for slot 0 to 99; an empty slot is refused like one out of range,
    // before anything changes.
    if (!isValid(index - 1))
        return response.replies.push_back(error(address));
    currentSlot_ = index - 1;
    response.replies.push_back(reply(address, text, false));
    response.toOthers.push_back(notification(address, text, false));
}

// Play, pause and stop change the status; previous and next move to the
// neighbouring slot when it holds something.
void ZgnPlayerResponder::transport(const std::string& address, const std::string& text,
                                   DeviceResponder::Response& response)
{
    if (!inserted_ || currentSlot_ < 0)
        return response.replies.push_back(reply(address, inserted_ ? kNoSong : kNoCard, false));
    const std::string operation = valueOf(text, "operation");
    if (operation == "play" || operation == "pause" || operation == "stop") {
        status_ = operation;
    } else if (operation == "prev" || operation == "next") {
        // Going back from slot 0 gives -1, which isValid() refuses: the slot stays, yet the
        // command is still confirmed and passed on.
        const long next = currentSlot_ + (operation == "next" ? 1 : -1);
        if (isValid(next))
            currentSlot_ = next;
    } else {
        return response.replies.push_back(error(address));
    }
    response.replies.push_back(reply(address, text, false));
    response.toOthers.push_back(notification(address, text, false));
}

bool ZgnPlayerResponder::isValid(long slot) const
{
    if (slot < 0 || slot >= PlayerCard::kPlayListSlots)
        return false;
    // A missing parameter counts as an empty slot.
    const auto type = state_.parameter(slotKey("PROC:Setup/0/SDPlay/Type", slot));
    return !type.empty() && type.front().text != "0";
}

} // namespace devsim
