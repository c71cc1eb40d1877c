#pragma once

#include "Model/BaseJSON.h"

#include <cstdint>
#include <string>

namespace TRLN_Communications {

class KxcFeatures;

// The reply to "<zone>/getStatus", which carries the zone's state: a
// "volume" that is no whole number ends the reading (KxcConversionError).
class KxcZoneStatus : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    // The power words of a zone.
    static constexpr const char* kOn = "on";
    static constexpr const char* kStandby = "standby";

    // Whether a reply, read with its JSON types, gives the state of the
    // zone the features describe, so that it may stand for it: a JSON
    // object whose "response_code", where it has one, is the number 0, with
    // "power" one of the power words, "volume" a whole number within the
    // zone's volume range (any 32-bit one for a zone without a range that
    // spans something),
    // "input" a string the zone lists among its inputs (any that is not
    // empty for a zone that lists none), and "sound_program", where it has
    // one, a string. Every occurrence of a repeated key must pass. read()
    // itself takes whatever keys it finds.
    static bool givesState(const Tree& reply, const KxcFeatures& features, const std::string& zoneId);

    bool operator==(const KxcZoneStatus& other) const;
    bool operator!=(const KxcZoneStatus& other) const { return !(*this == other); }

    std::string input;
    std::string soundProgram;
    std::string power;
    std::int32_t volume = 0;
    bool updated = false; // installed and not yet reported
};

} // namespace TRLN_Communications
