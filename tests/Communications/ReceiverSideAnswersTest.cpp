// A KXC receiver whose every status answer gives its state, while one of its
// other answers (player or list information, favourites, names, sound
// programs, features) has one member of an odd shape: a value of another
// type, a number below 0 where the receiver writes none, a list that is no
// array or rows that are no objects, a text that does not decode. The
// receiver comes online, the member reads as if it were absent, and the rest
// of that answer is shown. So does a member of the players' or the lists'
// information written as a number JSON does not allow. The receiver is an
// HTTP peer on loopback that answers from the protocol (KxcReceiverAnswers),
// not the device simulator.

#include "Controller/Communications/KXC/KXCDevice.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "tests/Support/KxcReceiverAnswers.h"
#include "tests/Support/LoopbackHttpPeer.h"
#include "tests/Support/ReceiverRecordLog.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace TRLN_Communications;

namespace {

using Members = KxcReceiverAnswers::Members;

// The digits matter to shownBy, which searches the joined band flags for a '1' to decide whether
// to print them.
std::string flagText(bool flag)
{
    return flag ? "1" : "0";
}

// What a player's information shows of its state: stopped, paused or
// playing, and repeat and shuffle where they are on.
std::string playerState(const PlayInfoReceiveData& play)
{
    // The order must match the values of playbackStatus: 0 is stop, 1 is pause and 2 is play.
    static const char* const states[] = {"stop", "pause", "play"};
    // A status outside 0 to 2 is printed as its number, so it never indexes past the array, and a
    // failed comparison shows the value that came.
    std::string state = play.playbackStatus >= 0 && play.playbackStatus <= 2 ? states[play.playbackStatus]
                                                                            : std::to_string(play.playbackStatus);
    // Nothing is added for a mode that is off, so an expected line that ends in plain "play" also
    // checks that repeat and shuffle are both off.
    if (play.repeat)
        state += " repeat " + play.repeatText;
    if (play.shuffle)
        state += " shuffle " + play.shuffleText;
    return state;
}

// What a record shows, in one line. A list row shows its text, then "/f"
// when it opens a folder, "/p" when it plays, "/r" when it recalls a
// favourite, "/m" when it is marked, and "#" with the index it sends.
std::string shownBy(const ReceiveData& record)
{
    // The casts are tried in turn and the first that fits decides the format. A pointer cast gives
    // null on a mismatch, so a record of another type simply falls through to the next test.
    if (const auto* play = dynamic_cast<const PlayInfoReceiveData*>(&record)) {
        // The separators are written even around empty texts. A healthy song gives "6 Song |
        // Artist - Album | 0:42 |  | play": template 6, title, subtitle, time, an empty extra
        // text, then the state. A tuner line such as "4 FM 87.50 MHz | POP - R1 - A |  | TUNED"
        // has no time and ends with the extra text, because its template is below 5.
        std::string line = std::to_string(play->playInfoTemplate) + " " + play->titleText + " | "
                           + play->subtitleText + " | " + play->timeText + " | " + play->extraText;
        // The players' templates: the CD's and the network player's.
        if (play->playInfoTemplate >= 5)
            line += " | " + playerState(*play);
        return line;
    }
    // The line starts with layer, total rows, start row and playing row, so "L1 T3 S0 P1 Net Radio
    // [...]" is layer 1, three rows in total, starting at 0, with row 1 playing. The total is the
    // record's own figure and need not equal the number of rows printed.
    if (const auto* list = dynamic_cast<const ListInfoReceiveData*>(&record)) {
        std::string rows;
        for (const ListInfoItem& row : list->items) {
            // Five separate offers are folded into the one mark "/r". The expected texts therefore
            // tell whether a row can be recalled at all, not which of the offers it makes.
            const bool recalls =
                row.offersType3 || row.offersType4 || row.offersType5 || row.offersType6 || row.offersType7;
            // The number after "#" is the index the row itself carries, not its place in the
            // printed list. That is how a test sees that skipping an unusable row leaves the
            // indexes of the later rows as they were.
            rows += (rows.empty() ? "" : ",") + row.text + (row.folder ? "/f" : "") + (row.playable ? "/p" : "")
                    + (recalls ? "/r" : "") + (row.marked ? "/m" : "") + "#" + std::to_string(row.index);
        }
        return "L" + std::to_string(list->layer) + " T" + std::to_string(list->totalRows) + " S"
               + std::to_string(list->startRow) + " P" + std::to_string(list->playingRow) + " " + list->title + " ["
               + rows + "]";
    }
    // The seven digits stand for play, pause, stop, previous, next, repeat and shuffle, in that
    // order. "3 0000000" is transport template 3 with no button offered.
    if (const auto* transport = dynamic_cast<const TransportReceiveData*>(&record)) {
        // The buttons offered, then the tuner's band buttons where any is.
        std::string line = std::to_string(transport->transportTemplate) + " " + flagText(transport->hasPlay)
                           + flagText(transport->hasPause) + flagText(transport->hasStop)
                           + flagText(transport->hasPrevious) + flagText(transport->hasNext)
                           + flagText(transport->hasRepeat) + flagText(transport->hasShuffle);
        // The band flags are collected first and printed only if one of them is set. An expected
        // line without "bands" thus checks that no extra flag is on, while "2 0000000 bands
        // 0001100" checks that exactly the fourth and fifth of seven are.
        std::string bands;
        for (const bool flag : transport->extraFlags)
            bands += flagText(flag);
        return bands.find('1') == std::string::npos ? line : line + " bands " + bands;
    }
    // The current choice comes first and the offered ids follow in the record's order, as in
    // "straight [straight,stereo]". The current one is printed even when the list is empty, which
    // gives "straight []".
    if (const auto* choice = dynamic_cast<const SjInputReceiveData*>(&record)) {
        std::string ids;
        for (const std::string& id : choice->ids)
            ids += (ids.empty() ? "" : ",") + id;
        return choice->current + " [" + ids + "]";
    }
    // A record of a type not handled above still yields a text, so a wrong record on the expected
    // address fails the comparison and names its kind.
    return "a record of kind " + std::to_string(record.kind);
}

// The pointers refer to string literals, which live as long as the program, so the copies of a
// case that GoogleTest keeps stay valid.
struct SideCase
{
    // It becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    const char* path;  // the request whose answer has the odd member
    Members changes;   // the members that answer has in place of the healthy ones
    const char* shows; // the record that shows it
    const char* shown; // what that record shows
};

// GoogleTest prints a failing test's parameter through this operator. It finds it by
// argument-dependent lookup, so the operator has to stay in the namespace of SideCase.
std::ostream& operator<<(std::ostream& out, const SideCase& test)
{
    return out << test.name;
}

// These constants are the addresses by which firstShown picks a record out of the log. They are
// compared whole, with the colon included.
const char* const kNetworkPlay = "@KXCMainPlayInfo:";
// The CD's play time has two cases below 0: -5 is expected as "0:00", but -60000 as no time at
// all, leaving that field empty.
const char* const kCdPlay = "@KXCZone2PlayInfo:";
const char* const kTunerPlay = "@KXCZone3PlayInfo:";
const char* const kNetworkList = "@KXCMainListInfo:";
// The title of the CD's list comes from the input names, which is why the name cases look here.
// With the text 5 in place of a name the title is empty, while a name list that is no array leaves
// the id "cd" as the title.
const char* const kCdList = "@KXCZone2ListInfo:";
// Favourites are numbered from 1 by their place in the array, and an element that is no object
// keeps its number but is not counted. So [5,"x",{Net Radio, Jazz}] is expected as a total of 1
// with the one row at #3.
const char* const kNetworkFavourites = "@KXCMainNetusbPreset:";
// A tuner favourite needs both its band and its number. If either cannot be read the row stays in
// the list as "unknown/m": marked, and without the offer to recall it.
const char* const kTunerFavourites = "@KXCMainTunerPreset:";
// This is the healthy line, and also the one expected where the odd member does not show in it,
// such as the total time, repeat, shuffle or the album art. Those cases check that the odd member
// does no harm to the others.
const char* const kSong = "6 Song | Artist - Album | 0:42 |  | play";
// A playback member that cannot be read shows as stopped. The number 2 is no exception, although 2
// is the value of playing in playbackStatus: the answer has to give a text.
const char* const kSongStopped = "6 Song | Artist - Album | 0:42 |  | stop";
// "12.0" is expected to show no time, just like null or the text "12": a number written with a
// fraction does not count as a whole number, even when its value is one.
const char* const kSongNoTime = "6 Song | Artist - Album | 0:00 |  | play";
// The title is empty but its separators remain, hence the two spaces after the 6.
const char* const kSongNoTrack = "6  | Artist - Album | 0:42 |  | play";
// The title is built from the track number and the subtitle from track, artist and album. Unlike
// the network player's subtitle, it keeps its dashes when a text is absent: without the artist it
// is "Tr -  - Al", where the network player shows just "Album".
const char* const kTrack = "6 Track 2 | Tr - Ar - Al | 2:05 |  | play";
const char* const kTrackStopped = "6 Track 2 | Tr - Ar - Al | 2:05 |  | stop";
// The frequency is given in kHz and shown in MHz with two decimals, so 87500 reads "87.50".
const char* const kFmStation = "4 FM 87.50 MHz | POP - R1 - A |  | TUNED";
// The row marks follow from the row's attribute: in the list cases, a with attribute 2 shows as a
// folder, and b and c with 4 as playable. A row whose attribute cannot be read keeps its text and
// index but gets neither mark, as in "a#0".
const char* const kPage = "L1 T3 S0 P1 Net Radio [a/f#0,b/p#1,c/p#2]";

// A JSON string holding a lone high surrogate, escaped: no text decodes
// from it.
const char* const kLoneSurrogate = R"("\ud800x")";

// Each row replaces whole top-level members of one answer, so a case about a nested value, such as
// the tuner's frequency, has to write out the complete object around it. The expected text is the
// complete record, so a case also fails when a healthy member of the same answer gets lost. In the
// network list, rows that are no objects are left out without moving the others: [1,"b",null,{c}]
// shows only "c/p#3", and the total stays 3 because it comes from max_line.
const SideCase sideCases[] = {
    {"Healthy", "", {}, kNetworkPlay, kSong},
    {"NetworkPlayTimeNull", "netusb/getPlayInfo", {{"play_time", "null"}}, kNetworkPlay, kSongNoTime},
    {"NetworkPlayTimeFraction", "netusb/getPlayInfo", {{"play_time", "12.0"}}, kNetworkPlay, kSongNoTime},
    {"NetworkPlayTimeText", "netusb/getPlayInfo", {{"play_time", R"("12")"}}, kNetworkPlay, kSongNoTime},
    {"NetworkPlayTimeNegative", "netusb/getPlayInfo", {{"play_time", "-1"}}, kNetworkPlay, kSongNoTime},
    {"NetworkTotalTimeNull", "netusb/getPlayInfo", {{"total_time", "null"}}, kNetworkPlay, kSong},
    {"NetworkTrackTrue", "netusb/getPlayInfo", {{"track", "true"}}, kNetworkPlay, kSongNoTrack},
    {"NetworkArtistNumberAlbumNull", "netusb/getPlayInfo", {{"artist", "5"}, {"album", "null"}}, kNetworkPlay,
     "5 Song |  | 0:42 |  | play"},
    {"NetworkPlaybackNull", "netusb/getPlayInfo", {{"playback", "null"}}, kNetworkPlay, kSongStopped},
    {"NetworkPlaybackNumber", "netusb/getPlayInfo", {{"playback", "2"}}, kNetworkPlay, kSongStopped},
    {"NetworkRepeatNull", "netusb/getPlayInfo", {{"repeat", "null"}}, kNetworkPlay, kSong},
    {"NetworkShuffleTrue", "netusb/getPlayInfo", {{"shuffle", "true"}}, kNetworkPlay, kSong},
    {"NetworkAttributeText", "netusb/getPlayInfo", {{"attribute", R"("511")"}}, "@KXCMainTransportation:",
     "3 0000000"},
    {"NetworkAttributeHuge", "netusb/getPlayInfo", {{"attribute", "1e300"}}, "@KXCMainTransportation:",
     "3 0000000"},
    {"NetworkAttributeNegative", "netusb/getPlayInfo", {{"attribute", "-1"}}, "@KXCMainTransportation:",
     "3 0000000"},
    // A text that does not decode, in each text member of the network
    // player's information, and in each way a text may fail to.
    {"NetworkInputLoneSurrogate", "netusb/getPlayInfo", {{"input", kLoneSurrogate}}, kNetworkPlay, kSong},
    {"NetworkPlaybackLoneSurrogate", "netusb/getPlayInfo", {{"playback", kLoneSurrogate}}, kNetworkPlay,
     kSongStopped},
    {"NetworkRepeatLoneSurrogate", "netusb/getPlayInfo", {{"repeat", kLoneSurrogate}}, kNetworkPlay, kSong},
    {"NetworkShuffleLoneSurrogate", "netusb/getPlayInfo", {{"shuffle", kLoneSurrogate}}, kNetworkPlay, kSong},
    {"NetworkArtistLoneSurrogate", "netusb/getPlayInfo", {{"artist", kLoneSurrogate}}, kNetworkPlay,
     "6 Song | Album | 0:42 |  | play"},
    {"NetworkAlbumLoneSurrogate", "netusb/getPlayInfo", {{"album", kLoneSurrogate}}, kNetworkPlay,
     "6 Song | Artist | 0:42 |  | play"},
    {"NetworkTrackLoneSurrogate", "netusb/getPlayInfo", {{"track", kLoneSurrogate}}, kNetworkPlay, kSongNoTrack},
    {"NetworkArtUrlLoneSurrogate", "netusb/getPlayInfo", {{"albumart_url", kLoneSurrogate}}, kNetworkPlay, kSong},
    {"NetworkArtIdLoneSurrogate", "netusb/getPlayInfo", {{"albumart_id", kLoneSurrogate}}, kNetworkPlay, kSong},
    {"NetworkUsbTypeLoneSurrogate", "netusb/getPlayInfo", {{"usb_devicetype", kLoneSurrogate}}, kNetworkPlay,
     kSong},
    {"NetworkTrackLoneLowSurrogate", "netusb/getPlayInfo", {{"track", R"("\udc00")"}}, kNetworkPlay, kSongNoTrack},
    {"NetworkTrackHighSurrogateBeforeNoLow", "netusb/getPlayInfo", {{"track", R"("\ud83d\u0041")"}}, kNetworkPlay,
     kSongNoTrack},
    {"NetworkTrackUnknownEscape", "netusb/getPlayInfo", {{"track", R"("a\qb")"}}, kNetworkPlay, kSongNoTrack},
    {"NetworkTrackShortEscape", "netusb/getPlayInfo", {{"track", R"("a\u12")"}}, kNetworkPlay, kSongNoTrack},
    {"NetworkTrackControlCharacter", "netusb/getPlayInfo", {{"track", "\"a\x01" "b\""}}, kNetworkPlay,
     kSongNoTrack},
    {"NetworkTrackNotUtf8", "netusb/getPlayInfo", {{"track", "\"a\xff" "b\""}}, kNetworkPlay, kSongNoTrack},
    {"NetworkTrackOverlongUtf8", "netusb/getPlayInfo", {{"track", "\"a\xc0\xaf" "b\""}}, kNetworkPlay,
     kSongNoTrack},
    {"NetworkPairBesideALoneSurrogate", "netusb/getPlayInfo",
     {{"track", R"("\ud83c\udfb5 ok")"}, {"artist", kLoneSurrogate}}, kNetworkPlay,
     "6 \xf0\x9f\x8e\xb5 ok | Album | 0:42 |  | play"},
    {"CdTrackNumberNull", "cd/getPlayInfo", {{"track_number", "null"}}, kCdPlay,
     "6 Track 0 | Tr - Ar - Al | 2:05 |  | play"},
    {"CdTrackNumberNegative", "cd/getPlayInfo", {{"track_number", "-3"}}, kCdPlay,
     "6 Track 0 | Tr - Ar - Al | 2:05 |  | play"},
    {"CdPlayTimeNegative", "cd/getPlayInfo", {{"play_time", "-5"}}, kCdPlay,
     "6 Track 2 | Tr - Ar - Al | 0:00 |  | play"},
    {"CdPlayTimeNone", "cd/getPlayInfo", {{"play_time", "-60000"}, {"playback", "null"}}, kCdPlay,
     "6 Track 2 | Tr - Ar - Al |  |  | stop"},
    {"CdDiscTimeFraction", "cd/getPlayInfo", {{"disc_time", "1.5"}}, kCdPlay, kTrack},
    {"CdArtistNullTrackTrue", "cd/getPlayInfo", {{"artist", "null"}, {"track", "true"}}, kCdPlay,
     "6 Track 2 |  -  - Al | 2:05 |  | play"},
    {"CdPlaybackText", "cd/getPlayInfo", {{"playback", "[]"}}, kCdPlay, kTrackStopped},
    {"CdRepeatNumber", "cd/getPlayInfo", {{"repeat", "1"}}, kCdPlay, kTrack},
    {"CdShuffleNull", "cd/getPlayInfo", {{"shuffle", "null"}}, kCdPlay, kTrack},
    {"CdStatusLoneSurrogate", "cd/getPlayInfo", {{"device_status", kLoneSurrogate}}, kCdPlay,
     "5 No Disc |  |  |  | stop"},
    {"CdPlaybackLoneSurrogate", "cd/getPlayInfo", {{"playback", kLoneSurrogate}}, kCdPlay, kTrackStopped},
    {"CdRepeatLoneSurrogate", "cd/getPlayInfo", {{"repeat", kLoneSurrogate}}, kCdPlay, kTrack},
    {"CdShuffleLoneSurrogate", "cd/getPlayInfo", {{"shuffle", kLoneSurrogate}}, kCdPlay, kTrack},
    {"CdArtistLoneSurrogate", "cd/getPlayInfo", {{"artist", kLoneSurrogate}}, kCdPlay,
     "6 Track 2 | Tr -  - Al | 2:05 |  | play"},
    {"CdAlbumLoneSurrogate", "cd/getPlayInfo", {{"album", kLoneSurrogate}}, kCdPlay,
     "6 Track 2 | Tr - Ar -  | 2:05 |  | play"},
    {"CdTrackLoneSurrogate", "cd/getPlayInfo", {{"track", kLoneSurrogate}}, kCdPlay,
     "6 Track 2 |  - Ar - Al | 2:05 |  | play"},
    {"CdTotalTracksText", "cd/getPlayInfo", {{"total_tracks", R"("2")"}}, kCdList, "L0 T0 S0 P1 Disc []"},
    {"TunerFrequencyNull", "tuner/getPlayInfo",
     {{"fm", R"({"preset":1,"freq":null,"tuned":true,"audio_mode":"stereo"})"}}, kTunerPlay,
     "4 FM 0.00 MHz | POP - R1 - A |  | TUNED"},
    {"TunerFrequencyNegative", "tuner/getPlayInfo",
     {{"fm", R"({"preset":1,"freq":-87500,"tuned":true,"audio_mode":"stereo"})"}}, kTunerPlay,
     "4 FM 0.00 MHz | POP - R1 - A |  | TUNED"},
    {"TunerPresetFraction", "tuner/getPlayInfo",
     {{"fm", R"({"preset":1.5,"freq":87500,"tuned":true,"audio_mode":"stereo"})"}}, kTunerPlay, kFmStation},
    {"TunerRdsServiceNumber", "tuner/getPlayInfo",
     {{"rds", R"({"program_type":"POP","program_service":7,"radio_text_a":"A","radio_text_b":""})"}}, kTunerPlay,
     "4 FM 87.50 MHz | POP - A |  | TUNED"},
    {"TunerDabIdNull", "tuner/getPlayInfo",
     {{"dab", R"({"preset":0,"id":null,"status":"ready","service_label":"One","freq":225648})"}}, kTunerPlay,
     kFmStation},
    {"TunerFmAText", "tuner/getPlayInfo", {{"fm", R"("87.5")"}}, kTunerPlay, "4 FM  | POP - R1 - A |  | "},
    {"TunerRdsNull", "tuner/getPlayInfo", {{"rds", "null"}}, kTunerPlay, "3 FM 87.50 MHz |  |  | TUNED"},
    {"TunerBandsThatAreNoObjects", "tuner/getPlayInfo", {{"am", "[]"}, {"dab", "5"}}, "@KXCZone3Transportation:",
     "2 0000000 bands 0001100"},
    {"TunerBandLoneSurrogate", "tuner/getPlayInfo", {{"band", kLoneSurrogate}}, kTunerPlay, "4  |  |  | "},
    {"TunerAudioModeLoneSurrogate", "tuner/getPlayInfo",
     {{"fm", R"({"preset":1,"freq":87500,"tuned":true,"audio_mode":"\ud800x"})"}}, kTunerPlay, kFmStation},
    {"TunerRdsTextLoneSurrogate", "tuner/getPlayInfo",
     {{"rds", R"({"program_type":"POP","program_service":"\ud800x","radio_text_a":"A","radio_text_b":""})"}},
     kTunerPlay, "4 FM 87.50 MHz | POP - A |  | TUNED"},
    {"ListMaxLineNegative", "netusb/getListInfo", {{"max_line", "-5"}}, kNetworkList,
     "L1 T0 S0 P1 Net Radio [a/f#0,b/p#1,c/p#2]"},
    {"ListIndexHuge", "netusb/getListInfo", {{"index", "1e300"}}, kNetworkList, kPage},
    {"ListIndexNegative", "netusb/getListInfo", {{"index", "-1"}}, kNetworkList, kPage},
    {"ListPlayingIndexNull", "netusb/getListInfo", {{"playing_index", "null"}}, kNetworkList,
     "L1 T3 S0 P-1 Net Radio [a/f#0,b/p#1,c/p#2]"},
    {"ListPlayingIndexNegative", "netusb/getListInfo", {{"playing_index", "-5"}}, kNetworkList,
     "L1 T3 S0 P-1 Net Radio [a/f#0,b/p#1,c/p#2]"},
    {"ListMenuLayerText", "netusb/getListInfo", {{"menu_layer", R"("1")"}}, kNetworkList,
     "L0 T3 S0 P1 Net Radio [a/f#0,b/p#1,c/p#2]"},
    {"ListMenuLayerNegative", "netusb/getListInfo", {{"menu_layer", "-2"}}, kNetworkList,
     "L0 T3 S0 P1 Net Radio [a/f#0,b/p#1,c/p#2]"},
    {"ListMenuNameNumber", "netusb/getListInfo", {{"menu_name", "5"}}, kNetworkList,
     "L1 T3 S0 P1  [a/f#0,b/p#1,c/p#2]"},
    {"ListMenuNameLoneSurrogate", "netusb/getListInfo", {{"menu_name", kLoneSurrogate}}, kNetworkList,
     "L1 T3 S0 P1  [a/f#0,b/p#1,c/p#2]"},
    {"ListRowTextNull", "netusb/getListInfo",
     {{"list_info", R"([{"text":null,"attribute":2},{"text":"b","attribute":4},{"text":"c","attribute":4}])"}},
     kNetworkList, "L1 T3 S0 P1 Net Radio [/f#0,b/p#1,c/p#2]"},
    {"ListRowTextLoneSurrogate", "netusb/getListInfo",
     {{"list_info", R"([{"text":"a","attribute":2},{"text":"\ud800x","attribute":4},{"text":"c","attribute":4}])"}},
     kNetworkList, "L1 T3 S0 P1 Net Radio [a/f#0,/p#1,c/p#2]"},
    {"ListRowAttributeFraction", "netusb/getListInfo",
     {{"list_info", R"([{"text":"a","attribute":2.5},{"text":"b","attribute":4},{"text":"c","attribute":4}])"}},
     kNetworkList, "L1 T3 S0 P1 Net Radio [a#0,b/p#1,c/p#2]"},
    {"ListRowsAnObject", "netusb/getListInfo", {{"list_info", R"({"a":{"text":"a","attribute":2}})"}},
     kNetworkList, "L1 T3 S0 P1 Net Radio []"},
    {"ListRowsThatAreNoObjects", "netusb/getListInfo",
     {{"list_info", R"([1,"b",null,{"text":"c","attribute":4}])"}}, kNetworkList,
     "L1 T3 S0 P1 Net Radio [c/p#3]"},
    {"NetworkFavouriteTextNull", "netusb/getPresetInfo",
     {{"preset_info", R"([{"input":"net_radio","text":null},{"input":"unknown","text":""}])"}},
     kNetworkFavourites, "L0 T2 S0 P-1 Favorites Network [Net Radio/r#1,unknown#2]"},
    {"NetworkFavouriteTextLoneSurrogate", "netusb/getPresetInfo",
     {{"preset_info", R"([{"input":"net_radio","text":"\ud800x"},{"input":"unknown","text":""}])"}},
     kNetworkFavourites, "L0 T2 S0 P-1 Favorites Network [Net Radio/r#1,unknown#2]"},
    {"NetworkFavouriteWithoutInput", "netusb/getPresetInfo",
     {{"preset_info", R"([{"text":"Jazz"},{"input":"unknown","text":""}])"}}, kNetworkFavourites,
     "L0 T2 S0 P-1 Favorites Network [unknown#1,unknown#2]"},
    {"NetworkFavouriteInputLoneSurrogate", "netusb/getPresetInfo",
     {{"preset_info", R"([{"input":"\ud800x","text":"Jazz"},{"input":"unknown","text":""}])"}},
     kNetworkFavourites, "L0 T2 S0 P-1 Favorites Network [unknown#1,unknown#2]"},
    {"NetworkFavouritesAnObject", "netusb/getPresetInfo",
     {{"preset_info", R"({"a":{"input":"net_radio","text":"Jazz"}})"}}, kNetworkFavourites,
     "L0 T0 S0 P-1 Favorites Network []"},
    {"NetworkFavouritesThatAreNoObjects", "netusb/getPresetInfo",
     {{"preset_info", R"([5,"x",{"input":"net_radio","text":"Jazz"}])"}}, kNetworkFavourites,
     "L0 T1 S0 P-1 Favorites Network [Net Radio - Jazz/r#3]"},
    {"TunerFavouriteNumberFraction", "tuner/getPresetInfo",
     {{"preset_info", R"([{"band":"fm","number":87500},{"band":"fm","number":90.1}])"}}, kTunerFavourites,
     "L0 T2 S0 P-1 Favorites Tuner [FM 87.50 MHz/r#1,unknown/m#2]"},
    {"TunerFavouriteWithoutBand", "tuner/getPresetInfo",
     {{"preset_info", R"([{"number":87500},{"band":"fm","number":90100}])"}}, kTunerFavourites,
     "L0 T2 S0 P-1 Favorites Tuner [unknown/m#1,FM 90.10 MHz/r#2]"},
    {"TunerFavouriteBandLoneSurrogate", "tuner/getPresetInfo",
     {{"preset_info", R"([{"band":"\ud800x","number":87500},{"band":"fm","number":90100}])"}}, kTunerFavourites,
     "L0 T2 S0 P-1 Favorites Tuner [unknown/m#1,FM 90.10 MHz/r#2]"},
    {"TunerFavouritesThatAreNoObjects", "tuner/getPresetInfo",
     {{"preset_info", R"([null,{"band":"fm","number":90100}])"}}, kTunerFavourites,
     "L0 T1 S0 P-1 Favorites Tuner [FM 90.10 MHz/r#2]"},
    {"InputNameNumber", "system/getNameText",
     {{"input_list", R"([{"id":"net_radio","text":"Net Radio"},{"id":"cd","text":5}])"}}, kCdList,
     "L0 T2 S0 P1  [Track 1/p#1,Track 2/p#2]"},
    {"InputNameLoneSurrogate", "system/getNameText",
     {{"input_list", R"([{"id":"net_radio","text":"Net Radio"},{"id":"cd","text":"\ud800x"}])"}}, kCdList,
     "L0 T2 S0 P1  [Track 1/p#1,Track 2/p#2]"},
    {"InputNameIdLoneSurrogate", "system/getNameText",
     {{"input_list", R"([{"id":"\ud800x","text":"Net Radio"},{"id":"cd","text":"Disc"}])"}}, kCdList,
     "L0 T2 S0 P1 Disc [Track 1/p#1,Track 2/p#2]"},
    {"InputNamesAnObject", "system/getNameText", {{"input_list", R"({"a":{"id":"cd","text":"Disc"}})"}}, kCdList,
     "L0 T2 S0 P1 cd [Track 1/p#1,Track 2/p#2]"},
    {"SoundProgramTrue", "main/getSoundProgramList", {{"sound_program_list", R"(["straight",true,"stereo"])"}},
     "@KXCMainSoundProgram:", "straight [straight,stereo]"},
    {"SoundProgramLoneSurrogate", "main/getSoundProgramList",
     {{"sound_program_list", R"(["straight","\ud800x","stereo"])"}}, "@KXCMainSoundProgram:",
     "straight [straight,stereo]"},
    {"SoundProgramsAnObject", "main/getSoundProgramList",
     {{"sound_program_list", R"({"a":"straight","b":"stereo"})"}}, "@KXCMainSoundProgram:", "straight []"},
    {"FeaturesVolumeRangeFractions", "system/getFeatures",
     {{"zone", R"([{"id":"main","input_list":["net_radio","cd","tuner"],)"
               R"("range_step":[{"id":"volume","min":-80.5,"max":16.5,"step":0.5}]}])"}},
     kNetworkPlay, kSong},
    {"FeaturesZoneCountNull", "system/getFeatures",
     {{"system", R"({"input_list":[{"id":"cd","play_info_type":"cd"},{"id":"tuner","play_info_type":"tuner"},)"
                 R"({"id":"net_radio","play_info_type":"netusb"}],"zone_num":null})"}},
     kNetworkPlay, kSong},
    {"FeaturesZoneIdLoneSurrogate", "system/getFeatures",
     {{"zone", R"([{"id":"main","input_list":["net_radio","cd","tuner"]},{"id":"\ud800x"}])"}}, kNetworkPlay,
     kSong},
    {"FeaturesInputLoneSurrogate", "system/getFeatures",
     {{"zone", R"([{"id":"main","input_list":["net_radio","\ud800x","cd","tuner"]}])"}}, "@KXCMainInput:",
     "net_radio [net_radio,cd,tuner]"},
};

// A receiver on loopback whose answer of one request has members of an odd
// shape, and a device of it.
class OddReceiver
{
public:
    // The changes are made before the peer is built, so no request can be answered with the
    // unchanged members first.
    OddReceiver(const char* path, const Members& changes)
        : receiver(answersWith(path, changes))
    {
    }

