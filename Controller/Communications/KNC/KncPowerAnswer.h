#pragma once

#include <string>

namespace TRLN_Communications {

// The reply of a KNC receiver to its power query, as the transport hands it
// up (status line, header fields and body). It gives the receiver's state
// only when all of it reads: the status line begins "HTTP/1.1 200 OK" and
// goes on, the body is an XML document whose root element "KORVAN_AV"
// carries no response code "RC" but 0, and that element holds
// Main_Zone/Power_Control/Power with one of the power words as its text
// (white space around it aside) and no element of its own. Anything else
// (another status, no body, a body that does not parse, the wrong shape,
// another power text, an error code) does not give it.
class KncPowerAnswer
{
public:
    static constexpr const char* kOn = "On";
    static constexpr const char* kStandby = "Standby";

    static bool givesState(const std::string& reply);
};

} // namespace TRLN_Communications
