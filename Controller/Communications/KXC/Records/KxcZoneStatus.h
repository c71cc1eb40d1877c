#pragma once

#include "Model/BaseJSON.h"

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// The reply to "<zone>/getStatus".
class KxcZoneStatus : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    // Whether a reply gives a zone's state, so that it may stand for it: a
    // JSON object whose "response_code", where it has one, is 0, with
    // "power" a text that is not empty, "volume" a whole number and "input"
    // a text, and "sound_program", where it has one, a text. Every
    // occurrence of a repeated key must pass. read() itself takes whatever
    // keys it finds.
    static bool givesState(const Tree& reply);

    bool operator==(const KxcZoneStatus& other) const;
    bool operator!=(const KxcZoneStatus& other) const { return !(*this == other); }

    std::string input;
    std::string soundProgram;
    std::string power;
    std::int32_t volume = 0;
    bool updated = false; // installed and not yet reported
};

} // namespace TRLN_Communications