    // The device connects on the receiver's answers and shows `shown` on
    // `shows`, and is never lost.
    void comesOnlineShowing(const std::string& shows, const std::string& shown)
    {
        // The device is built here rather than in the constructor, and it takes its host address
        // and port from the peer that already exists. It gets a plain pointer to the log, so the
        // log has to outlive it.
        device = std::make_unique<KXCDevice>(&log, receiver.hostAddress(), 7, "RX-1", "RX-1", receiver.port());
        // Only the opening timeout is replaced; the others keep their default values. It is set
        // before the device starts, so that it holds for the first connection.
        ProtocolTimeouts timeouts;
        timeouts.opening = 10 * ReceiverRecordLog::kPatience; // only what the receiver answers decides
        device->setProtocolTimeouts(timeouts);
        // A failed ASSERT returns from this function only, not from the test that called it, and
        // it needs a function returning void. Both tests call this as their last step, so nothing
        // runs on after a failure.
        ASSERT_TRUE(device->initialize());
        device->start();

        ASSERT_TRUE(log.waitForKind(ReceiveData::Connected)) << "every status answer gave the state";
        // The wait for Connected comes first, so a device that does not come online is reported as
        // such and not as a missing record. A null result means that no fitting record came in
        // time.
        const std::shared_ptr<const ReceiveData> record = firstShown(shows);
        ASSERT_TRUE(record) << "nothing shown on " << shows;
        // This is an EXPECT so that the check for a lost connection below still runs when the text
        // differs.
        EXPECT_EQ(shownBy(*record), shown);
        // The count covers the time from the start up to this moment, by which the record with the
        // odd member's effect has been logged.
        EXPECT_EQ(log.count(ReceiveData::Disconnected), 0);
    }

private:
    // It is static because it runs in the constructor's initializer list, before the receiver and
    // the device members exist. Ownership of the answers passes to the peer.
    static std::unique_ptr<KxcReceiverAnswers> answersWith(const char* path, const Members& changes)
    {
        auto answers = std::make_unique<KxcReceiverAnswers>();
        // An empty path means no change, and the answers stay as the helper builds them.
        if (*path)
            answers->change(path, changes);
        return answers;
    }

