// A KXC receiver whose every status answer gives its state, while one of its
// other answers (player or list information, favourites, names, sound
// programs, features) has one member of an odd shape: the receiver comes
// online, the member reads as if it were absent, and the rest of that answer
// is shown. The receiver is a small HTTP peer of this test on loopback.

#include "Controller/Communications/KXC/KXCDevice.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "tests/Support/LoopbackTcpPeer.h"
#include "tests/Support/ReceiverRecordLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace TRLN_Communications;
using namespace std::chrono_literals;

namespace {

// The members of a JSON object, each value as JSON text, in order.
using Members = std::vector<std::pair<std::string, std::string>>;

std::string objectText(const Members& members)
{
    std::string text = "{";
    for (const auto& [key, value] : members)
        text += (text.size() > 1 ? "," : "") + ("\"" + key + "\":") + value;
    return text + "}";
}

// The members with those of `changes` in place of the same keys.
Members changed(Members members, const Members& changes)
{
    for (const auto& [key, value] : changes) {
        bool found = false;
        for (auto& member : members) {
            if (member.first == key) {
                member.second = value;
                found = true;
            }
        }
        if (!found)
            members.emplace_back(key, value);
    }
    return members;
}

const std::string kZoneFeatures =
    R"("input_list":["net_radio","cd","tuner"],"range_step":[{"id":"volume","min":0,"max":161,"step":1}])";
const std::string kSystem =
    R"({"input_list":[{"id":"cd","play_info_type":"cd"},{"id":"tuner","play_info_type":"tuner"},)"
    R"({"id":"net_radio","play_info_type":"netusb"}],"zone_num":3})";
const std::string kListItems =
    R"([{"text":"a","attribute":2},{"text":"b","attribute":4},{"text":"c","attribute":4}])";
const std::string kFm = R"({"preset":1,"freq":87500,"tuned":true,"audio_mode":"stereo"})";
const std::string kRds = R"({"program_type":"POP","program_service":"R1","radio_text_a":"A","radio_text_b":""})";

Members zoneStatus(const std::string& input)
{
    return {{"response_code", "0"}, {"power", R"("on")"}, {"volume", "80"}, {"input", input},
            {"sound_program", R"("straight")"}};
}

// A healthy receiver's answer to each request path (without its query):
// zone main plays the network player, zone2 the CD, zone3 the tuner.
const std::map<std::string, Members>& healthyAnswers()
{
    static const std::map<std::string, Members> answers = {
        {"system/getDeviceInfo", {{"response_code", "0"}, {"model_name", R"("RX-1")"}}},
        {"system/getFeatures",
         {{"response_code", "0"},
          {"system", kSystem},
          {"zone", R"([{"id":"main",)" + kZoneFeatures + R"(},{"id":"zone2",)" + kZoneFeatures
                       + R"(},{"id":"zone3",)" + kZoneFeatures + "}]"},
          {"tuner", R"({"func_list":["fm"],"preset":{"type":"common"}})"}}},
        {"system/getNameText",
         {{"response_code", "0"},
          {"input_list", R"([{"id":"net_radio","text":"Net Radio"},{"id":"cd","text":"Disc"}])"}}},
        {"main/getSoundProgramList", {{"response_code", "0"}, {"sound_program_list", R"(["straight","stereo"])"}}},
        {"main/getStatus", zoneStatus(R"("net_radio")")},
        {"zone2/getStatus", zoneStatus(R"("cd")")},
        {"zone3/getStatus", zoneStatus(R"("tuner")")},
        {"cd/getPlayInfo",
         {{"response_code", "0"}, {"device_status", R"("ready")"}, {"playback", R"("play")"},
          {"repeat", R"("off")"}, {"shuffle", R"("off")"}, {"play_time", "125"}, {"total_time", "300"},
          {"disc_time", "2400"}, {"track_number", "2"}, {"total_tracks", "2"}, {"artist", R"("Ar")"},
          {"album", R"("Al")"}, {"track", R"("Tr")"}}},
        {"tuner/getPlayInfo",
         {{"response_code", "0"}, {"band", R"("fm")"}, {"auto_scan", "false"}, {"fm", kFm}, {"rds", kRds}}},
        {"netusb/getPlayInfo",
         {{"response_code", "0"}, {"input", R"("net_radio")"}, {"playback", R"("play")"}, {"repeat", R"("off")"},
          {"shuffle", R"("off")"}, {"play_time", "42"}, {"total_time", "300"}, {"artist", R"("Artist")"},
          {"album", R"("Album")"}, {"track", R"("Song")"}, {"albumart_url", R"("")"}, {"albumart_id", "1"},
          {"usb_devicetype", R"("")"}, {"attribute", "511"}}},
        {"netusb/getListInfo",
         {{"response_code", "0"}, {"menu_layer", "1"}, {"max_line", "3"}, {"index", "0"}, {"playing_index", "1"},
          {"menu_name", R"("Net Radio")"}, {"list_info", kListItems}}},
        {"netusb/getPresetInfo",
         {{"response_code", "0"},
          {"preset_info", R"([{"input":"net_radio","text":"Jazz"},{"input":"unknown","text":""}])"}}},
        {"tuner/getPresetInfo",
         {{"response_code", "0"}, {"preset_info", R"([{"band":"fm","number":87500},{"band":"fm","number":90100}])"}}},
    };
    return answers;
}

// A receiver on its own loopback address: every request on its one
// connection gets the healthy answer of its path, but the odd one.
class SideAnsweringReceiver
{
public:
    SideAnsweringReceiver(std::string oddPath, std::string oddAnswer)
        : oddPath_(std::move(oddPath)), oddAnswer_(std::move(oddAnswer)), thread_([this] { serve(); })
    {
    }
    // Ends when the device has closed its connection.
    ~SideAnsweringReceiver() { thread_.join(); }

