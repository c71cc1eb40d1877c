/*
 * Looks up the event address in a table and lets the handler found there fill the response with a
 * reply and, for changes, notifications. Two positions are kept apart: the folder being listed and
 * the folder and file of the current song. In both, folder -1 is the root. Name lists refer to the
 * folder chosen last by a set-directory event, so the order of those events matters. Card
 * notifications switch the inserted flag, which decides whether the player's events reach their
 * handlers.
 */
#include "tools/devsim/QrvPlayerResponder.h"

#include <algorithm>
#include <array>

namespace devsim {

namespace {

const char* const kMediaAddress = "QRV:Media";
// Sent in an ordinary "OK event" reply, not as an error.
const char* const kNoCard = "sdcard is not inserted";
const char* const kSetCurrentSong = "QRV:AudioPlayerSetCurrentSong";

// Shuffle is missing here because it is held in a flag of its own.
const std::array<const char*, 4> kPlayModes = {"one", "repeat one", "all", "repeat all"};

} // namespace

// With files at the root the first one is the current song; otherwise the index stays -1 and
// songText() gives its empty form.
QrvPlayerResponder::QrvPlayerResponder(PlayerCard card)
    : card_(std::move(card))
{
    if (!card_.rootFiles.empty())
        songFile_ = 0;
}

// Built once, on the first call. Both name list events share a handler, which tells them apart by
// the address.
const std::map<std::string, QrvPlayerResponder::Handler>& QrvPlayerResponder::handlers()
{
    static const std::map<std::string, Handler> table{
        {"QRV:AudioPlayerGetCurrentSong", &QrvPlayerResponder::currentSong},
        {"QRV:AudioPlayerGetPlayMode", &QrvPlayerResponder::playMode},
        {"QRV:AudioPlayerGetStatus", &QrvPlayerResponder::status},
        {"QRV:AudioPlayerSetCurrentDir", &QrvPlayerResponder::setCurrentDir},
        {"QRV:AudioPlayerGetDirNameList", &QrvPlayerResponder::nameList},
        {"QRV:AudioPlayerGetFileNameList", &QrvPlayerResponder::nameList},
        {kSetCurrentSong, &QrvPlayerResponder::setCurrentSong},
        {"QRV:AudioPlayerTransport", &QrvPlayerResponder::transport},
        {"QRV:AudioPlayerSetPlayMode", &QrvPlayerResponder::setPlayMode},
        {"QRV:_AudioPlayerSetGroup", &QrvPlayerResponder::echo},
        {"QRV:_ParameterSetAddressMode", &QrvPlayerResponder::echo},
    };
    return table;
}

bool QrvPlayerResponder::answer(const Words& args, DeviceResponder::Response& response)
{
    if (args.empty())
        return false;
    const std::string& address = args[0].text;
    const auto handler = handlers().find(address);
    if (handler == handlers().end())
        return false;
    // A missing text counts as empty; handlers that need a key then find no value and answer with
    // an error.
    const std::string text = args.size() > 1 ? args[1].text : std::string();
    // 15 is the length of "QRV:AudioPlayer". The two addresses with an underscore after the colon
    // don't match, so they are answered without a card as well.
    const bool playerEvent = address.compare(0, 15, "QRV:AudioPlayer") == 0;
    if (playerEvent && !card_.inserted)
        response.replies.push_back(reply(address, kNoCard, true));
    else
        handler->second(*this, address, text, response);
    return true;
}

// Any other state, also the empty one of an unrelated notification, changes nothing. The song and
// list positions outlast an extraction.
void QrvPlayerResponder::absorb(const Words& notification)
{
    const std::string state = mediaState(notification, kMediaAddress);
    if (state == "inserted")
        card_.inserted = true;
    else if (state == "extracted")
        card_.inserted = false;
}

void QrvPlayerResponder::currentSong(const std::string& address, const std::string&,
                                     DeviceResponder::Response& response)
{
    response.replies.push_back(reply(address, songText(), true));
}

void QrvPlayerResponder::playMode(const std::string& address, const std::string&, DeviceResponder::Response& response)
{
    // While shuffle is on, it is reported in place of the stored mode.
    response.replies.push_back(reply(address, "playmode=" + (shuffle_ ? std::string("shuffle") : playMode_), true));
}

void QrvPlayerResponder::status(const std::string& address, const std::string&, DeviceResponder::Response& response)
{
    response.replies.push_back(reply(address, "status=" + status_, true));
}

// "dirpath=0" (the root) or "dirpath=0/<index>": the list now shows that
// folder; the answer names it and counts what it holds.
void QrvPlayerResponder::setCurrentDir(const std::string& address, const std::string& text,
                                       DeviceResponder::Response& response)
{
    const long folder = folderOfPath(valueOf(text, "dirpath"));
    // Must come before the folder is stored: nameList() uses listFolder_ without checking it
    // again.
    if (folder == -2)
        return response.replies.push_back(error(address));
    listFolder_ = folder;
    const bool root = folder == -1;
    const std::string name = root ? std::string() : card_.folders[static_cast<std::size_t>(folder)].name;
    // There is one level of folders, so a subfolder reports none. On the sample card "dirpath=0/1"
    // gives "dirpath=0/1|dirname=Live=2023|subdirnum=0|filenum=5".
    const std::size_t subfolders = root ? card_.folders.size() : 0;
    response.replies.push_back(reply(address,
                                     "dirpath=" + pathOf(folder) + "|dirname=" + name + "|subdirnum="
                                         + std::to_string(subfolders) + "|filenum="
                                         + std::to_string(filesOf(folder)->size()),
                                     true));
}

// "dirindex=<first>-<last>" or "fileindex=<first>-<last>": the names of the
// list folder's subfolders or files in that range, cut to what there is.
void QrvPlayerResponder::nameList(const std::string& address, const std::string& text,
                                  DeviceResponder::Response& response)
{
    const bool files = address == "QRV:AudioPlayerGetFileNameList";
    const std::string indexKey = files ? "fileindex" : "dirindex";
    const std::string nameKey = files ? "filename" : "dirname";
    std::vector<std::string> names;
    if (files) {
        names = *filesOf(listFolder_);
    } else if (listFolder_ == -1) {
        // Inside a subfolder the list of directories stays empty, so any range is refused below.
        for (const auto& folder : card_.folders)
            names.push_back(folder.name);
    }
    const std::string range = valueOf(text, indexKey);
    const std::size_t dash = range.find('-');
    const long first = number(range.substr(0, dash));
    // A range without a dash gets -1 as its end and fails the check below.
    const long last = dash == std::string::npos ? -1 : number(range.substr(dash + 1));
    // A start past the end is an error, whereas an end past it is cut. An empty list therefore has
    // no valid range.
    if (first < 0 || last < first || static_cast<std::size_t>(first) >= names.size())
        return response.replies.push_back(error(address));
    // With the 20 root files of the sample card, "fileindex=15-30" is cut to 15-19 and its first
    // name item is "filename15=Mix=16.wav".
    const long end = std::min<long>(last, static_cast<long>(names.size()) - 1);
    std::string answer = indexKey + "=" + std::to_string(first) + "-" + std::to_string(end);
    for (long i = first; i <= end; ++i)
        answer += "|" + nameKey + std::to_string(i) + "=" + names[static_cast<std::size_t>(i)];
    response.replies.push_back(reply(address, answer, true));
}

void QrvPlayerResponder::setCurrentSong(const std::string& address, const std::string& text,
                                        DeviceResponder::Response& response)
{
    const long folder = folderOfPath(valueOf(text, "dirpath"));
    const long file = number(valueOf(text, "fileindex"));
    // The folder is tested first because filesOf() returns null for -2. An absent or malformed
    // file index arrives as -1 and is refused too.
    if (folder == -2 || file < 0 || static_cast<std::size_t>(file) >= filesOf(folder)->size())
        return response.replies.push_back(error(address));
    // The listed folder stays as it is, so choosing a song doesn't disturb browsing.
    songFolder_ = folder;
    songFile_ = file;
    response.replies.push_back(reply(address, songText(), true));
    response.toOthers.push_back(notification(address, songText(), true));
}

// Play, pause and stop change the status; previous and next move within the
// song's folder and announce the new song to every connection.
void QrvPlayerResponder::transport(const std::string& address, const std::string& text,
                                   DeviceResponder::Response& response)
{
    const std::string operation = valueOf(text, "operation");
    const long files = static_cast<long>(filesOf(songFolder_)->size());
    if (operation == "play" || operation == "pause" || operation == "stop") {
        status_ = operation;
    } else if (operation == "prev" || operation == "next") {
        // There is no wrapping: at file 19 of 20, "next" gives 20, clamped to 19. The guard is
        // needed because an empty folder would make the upper bound -1, below the lower one, which
        // std::clamp doesn't allow.
        if (files > 0)
            songFile_ = std::clamp(songFile_ + (operation == "next" ? 1 : -1), 0L, files - 1);
    } else {
        return response.replies.push_back(error(address));
    }
    response.replies.push_back(reply(address, text, true));
    response.toOthers.push_back(notification(address, text, true));
    // The song is announced even when the clamp left it in place.
    if (operation == "prev" || operation == "next")
        response.toAll.push_back(notification(kSetCurrentSong, songText(), true));
}

void QrvPlayerResponder::setPlayMode(const std::string& address, const std::string& text,
                                     DeviceResponder::Response& response)
{
    const std::string mode = valueOf(text, "playmode");
    if (mode == "shuffle") {
        shuffle_ = true;
    } else if (std::find(kPlayModes.begin(), kPlayModes.end(), mode) != kPlayModes.end()) {
        shuffle_ = false;
        playMode_ = mode;
    } else {
        return response.replies.push_back(error(address));
    }
    response.replies.push_back(reply(address, text, true));
    response.toOthers.push_back(notification(address, text, true));
}

// Acknowledges the event by returning its text; no state changes and no one else is notified.
void QrvPlayerResponder::echo(const std::string& address, const std::string& text,
                              DeviceResponder::Response& response)
{
    response.replies.push_back(reply(address, text, true));
}

const std::vector<std::string>* QrvPlayerResponder::filesOf(long folder) const
{
    if (folder == -1)
        return &card_.rootFiles;
    // Also catches -2, the mark of an invalid path.
    if (folder < 0 || static_cast<std::size_t>(folder) >= card_.folders.size())
        return nullptr;
    return &card_.folders[static_cast<std::size_t>(folder)].files;
}

long QrvPlayerResponder::folderOfPath(const std::string& path) const
{
    if (path == "0")
        return -1;
    if (path.compare(0, 2, "0/") != 0)
        return -2;
    const long folder = number(path.substr(2));
    // number() gives -1 for a malformed index, which filesOf() would take as the root; the test
    // for folder >= 0 keeps "0/x" from meaning "0".
    return filesOf(folder) && folder >= 0 ? folder : -2;
}

std::string QrvPlayerResponder::pathOf(long folder) const
{
    return folder == -1 ? std::string("0") : "0/" + std::to_string(folder);
}

std::string QrvPlayerResponder::songText() const
{
    // Can't be null: songFolder_ is set from checked paths alone, and the folders don't change
    // after construction.
    const std::vector<std::string>& files = *filesOf(songFolder_);
    // Without a valid song all four keys are still sent, so the answer keeps its form.
    if (songFile_ < 0 || static_cast<std::size_t>(songFile_) >= files.size())
        return "dirpath=0|dirname=|fileindex=0|filename=";
    const std::string folderName = songFolder_ == -1 ? std::string()
                                                      : card_.folders[static_cast<std::size_t>(songFolder_)].name;
    return "dirpath=" + pathOf(songFolder_) + "|dirname=" + folderName + "|fileindex=" + std::to_string(songFile_)
           + "|filename=" + files[static_cast<std::size_t>(songFile_)];
}

} // namespace devsim