    // The first record of the address that shows content (a list cleared
    // before its content is passed over).
    std::shared_ptr<const ReceiveData> firstShown(const std::string& address)
    {
        // The shared pointer keeps the record alive for the caller after the wait is over. It
        // stays null if no entry ever fits.
        std::shared_ptr<const ReceiveData> found;
        // The result of the wait is not needed, since `found` is set exactly when the predicate
        // returns true. Each scan begins at the oldest entry, so the earliest fitting record wins.
        log.waitFor([&](const std::vector<ReceiverRecordLog::Entry>& entries) {
            for (const ReceiverRecordLog::Entry& entry : entries) {
                const auto* list = dynamic_cast<const ListInfoReceiveData*>(entry.record.get());
                // A record that is no list is taken at its first appearance, so the very first one
                // on the address must already show the expected text. A list is judged by its
                // status and not by its rows, which lets an expected empty list such as "Net Radio
                // []" be found.
                if (entry.record->address == address && (!list || list->listStatus == 1)) {
                    found = entry.record;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // Destroyed in reverse: the device closes its connection before the
    // receiver stops.
    ReceiverRecordLog log;
    LoopbackHttpPeer receiver;
    // It is null until comesOnlineShowing creates the device. Moving this member above the log or
    // the receiver would reverse the order in which they are torn down.
    std::unique_ptr<KXCDevice> device;
};

// The fixture holds no state. Each test builds its own receiver and device, so no case sees the
// answers of another.
class ReceiverWithAnOddSideAnswer : public ::testing::TestWithParam<SideCase>
{
};

TEST_P(ReceiverWithAnOddSideAnswer, ComesOnlineAndShowsTheMemberAsAbsent)
{
    // The receiver is a local of the test, so the device and the peer are gone before the next
    // case begins.
    OddReceiver receiver(GetParam().path, GetParam().changes);
    receiver.comesOnlineShowing(GetParam().shows, GetParam().shown);
}

// The generator copies the table's rows, and the lambda names each test after its row instead of
// its position. Adding a row to the table is enough to add a test.
INSTANTIATE_TEST_SUITE_P(Kxc, ReceiverWithAnOddSideAnswer, ::testing::ValuesIn(sideCases),
                         [](const ::testing::TestParamInfo<SideCase>& info) { return info.param.name; });

// A member of the players' or the lists' information that the receiver
// writes as a number, and what shows when it reads as absent. `member` is
// the member's value, with "%" where the number stands.
struct NumberPlace
{
    const char* name;
    const char* path;
    // The key names a top-level member of the answer, and its whole value is replaced. For a
    // number further in, `member` therefore carries the entire object or array around it, as the
    // "fm" and "list_info" places do.
    const char* key;
    const char* member;
    const char* shows;
    const char* shown;
};

// Most places have a counterpart in the first table and expect the same text, since a number that
// JSON does not allow has to read like any other unusable value. In ListRow the number stands
// where a row object belongs: that row is left out, and b and c keep the indexes 1 and 2.
const NumberPlace numberPlaces[] = {
    {"NetworkPlayTime", "netusb/getPlayInfo", "play_time", "%", kNetworkPlay, kSongNoTime},
    {"NetworkAttribute", "netusb/getPlayInfo", "attribute", "%", "@KXCMainTransportation:", "3 0000000"},
    {"CdTrackNumber", "cd/getPlayInfo", "track_number", "%", kCdPlay, "6 Track 0 | Tr - Ar - Al | 2:05 |  | play"},
    {"TunerFrequency", "tuner/getPlayInfo", "fm", R"({"preset":1,"freq":%,"tuned":true,"audio_mode":"stereo"})",
     kTunerPlay, "4 FM 0.00 MHz | POP - R1 - A |  | TUNED"},
    {"ListMaxLine", "netusb/getListInfo", "max_line", "%", kNetworkList, "L1 T0 S0 P1 Net Radio [a/f#0,b/p#1,c/p#2]"},
    {"ListRowAttribute", "netusb/getListInfo", "list_info",
     R"([{"text":"a","attribute":%},{"text":"b","attribute":4},{"text":"c","attribute":4}])", kNetworkList,
     "L1 T3 S0 P1 Net Radio [a#0,b/p#1,c/p#2]"},
    {"ListRow", "netusb/getListInfo", "list_info", R"([%,{"text":"b","attribute":4},{"text":"c","attribute":4}])",
     kNetworkList, "L1 T3 S0 P1 Net Radio [b/p#1,c/p#2]"},
    {"TunerFavouriteNumber", "tuner/getPresetInfo", "preset_info",
     R"([{"band":"fm","number":%},{"band":"fm","number":90100}])", kTunerFavourites,
     "L0 T2 S0 P-1 Favorites Tuner [unknown/m#1,FM 90.10 MHz/r#2]"},
};

// GoogleTest prints a tuple element by element, so this gives the place's name in a failure
// message next to the number.
std::ostream& operator<<(std::ostream& out, const NumberPlace& place)
{
    return out << place.name;
}

using NumberCase = std::tuple<std::string, NumberPlace>;

// The parameter is a pair of number and place, which lets one test body cover every combination.
class ReceiverWithANumberJsonDoesNotAllow : public ::testing::TestWithParam<NumberCase>
{
};

// Each number JSON does not allow, in each place: the member reads as
// absent and the rest of its answer shows, as the answers of a receiver
// that writes them so should.
TEST_P(ReceiverWithANumberJsonDoesNotAllow, ComesOnlineAndShowsTheMemberAsAbsent)
{
    // The names are bound by reference to the parts of the parameter, so the text is copied into
    // `member` before it is changed.
    const auto& [number, place] = GetParam();
    std::string member = place.member;
    // Only the first "%" is replaced, so a place holds exactly one. Without any, find returns npos
    // and replace throws std::out_of_range. Were the number +5, the "fm" member would become
    // {"preset":1,"freq":+5,"tuned":true,"audio_mode":"stereo"}.
    member.replace(member.find('%'), 1, number);
    OddReceiver receiver(place.path, {{place.key, member}});
    receiver.comesOnlineShowing(place.shows, place.shown);
}

// GoogleTest allows only letters, digits and underscores in a test name, so the signs of a number
// are spelled out. For the place NetworkPlayTime, a number written +.5 would give
// "NetworkPlayTime_PlusPoint5".
std::string numberCaseName(const ::testing::TestParamInfo<NumberCase>& info)
{
    std::string name = std::get<1>(info.param).name + std::string("_");
    for (const char c : std::get<0>(info.param)) {
        // The cast is needed because std::isalnum is undefined for negative values other than EOF,
        // which a plain char can hold. A character that is neither alphanumeric, a point nor a
        // plus is spelled "Minus", so a number with some other sign would need its own word here
        // to keep the names distinct.
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else
            name += c == '.' ? "Point" : c == '+' ? "Plus" : "Minus";
    }
    return name;
}

// Combine pairs every number with every place, so each number added to the helper's list brings
// one more test for each row of numberPlaces. The order of the two generators must match the order
// of the types in NumberCase.
INSTANTIATE_TEST_SUITE_P(Kxc, ReceiverWithANumberJsonDoesNotAllow,
                         ::testing::Combine(::testing::ValuesIn(KxcReceiverAnswers::numbersJsonDoesNotAllow()),
                                            ::testing::ValuesIn(numberPlaces)),
                         numberCaseName);

} // namespace
