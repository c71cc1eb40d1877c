#include "Controller/Communications/KXC/KXCTable.h"

#include "Controller/Communications/KXC/KxcZone.h"

namespace TRLN_Communications {

namespace {

const std::string kBase = "/KorvanExtendedControl/v1/";

} // namespace

const KXCTable& KXCTable::instance()
{
    static const KXCTable table;
    return table;
}

KXCTable::KXCTable()
{
    for (std::size_t zone = 0; zone < KxcZone::kCount; ++zone) {
        const std::string path = kBase + KxcZone::id(zone) + "/";
        templates_[KxcZone::key(zone, "Status")] = path + "getStatus";
        templates_[KxcZone::key(zone, "PowerOn")] = path + "setPower?power=%s";
        templates_[KxcZone::key(zone, "PowerToggle")] = path + "setPower?power=toggle";
        templates_[KxcZone::key(zone, "Volume")] = path + "setVolume?volume=%s";
        templates_[KxcZone::key(zone, "Input")] = path + "setInput?input=%s";
        templates_[KxcZone::key(zone, "SoundProgramList")] = path + "getSoundProgramList";
        templates_[KxcZone::key(zone, "SoundProgram")] = path + "setSoundProgram?program=%s";
    }
    const std::map<std::string, std::string> others = {
        {"@KXCDeviceInfo::", "system/getDeviceInfo"},
        {"@KXCFeatures:", "system/getFeatures"},
        {"@KXCNameText:", "system/getNameText"},
        {"@KXCCdTrayToggle:", "cd/toggleTray"},
        {"@KXCCdPlayInfo:", "cd/getPlayInfo"},
        {"@KXCTunerPlayInfo:", "tuner/getPlayInfo"},
        {"@KXCNetusbPlayInfo:", "netusb/getPlayInfo"},
        {"@KXCNetusbListInfo:", "netusb/getListInfo?index=%s&input=%s&size=8"},
        {"@KXCNetusbListInfoSeek:", "netusb/getListInfo?index=%s&input=%s&size=8"},
        {"@KXCNetusbListControlPlay:", "netusb/setListControl?list_id=main&type=play&index=%s&zone=%s"},
        {"@KXCNetusbListControlReturn:", "netusb/setListControl?list_id=main&type=return&index=%s"},
        {"@KXCNetusbListControlSelect:", "netusb/setListControl?list_id=main&type=select&index=%s"},
        {"@KXCCdTransportationTrackSelect:", "cd/setPlayback?playback=track_select&num=%s"},
        {"@KXCCdTransportationPlayback:", "cd/setPlayback?playback=%s"},
        {"@KXCCdTransportationRepeat:", "cd/toggleRepeat"},
        {"@KXCCdTransportationShuffle:", "cd/toggleShuffle"},
        {"@KXCTunerTransportationBand:", "tuner/setBand?band=%s"},
        {"@KXCTunerTransportationFreq:", "tuner/setFreq?band=%s&tuning=%s"},
        {"@KXCTunerTransportationDab:", "tuner/setDabService?dir=%s"},
        {"@KXCNetusbTransportationPlayback:", "netusb/setPlayback?playback=%s"},
        {"@KXCNetusbTransportationRepeat:", "netusb/toggleRepeat"},
        {"@KXCNetusbTransportationShuffle:", "netusb/toggleShuffle"},
        {"@KXCFavoritesTunerAm:", "tuner/getPresetInfo?band=am"},
        {"@KXCFavoritesTunerFm:", "tuner/getPresetInfo?band=fm"},
        {"@KXCFavoritesTunerDab:", "tuner/getPresetInfo?band=dab"},
        {"@KXCFavoritesTunerCommon:", "tuner/getPresetInfo?band=common"},
        {"@KXCFavoritesNetwork:", "netusb/getPresetInfo"},
        {"@KXCTunerPresetControlRecall:", "tuner/recallPreset?num=%s&zone=%s&band=%s"},
        {"@KXCNetusbPresetControlRecall:", "netusb/recallPreset?num=%s&zone=%s"},
    };
    for (const auto& [key, path] : others)
        templates_[key] = kBase + path;
    // The album art lives at a path the receiver names; the whole target is
    // the one argument.
    templates_[kAlbumArtKey] = "%s";
}

std::string KXCTable::requestTemplate(const std::string& key) const
{
    const auto entry = templates_.find(key);
    return entry != templates_.end() ? entry->second : std::string();
}

bool KXCTable::isToggleKey(const std::string& key) const
{
    if (key == "@KXCCdTrayToggle:")
        return true;
    const std::optional<KxcZone::Key> zoneKey = KxcZone::parseKey(key);
    return zoneKey && zoneKey->family == "PowerToggle";
}

bool KXCTable::isQuery(const std::string& key) const
{
    if (key == kAlbumArtKey)
        return true;
    const std::string target = requestTemplate(key);
    const std::size_t name = target.rfind('/');
    return name != std::string::npos && target.compare(name + 1, 3, "get") == 0;
}

} // namespace TRLN_Communications