    std::uint32_t hostAddress() const { return peer_.hostAddress(); }
    std::uint16_t port() const { return peer_.port(); }

private:
    void serve()
    {
        if (!peer_.accept())
            return;
        for (;;) {
            const std::string head = peer_.receiveThrough("\r\n\r\n");
            if (head.empty())
                return;
            const std::string body = answerTo(pathOf(head));
            if (!peer_.trySend("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                               + std::to_string(body.size()) + "\r\n\r\n" + body))
                return;
        }
    }

    // "GET /KorvanExtendedControl/v1/main/getStatus?x=1 HTTP/1.1" gives
    // "main/getStatus".
    static std::string pathOf(const std::string& head)
    {
        const std::string prefix = "GET /KorvanExtendedControl/v1/";
        if (head.compare(0, prefix.size(), prefix) != 0)
            return std::string();
        const std::size_t end = head.find_first_of("? ", prefix.size());
        return head.substr(prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
    }

    std::string answerTo(const std::string& path) const
    {
        if (!oddPath_.empty() && path == oddPath_)
            return oddAnswer_;
        const auto healthy = healthyAnswers().find(path);
        return healthy != healthyAnswers().end() ? objectText(healthy->second) : R"({"response_code":0})";
    }

    const std::string oddPath_;
    const std::string oddAnswer_;
    LoopbackTcpPeer peer_;
    std::thread thread_;
};

std::string flagText(bool flag)
{
    return flag ? "1" : "0";
}

// What a record shows, in one line.
std::string shownBy(const ReceiveData& record)
{
    if (const auto* play = dynamic_cast<const PlayInfoReceiveData*>(&record))
        return std::to_string(play->playInfoTemplate) + " " + play->titleText + " | " + play->subtitleText + " | "
               + play->timeText + " | " + play->extraText;
    if (const auto* list = dynamic_cast<const ListInfoReceiveData*>(&record)) {
        std::string rows;
        for (const ListInfoItem& row : list->items)
            rows += (rows.empty() ? "" : ",") + row.text + (row.folder ? "/f" : "") + (row.playable ? "/p" : "");
        return "L" + std::to_string(list->layer) + " T" + std::to_string(list->totalRows) + " S"
               + std::to_string(list->startRow) + " P" + std::to_string(list->playingRow) + " " + list->title + " ["
               + rows + "]";
    }
    if (const auto* transport = dynamic_cast<const TransportReceiveData*>(&record))
        return std::to_string(transport->transportTemplate) + " " + flagText(transport->hasPlay)
               + flagText(transport->hasPause) + flagText(transport->hasStop) + flagText(transport->hasPrevious)
               + flagText(transport->hasNext) + flagText(transport->hasRepeat) + flagText(transport->hasShuffle);
    if (const auto* choice = dynamic_cast<const SjInputReceiveData*>(&record)) {
        std::string ids;
        for (const std::string& id : choice->ids)
            ids += (ids.empty() ? "" : ",") + id;
        return choice->current + " [" + ids + "]";
    }
    return "a record of kind " + std::to_string(record.kind);
}

struct SideCase
{
    const char* name;
    const char* path;  // the request whose answer has the odd member
    Members changes;   // the members that answer has in place of the healthy ones
    const char* shows; // the record that shows it
    const char* shown; // what that record shows
};

std::ostream& operator<<(std::ostream& out, const SideCase& test)
{
    return out << test.name;
}

const char* const kNetworkPlay = "@KXCMainPlayInfo:";
const char* const kCdPlay = "@KXCZone2PlayInfo:";
const char* const kTunerPlay = "@KXCZone3PlayInfo:";
const char* const kNetworkList = "@KXCMainListInfo:";
const char* const kCdList = "@KXCZone2ListInfo:";
const char* const kSong = "6 Song | Artist - Album | 0:42 | ";
const char* const kTrack = "6 Track 2 | Tr - Ar - Al | 2:05 | ";
const char* const kFmStation = "4 FM 87.50 MHz | POP - R1 - A |  | TUNED";
const char* const kPage = "L1 T3 S0 P1 Net Radio [a/f,b/p,c/p]";

const SideCase sideCases[] = {
    {"Healthy", "", {}, kNetworkPlay, kSong},
    {"NetworkPlayTimeNull", "netusb/getPlayInfo", {{"play_time", "null"}}, kNetworkPlay,
     "6 Song | Artist - Album | 0:00 | "},
    {"NetworkPlayTimeFraction", "netusb/getPlayInfo", {{"play_time", "12.0"}}, kNetworkPlay,
     "6 Song | Artist - Album | 0:00 | "},
    {"NetworkPlayTimeText", "netusb/getPlayInfo", {{"play_time", R"("12")"}}, kNetworkPlay,
     "6 Song | Artist - Album | 0:00 | "},
    {"NetworkTotalTimeNull", "netusb/getPlayInfo", {{"total_time", "null"}}, kNetworkPlay, kSong},
    {"NetworkTrackTrue", "netusb/getPlayInfo", {{"track", "true"}}, kNetworkPlay, "6  | Artist - Album | 0:42 | "},
    {"NetworkArtistNumberAlbumNull", "netusb/getPlayInfo", {{"artist", "5"}, {"album", "null"}}, kNetworkPlay,
     "5 Song |  | 0:42 | "},
    {"NetworkAttributeText", "netusb/getPlayInfo", {{"attribute", R"("511")"}}, "@KXCMainTransportation:",
     "3 0000000"},
    {"NetworkAttributeHuge", "netusb/getPlayInfo", {{"attribute", "1e300"}}, "@KXCMainTransportation:",
     "3 0000000"},
    {"CdTrackNumberNull", "cd/getPlayInfo", {{"track_number", "null"}}, kCdPlay, "6 Track 0 | Tr - Ar - Al | 2:05 | "},
    {"CdDiscTimeFraction", "cd/getPlayInfo", {{"disc_time", "1.5"}}, kCdPlay, kTrack},
    {"CdArtistNullTrackTrue", "cd/getPlayInfo", {{"artist", "null"}, {"track", "true"}}, kCdPlay,
     "6 Track 2 |  -  - Al | 2:05 | "},
    {"CdTotalTracksText", "cd/getPlayInfo", {{"total_tracks", R"("2")"}}, kCdList, "L0 T0 S0 P1 Disc []"},
    {"TunerFrequencyNull", "tuner/getPlayInfo",
     {{"fm", R"({"preset":1,"freq":null,"tuned":true,"audio_mode":"stereo"})"}}, kTunerPlay,
     "4 FM 0.00 MHz | POP - R1 - A |  | TUNED"},
    {"TunerPresetFraction", "tuner/getPlayInfo",
     {{"fm", R"({"preset":1.5,"freq":87500,"tuned":true,"audio_mode":"stereo"})"}}, kTunerPlay, kFmStation},
    {"TunerRdsServiceNumber", "tuner/getPlayInfo",
     {{"rds", R"({"program_type":"POP","program_service":7,"radio_text_a":"A","radio_text_b":""})"}}, kTunerPlay,
     "4 FM 87.50 MHz | POP - A |  | TUNED"},
    {"TunerDabIdNull", "tuner/getPlayInfo",
     {{"dab", R"({"preset":0,"id":null,"status":"ready","service_label":"One","freq":225648})"}}, kTunerPlay,
     kFmStation},
    {"ListMaxLineNegative", "netusb/getListInfo", {{"max_line", "-5"}}, kNetworkList,
     "L1 T0 S0 P1 Net Radio [a/f,b/p,c/p]"},
    {"ListIndexHuge", "netusb/getListInfo", {{"index", "1e300"}}, kNetworkList, kPage},
    {"ListPlayingIndexNull", "netusb/getListInfo", {{"playing_index", "null"}}, kNetworkList,
     "L1 T3 S0 P-1 Net Radio [a/f,b/p,c/p]"},
    {"ListMenuLayerText", "netusb/getListInfo", {{"menu_layer", R"("1")"}}, kNetworkList,
     "L0 T3 S0 P1 Net Radio [a/f,b/p,c/p]"},
    {"ListMenuNameNumber", "netusb/getListInfo", {{"menu_name", "5"}}, kNetworkList, "L1 T3 S0 P1  [a/f,b/p,c/p]"},
    {"ListRowTextNull", "netusb/getListInfo",
     {{"list_info", R"([{"text":null,"attribute":2},{"text":"b","attribute":4},{"text":"c","attribute":4}])"}},
     kNetworkList, "L1 T3 S0 P1 Net Radio [/f,b/p,c/p]"},
    {"ListRowAttributeFraction", "netusb/getListInfo",
     {{"list_info", R"([{"text":"a","attribute":2.5},{"text":"b","attribute":4},{"text":"c","attribute":4}])"}},
     kNetworkList, "L1 T3 S0 P1 Net Radio [a,b/p,c/p]"},
    {"NetworkFavouriteTextNull", "netusb/getPresetInfo",
     {{"preset_info", R"([{"input":"net_radio","text":null},{"input":"unknown","text":""}])"}},
     "@KXCMainNetusbPreset:", "L0 T2 S0 P-1 Favorites Network [Net Radio,unknown]"},
    {"TunerFavouriteNumberFraction", "tuner/getPresetInfo",
     {{"preset_info", R"([{"band":"fm","number":87500},{"band":"fm","number":90.1}])"}}, "@KXCMainTunerPreset:",
     "L0 T2 S0 P-1 Favorites Tuner [FM 87.50 MHz,unknown]"},
    {"InputNameNumber", "system/getNameText",
     {{"input_list", R"([{"id":"net_radio","text":"Net Radio"},{"id":"cd","text":5}])"}}, kCdList,
     "L0 T2 S0 P1  [Track 1/p,Track 2/p]"},
    {"SoundProgramTrue", "main/getSoundProgramList", {{"sound_program_list", R"(["straight",true,"stereo"])"}},
     "@KXCMainSoundProgram:", "straight [straight,stereo]"},
    {"FeaturesVolumeRangeFractions", "system/getFeatures",
     {{"zone", R"([{"id":"main","input_list":["net_radio","cd","tuner"],)"
               R"("range_step":[{"id":"volume","min":-80.5,"max":16.5,"step":0.5}]}])"}},
     kNetworkPlay, kSong},
    {"FeaturesZoneCountNull", "system/getFeatures",
     {{"system", R"({"input_list":[{"id":"cd","play_info_type":"cd"},{"id":"tuner","play_info_type":"tuner"},)"
                 R"({"id":"net_radio","play_info_type":"netusb"}],"zone_num":null})"}},
     kNetworkPlay, kSong},
};

class ReceiverWithAnOddSideAnswer : public ::testing::TestWithParam<SideCase>
{
protected:
    static std::string oddAnswer()
    {
        const auto healthy = healthyAnswers().find(GetParam().path);
        return objectText(changed(healthy != healthyAnswers().end() ? healthy->second : Members(), GetParam().changes));
    }

    // The first record of the address that shows content (a list cleared
    // before its content is passed over).
    std::shared_ptr<const ReceiveData> shown(const std::string& address)
    {
        std::shared_ptr<const ReceiveData> found;
        log.waitFor([&](const std::vector<ReceiverRecordLog::Entry>& entries) {
            for (const ReceiverRecordLog::Entry& entry : entries) {
                const auto* list = dynamic_cast<const ListInfoReceiveData*>(entry.record.get());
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
    // receiver waits for that.
    ReceiverRecordLog log;
    SideAnsweringReceiver receiver{GetParam().path, oddAnswer()};
    std::unique_ptr<KXCDevice> device;
};

TEST_P(ReceiverWithAnOddSideAnswer, ComesOnlineAndShowsTheMemberAsAbsent)
{
    device = std::make_unique<KXCDevice>(&log, receiver.hostAddress(), 7, "RX-1", "RX-1", receiver.port());
    ProtocolTimeouts timeouts;
    timeouts.opening = 10 * ReceiverRecordLog::kPatience; // only what the receiver answers decides
    device->setProtocolTimeouts(timeouts);
    ASSERT_TRUE(device->initialize());
    device->start();

    ASSERT_TRUE(log.waitForKind(ReceiveData::Connected)) << "every status answer gave the state";
    const std::shared_ptr<const ReceiveData> record = shown(GetParam().shows);
    ASSERT_TRUE(record) << "nothing shown on " << GetParam().shows;
    EXPECT_EQ(shownBy(*record), GetParam().shown);
    EXPECT_EQ(log.count(ReceiveData::Disconnected), 0);
}

INSTANTIATE_TEST_SUITE_P(Kxc, ReceiverWithAnOddSideAnswer, ::testing::ValuesIn(sideCases),
                         [](const ::testing::TestParamInfo<SideCase>& info) { return info.param.name; });

} // namespace
