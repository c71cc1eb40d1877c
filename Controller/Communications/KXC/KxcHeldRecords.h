#pragma once

#include "Controller/Communications/KXC/KxcZone.h"
#include "Controller/Communications/KXC/Records/KxcCdPlayInfo.h"
#include "Controller/Communications/KXC/Records/KxcDeviceInfo.h"
#include "Controller/Communications/KXC/Records/KxcFeatures.h"
#include "Controller/Communications/KXC/Records/KxcNameText.h"
#include "Controller/Communications/KXC/Records/KxcNetusbListInfo.h"
#include "Controller/Communications/KXC/Records/KxcNetusbPlayInfo.h"
#include "Controller/Communications/KXC/Records/KxcNetusbPresetInfo.h"
#include "Controller/Communications/KXC/Records/KxcSoundProgramList.h"
#include "Controller/Communications/KXC/Records/KxcTunerPlayInfo.h"
#include "Controller/Communications/KXC/Records/KxcTunerPresetInfo.h"
#include "Controller/Communications/KXC/Records/KxcZoneStatus.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

// The latest answer of each kind a KXC receiver gave, one slot per kind
// (per zone where the protocol has zones), empty until its first reply.
// Guarded by the device's communication lock; the name texts may in
// addition be read without it through nameTexts().
class KxcHeldRecords
{
public:
    // The tuner preset lists, in this order.
    enum TunerPresetBand : std::size_t { Common = 0, Am, Fm, Dab, TunerPresetBandCount };

    static std::string bandName(std::size_t band);
    static std::string tunerPresetKey(std::size_t band);

    // Installs a newly read record: when the slot is empty or holds a
    // different one, the slot takes it with its updated flag set; an equal
    // record changes nothing. True when the slot changed.
    template <class Record>
    static bool install(std::optional<Record>& slot, Record fresh)
    {
        if (slot && *slot == fresh)
            return false;
        fresh.updated = true;
        slot = std::move(fresh);
        return true;
    }

    // The kind of play information the zone's current input shows ("cd",
    // "tuner", "netusb", "none" ...); "none" while status or features lack.
    std::string playType(std::size_t zone) const;
    // The input's display name, or the id itself while no names are held.
    std::string inputText(const std::string& inputId) const;

    // The name texts as one snapshot; safe from any thread.
    std::shared_ptr<const KxcNameText> nameTexts() const;
    void setNameTexts(KxcNameText names);

    // Whether everything the receiver's features call for has arrived: the
    // device information, the features, the status of every zone they list
    // and the play information of every kind of input they have.
    bool isComplete() const;

    std::optional<KxcDeviceInfo> deviceInfo;
    std::array<std::optional<KxcSoundProgramList>, KxcZone::kCount> soundProgramLists;
    std::optional<KxcFeatures> features;
    std::array<std::optional<KxcZoneStatus>, KxcZone::kCount> zoneStatuses;
    std::optional<KxcCdPlayInfo> cdPlayInfo;
    std::optional<KxcTunerPlayInfo> tunerPlayInfo;
    std::optional<KxcNetusbPlayInfo> netusbPlayInfo;
    std::optional<KxcNetusbListInfo> netusbListInfo;
    std::optional<KxcNetusbPresetInfo> netusbPresets;
    std::array<std::optional<KxcTunerPresetInfo>, TunerPresetBandCount> tunerPresets;
    // The last album-art image; shared with the records that show it.
    std::shared_ptr<const std::vector<std::uint8_t>> albumArt;

private:
    std::shared_ptr<const KxcNameText> nameText_;
};

} // namespace TRLN_Communications
