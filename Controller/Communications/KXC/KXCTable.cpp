/*
 * Builds the request table and answers lookups in it. The first call of instance() runs the
 * constructor, which fills entries_ in three steps: the zone rows repeated for each zone, the rows
 * outside that pattern, and the album art. Nothing writes to the map after that. Lookups match a
 * key exactly, so a caller must spell it as its row does, colons included.
 */
#include "Controller/Communications/KXC/KXCTable.h"

#include "Controller/Communications/KXC/KxcZone.h"

#include <tuple>

namespace TRLN_Communications {

namespace {

const std::string kBase = "/KorvanExtendedControl/v1/";

} // namespace

const KXCTable& KXCTable::instance()
{
    // The language initialises a local static once, so threads that race to the first call wait
    // for the finished table.
    static const KXCTable table;
    return table;
}

KXCTable::KXCTable()
{
    using E = KeyEffect;
    for (std::size_t zone = 0; zone < KxcZone::kCount; ++zone) {
        const std::string path = kBase + KxcZone::id(zone) + "/";
        // For a zone with the id main, the Volume row becomes
        // /KorvanExtendedControl/v1/main/setVolume?volume=%s. PowerOn takes the power text as its
        // argument and so sets a value, while PowerToggle has its text fixed in the target.
        const std::vector<std::tuple<const char*, const char*, KeyEffect>> zoneRequests = {
            {"Status", "getStatus", E::Query},
            {"PowerOn", "setPower?power=%s", E::Value},
            {"PowerToggle", "setPower?power=toggle", E::Action},
            {"Volume", "setVolume?volume=%s", E::Value},
            {"Input", "setInput?input=%s", E::Value},
            {"SoundProgramList", "getSoundProgramList", E::Query},
            {"SoundProgram", "setSoundProgram?program=%s", E::Value},
        };
        // Assigning by key means that a repeated key replaces the earlier entry silently.
        for (const auto& [family, function, effect] : zoneRequests)
            entries_[KxcZone::key(zone, family)] = Entry{path + function, effect};
    }
    // The arguments fill the %s places in order, so the tuner recall needs number, zone and band
    // in that sequence. The list query and its Seek twin share one target; only the key, which
    // comes back with the reply, tells them apart.
    const std::vector<std::tuple<const char*, const char*, KeyEffect>> others = {
        {"@KXCDeviceInfo::", "system/getDeviceInfo", E::Query},
        {"@KXCFeatures:", "system/getFeatures", E::Query},
        {"@KXCNameText:", "system/getNameText", E::Query},
        {"@KXCCdTrayToggle:", "cd/toggleTray", E::Action},
        {"@KXCCdPlayInfo:", "cd/getPlayInfo", E::Query},
        {"@KXCTunerPlayInfo:", "tuner/getPlayInfo", E::Query},
        {"@KXCNetusbPlayInfo:", "netusb/getPlayInfo", E::Query},
        {"@KXCNetusbListInfo:", "netusb/getListInfo?index=%s&input=%s&size=8", E::Query},
        {"@KXCNetusbListInfoSeek:", "netusb/getListInfo?index=%s&input=%s&size=8", E::Query},
        {"@KXCNetusbListControlPlay:", "netusb/setListControl?list_id=main&type=play&index=%s&zone=%s", E::Action},
        {"@KXCNetusbListControlReturn:", "netusb/setListControl?list_id=main&type=return&index=%s", E::Action},
        {"@KXCNetusbListControlSelect:", "netusb/setListControl?list_id=main&type=select&index=%s", E::Action},
        {"@KXCCdTransportationTrackSelect:", "cd/setPlayback?playback=track_select&num=%s", E::Action},
        {"@KXCCdTransportationPlayback:", "cd/setPlayback?playback=%s", E::Action},
        {"@KXCCdTransportationRepeat:", "cd/toggleRepeat", E::Action},
        {"@KXCCdTransportationShuffle:", "cd/toggleShuffle", E::Action},
        {"@KXCTunerTransportationBand:", "tuner/setBand?band=%s", E::Value},
        {"@KXCTunerTransportationFreq:", "tuner/setFreq?band=%s&tuning=%s", E::Action},
        {"@KXCTunerTransportationDab:", "tuner/setDabService?dir=%s", E::Action},
        {"@KXCNetusbTransportationPlayback:", "netusb/setPlayback?playback=%s", E::Action},
        {"@KXCNetusbTransportationRepeat:", "netusb/toggleRepeat", E::Action},
        {"@KXCNetusbTransportationShuffle:", "netusb/toggleShuffle", E::Action},
        {"@KXCFavoritesTunerAm:", "tuner/getPresetInfo?band=am", E::Query},
        {"@KXCFavoritesTunerFm:", "tuner/getPresetInfo?band=fm", E::Query},
        {"@KXCFavoritesTunerDab:", "tuner/getPresetInfo?band=dab", E::Query},
        {"@KXCFavoritesTunerCommon:", "tuner/getPresetInfo?band=common", E::Query},
        {"@KXCFavoritesNetwork:", "netusb/getPresetInfo", E::Query},
        {"@KXCTunerPresetControlRecall:", "tuner/recallPreset?num=%s&zone=%s&band=%s", E::Action},
        {"@KXCNetusbPresetControlRecall:", "netusb/recallPreset?num=%s&zone=%s", E::Action},
    };
    for (const auto& [key, path, effect] : others)
        entries_[key] = Entry{kBase + path, effect};
    // The album art lives at a path the receiver names; the whole target is
    // the one argument. Only the device fetches it, at a path it checked.
    entries_[kAlbumArtKey] = Entry{"%s", E::Internal};
}

std::string KXCTable::requestTemplate(const std::string& key) const
{
    // A miss adds nothing to the map. No row has an empty target, so an empty result means an
    // unknown key.
    const auto entry = entries_.find(key);
    return entry != entries_.end() ? entry->second.target : std::string();
}

std::optional<KeyEffect> KXCTable::effect(const std::string& key) const
{
    // The conversion is spelled out because KeyEffect and nullopt have no common type for the
    // conditional operator.
    const auto entry = entries_.find(key);
    return entry != entries_.end() ? std::optional<KeyEffect>(entry->second.effect) : std::nullopt;
}

std::vector<TableKey> KXCTable::keys() const
{
    std::vector<TableKey> keys;
    for (const auto& [key, entry] : entries_)
        keys.push_back({key, entry.effect});
    return keys;
}

} // namespace TRLN_Communications
