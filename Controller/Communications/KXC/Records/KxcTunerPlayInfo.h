#pragma once

#include "Controller/Communications/KXC/Records/KxcTunerAmInfo.h"
#include "Controller/Communications/KXC/Records/KxcTunerDabInfo.h"
#include "Controller/Communications/KXC/Records/KxcTunerFmInfo.h"
#include "Controller/Communications/KXC/Records/KxcTunerRdsInfo.h"
#include "Model/BaseJSON.h"

#include <cstddef>
#include <optional>
#include <string>

namespace TRLN_Communications {

// The reply to "tuner/getPlayInfo". A band's object exists only when the
// reply carried it.
class KxcTunerPlayInfo : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    bool operator==(const KxcTunerPlayInfo& other) const;
    bool operator!=(const KxcTunerPlayInfo& other) const { return !(*this == other); }

    // "Searching...", or the band and its frequency or service.
    std::string mainText() const;
    // The RDS (FM) or DAB programme texts.
    std::string subText() const;
    // "SEARCHING", "TUNED" or empty.
    std::string statusText() const;
    // How many of the band objects "am", "fm" and "dab" the reply carried.
    std::size_t bandCount() const;

    std::string band;
    bool autoScan = false;
    std::optional<KxcTunerAmInfo> am;
    std::optional<KxcTunerFmInfo> fm;
    std::optional<KxcTunerRdsInfo> rds;
    std::optional<KxcTunerDabInfo> dab;
    bool updated = false;
};

} // namespace TRLN_Communications
