/*
 * Adds the audio mode to the shared band members and formats the frequency in MHz.
 */
#include "Controller/Communications/KXC/Records/KxcTunerFmInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

#include <cstdio>

namespace TRLN_Communications {

void KxcTunerFmInfo::readMember(const Entry& member)
{
    if (member.first == "audio_mode")
        KxcValue::readText(member.second, audioMode);
    else
        KxcTunerBandInfo::readMember(member);
}

std::string KxcTunerFmInfo::frequencyText() const
{
    return megahertzText(freq) + " MHz";
}

std::string KxcTunerFmInfo::megahertzText(std::int32_t kilohertz)
{
    const float megahertz = static_cast<float>(kilohertz) / 1000.0f;
    // The longest result, for the lowest int32, takes eleven characters, so it fits.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(megahertz));
    return text;
}

} // namespace TRLN_Communications
