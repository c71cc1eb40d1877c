#include "Controller/Communications/KXC/KxcUnitParts.h"

#include "Controller/Communications/KXC/KXCTable.h"
#include "Controller/Communications/KXC/KxcHeldRecords.h"
#include "Controller/Communications/KXC/KxcZone.h"
#include "Controller/Communications/KXC/Records/KxcFeatures.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace TRLN_Communications {

namespace {

// The keys of a source shared by all zones, by their start, with the play
// information type of the inputs that play it.
const std::array<std::pair<const char*, const char*>, 5> kSourceKeys = {{
    {"@KXCCd", "cd"},
    {"@KXCTuner", "tuner"},
    {"@KXCFavoritesTuner", "tuner"},
    {"@KXCNetusb", "netusb"},
    {"@KXCFavoritesNetwork", "netusb"},
}};

// The zone keys the device answers and reports under without a request of
// their own in the table; the zone keys with a request are the table's.
const std::array<const char*, 6> kReportedZoneFamilies = {
    "PlayInfo", "Transportation", "RefNetusbAlbumArt", "ListInfo", "TunerPreset", "NetusbPreset",
};

// The source a key belongs to: a zone's favourites belong to the player
// they recall; the other zone keys to the zone alone.
std::optional<std::string> sourceOf(const std::string& key, const std::optional<KxcZone::Key>& zoneKey)
{
    if (zoneKey) {
        if (zoneKey->family == "TunerPreset")
            return std::string("tuner");
        if (zoneKey->family == "NetusbPreset")
            return std::string("netusb");
        return std::nullopt;
    }
    for (const auto& [start, source] : kSourceKeys) {
        if (key.compare(0, std::char_traits<char>::length(start), start) == 0)
            return std::string(source);
    }
    return std::nullopt;
}

bool listsZone(const KxcFeatures& features, std::size_t zone)
{
    const std::string id = KxcZone::id(zone);
    for (std::size_t index = 0; index < features.zoneCount(); ++index) {
        if (features.zoneId(index) == id)
            return true;
    }
    return false;
}

} // namespace

bool KxcUnitParts::has(const KxcFeatures& features, const std::string& key)
{
    const std::optional<KxcZone::Key> zoneKey = KxcZone::parseKey(key);
    if (zoneKey && !listsZone(features, zoneKey->zone))
        return false;
    const std::optional<std::string> source = sourceOf(key, zoneKey);
    if (source && !features.hasInput(*source))
        return false;
    for (std::size_t band = 0; band < KxcHeldRecords::TunerPresetBandCount; ++band) {
        if (key == KxcHeldRecords::tunerPresetKey(band)) {
            const std::vector<std::size_t> kept = tunerPresetBands(features);
            return std::find(kept.begin(), kept.end(), band) != kept.end();
        }
    }
    return true;
}

std::vector<std::string> KxcUnitParts::keysWithout(const KxcFeatures& features)
{
    std::set<std::string> keys;
    for (const TableKey& entry : KXCTable::instance().keys())
        keys.insert(entry.key);
    for (std::size_t zone = 0; zone < KxcZone::kCount; ++zone) {
        for (const char* family : kReportedZoneFamilies)
            keys.insert(KxcZone::key(zone, family));
    }
    std::vector<std::string> lacking;
    std::copy_if(keys.begin(), keys.end(), std::back_inserter(lacking),
                 [&](const std::string& key) { return !has(features, key); });
    return lacking;
}

std::vector<std::size_t> KxcUnitParts::tunerPresetBands(const KxcFeatures& features)
{
    if (!features.hasInput("tuner"))
        return {};
    if (features.tunerPresetType() == "common")
        return {KxcHeldRecords::Common};
    std::vector<std::size_t> bands;
    for (const std::size_t band : {KxcHeldRecords::Am, KxcHeldRecords::Fm, KxcHeldRecords::Dab}) {
        if (features.hasTunerFunction(KxcHeldRecords::bandName(band)))
            bands.push_back(band);
    }
    return bands;
}

} // namespace TRLN_Communications
