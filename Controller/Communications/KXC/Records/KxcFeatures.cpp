/*
 * Collects the inputs, zones and tuner of the features reply and answers lookups on them. Zone
 * questions go through findZone, and the volume ones through volumeRange on top of it. A missing
 * section gives a neutral answer ("none", false, 0 or empty), so callers can ask before any
 * features have been read.
 */
#include "Controller/Communications/KXC/Records/KxcFeatures.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

#include <algorithm>

namespace TRLN_Communications {

void KxcFeatures::readMember(const Entry& member)
{
    if (member.first == "system")
        KxcValue::replaceRecord(member.second, system);
    else if (member.first == "zone")
        KxcValue::appendRecords(member.second, zones);
    else if (member.first == "tuner")
        KxcValue::replaceRecord(member.second, tuner);
}

std::string KxcFeatures::playInfoType(const std::string& inputId) const
{
    // "none" stands both for a reply without a system section and for an unknown input id; callers
    // can't tell these apart from an input that reports "none" itself.
    if (!system)
        return "none";
    for (const KxcFeaturesInputList& input : system->inputList) {
        if (input.id == inputId)
            return input.playInfoType;
    }
    return "none";
}

// Looks at the play information type, not the input id: it asks whether some input plays "tuner",
// whatever that input is called.
bool KxcFeatures::hasInput(const std::string& type) const
{
    return system
           && std::any_of(system->inputList.begin(), system->inputList.end(),
                          [&](const KxcFeaturesInputList& input) { return input.playInfoType == type; });
}

std::string KxcFeatures::zoneId(std::size_t index) const
{
    return index < zones.size() ? zones[index].id : std::string();
}

std::vector<std::string> KxcFeatures::zoneInputs(const std::string& zoneId) const
{
    const KxcFeaturesZone* zone = findZone(zoneId);
    return zone ? zone->inputList : std::vector<std::string>();
}

std::int32_t KxcFeatures::volumeMax(const std::string& zoneId) const
{
    // 0 may be a real limit or a missing range; hasVolumeRange tells the two apart.
    const KxcFeaturesZoneRangeStep* range = volumeRange(zoneId);
    return range ? range->max : 0;
}

std::int32_t KxcFeatures::volumeMin(const std::string& zoneId) const
{
    const KxcFeaturesZoneRangeStep* range = volumeRange(zoneId);
    return range ? range->min : 0;
}

bool KxcFeatures::hasVolumeRange(const std::string& zoneId) const
{
    return volumeRange(zoneId) != nullptr;
}

std::string KxcFeatures::tunerPresetType() const
{
    // The empty answer differs from "common", so KxcUnitParts then goes through the bands one by
    // one.
    return tuner && tuner->preset ? tuner->preset->type : std::string();
}

bool KxcFeatures::hasTunerFunction(const std::string& function) const
{
    return tuner && tuner->hasFunction(function);
}

const KxcFeaturesZone* KxcFeatures::findZone(const std::string& zoneId) const
{
    const auto zone = std::find_if(zones.begin(), zones.end(),
                                   [&](const KxcFeaturesZone& candidate) { return candidate.id == zoneId; });
    // Points into zones, so it holds only until that vector changes; the first zone with the id
    // wins.
    return zone != zones.end() ? &*zone : nullptr;
}

// The last "volume" range of the zone counts.
const KxcFeaturesZoneRangeStep* KxcFeatures::volumeRange(const std::string& zoneId) const
{
    const KxcFeaturesZone* zone = findZone(zoneId);
    if (!zone)
        return nullptr;
    // Searches from the back: with "volume" up to 161, another range, then "volume" up to 97, the
    // maximum is 97.
    const auto last = std::find_if(zone->rangeSteps.rbegin(), zone->rangeSteps.rend(),
                                   [](const KxcFeaturesZoneRangeStep& range) { return range.id == "volume"; });
    return last != zone->rangeSteps.rend() ? &*last : nullptr;
}

} // namespace TRLN_Communications
