/*
 * Answers questions about the records held so far: band names and keys, a zone's play type, input
 * names, and whether enough has arrived to count as connected. The name texts are swapped
 * atomically and can be read without a lock; the other records are read directly, so the caller
 * must hold the lock that guards them.
 */
#include "Controller/Communications/KXC/KxcHeldRecords.h"

#include <atomic>

namespace TRLN_Communications {

std::string KxcHeldRecords::bandName(std::size_t band)
{
    // The order must match the key list below: index 2 is fm in both. A new band needs an entry in
    // each, since a missing one would be a null pointer.
    static const std::array<const char*, TunerPresetBandCount> names = {"common", "am", "fm", "dab"};
    return band < names.size() ? names[band] : std::string();
}

std::string KxcHeldRecords::tunerPresetKey(std::size_t band)
{
    static const std::array<const char*, TunerPresetBandCount> keys = {
        "@KXCFavoritesTunerCommon:", "@KXCFavoritesTunerAm:", "@KXCFavoritesTunerFm:", "@KXCFavoritesTunerDab:"};
    return band < keys.size() ? keys[band] : std::string();
}

std::string KxcHeldRecords::playType(std::size_t zone) const
{
    if (zone >= zoneStatuses.size() || !zoneStatuses[zone] || !features)
        return "none";
    return features->playInfoType(zoneStatuses[zone]->input);
}

std::string KxcHeldRecords::inputText(const std::string& inputId) const
{
    // The local pointer keeps this record alive if setNameTexts replaces it meanwhile.
    const std::shared_ptr<const KxcNameText> names = nameTexts();
    return names ? names->inputText(inputId) : inputId;
}

std::shared_ptr<const KxcNameText> KxcHeldRecords::nameTexts() const
{
    return std::atomic_load(&nameText_);
}

void KxcHeldRecords::setNameTexts(KxcNameText names)
{
    std::atomic_store(&nameText_, std::shared_ptr<const KxcNameText>(std::make_shared<KxcNameText>(std::move(names))));
}

bool KxcHeldRecords::isComplete() const
{
    if (!deviceInfo || !features)
        return false;
    for (std::size_t index = 0; index < features->zoneCount(); ++index) {
        // A listed zone whose id KxcZone does not know is skipped, so it cannot hold up
        // completion.
        const std::optional<std::size_t> zone = KxcZone::indexOfId(features->zoneId(index));
        if (zone && !zoneStatuses[*zone])
            return false;
    }
    if (features->hasInput("tuner") && !tunerPlayInfo)
        return false;
    if (features->hasInput("cd") && !cdPlayInfo)
        return false;
    return !features->hasInput("netusb") || (netusbPlayInfo && netusbListInfo);
}

} // namespace TRLN_Communications
