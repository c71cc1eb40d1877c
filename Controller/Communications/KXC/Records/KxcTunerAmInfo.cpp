/*
 * Shows the inherited frequency without conversion: 999 gives "999 kHz".
 */
#include "Controller/Communications/KXC/Records/KxcTunerAmInfo.h"

namespace TRLN_Communications {

std::string KxcTunerAmInfo::frequencyText() const
{
    return std::to_string(freq) + " kHz";
}

} // namespace TRLN_Communications
