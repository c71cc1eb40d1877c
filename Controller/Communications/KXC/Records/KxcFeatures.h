#pragma once

#include "Controller/Communications/KXC/Records/KxcFeaturesSystem.h"
#include "Controller/Communications/KXC/Records/KxcFeaturesTuner.h"
#include "Controller/Communications/KXC/Records/KxcFeaturesZone.h"
#include "Model/BaseJSON.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

// The reply to "system/getFeatures": the receiver's inputs, zones and tuner,
// and the questions the device asks of them.
class KxcFeatures : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    // The "play_info_type" of the input, or "none" when no input has the id.
    std::string playInfoType(const std::string& inputId) const;
    // Whether any input shows play information of that type.
    bool hasInput(const std::string& playInfoType) const;
    // The id of the zone at that position; empty beyond the last zone.
    std::string zoneId(std::size_t index) const;
    std::size_t zoneCount() const { return zones.size(); }
    // The zone's selectable inputs; empty for an unknown zone.
    std::vector<std::string> zoneInputs(const std::string& zoneId) const;
    // "max" and "min" of the zone's last "volume" range, or 0.
    std::int32_t volumeMax(const std::string& zoneId) const;
    std::int32_t volumeMin(const std::string& zoneId) const;
    bool hasVolumeRange(const std::string& zoneId) const;
    // The tuner preset scheme ("common" ...); empty without one.
    std::string tunerPresetType() const;
    bool hasTunerFunction(const std::string& function) const;

    std::optional<KxcFeaturesSystem> system;
    std::vector<KxcFeaturesZone> zones;
    std::optional<KxcFeaturesTuner> tuner;

private:
    const KxcFeaturesZone* findZone(const std::string& zoneId) const;
    const KxcFeaturesZoneRangeStep* volumeRange(const std::string& zoneId) const;
};

} // namespace TRLN_Communications
