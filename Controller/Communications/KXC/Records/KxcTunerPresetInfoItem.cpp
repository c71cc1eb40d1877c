/*
 * Reads a tuner preset and words it for display according to its band.
 */
#include "Controller/Communications/KXC/Records/KxcTunerPresetInfoItem.h"

#include "Controller/Communications/KXC/Records/KxcTunerFmInfo.h"
#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcTunerPresetInfoItem::readMember(const Entry& member)
{
    if (member.first == "band")
        KxcValue::readText(member.second, band);
    else if (member.first == "number")
        KxcValue::readCount(member.second, number);
}

std::string KxcTunerPresetInfoItem::displayText() const
{
    // Tested before the band, so an "am" preset with number 0 reads "unknown" rather than "AM 0
    // kHz".
    if (number == 0)
        return "unknown";
    if (band == "am")
        return "AM " + std::to_string(number) + " kHz";
    // The number is in kHz here, so 87500 gives "FM 87.50 MHz".
    if (band == "fm")
        return "FM " + KxcTunerFmInfo::megahertzText(number) + " MHz";
    if (band == "dab")
        return "DAB " + std::to_string(number);
    return "unknown";
}

} // namespace TRLN_Communications
