/*
 * Tells a query from a parameter by whether the address starts with a key prefix; effect rests
 * wholly on keyPrefixLength, and keys lists examples of both outcomes.
 */
#include "Controller/Communications/DAZ/DAZKeyTable.h"

#include <cctype>

namespace TRLN_Communications {

KeyEffect DAZKeyTable::effect(const std::string& address)
{
    return keyPrefixLength(address) > 0 ? KeyEffect::Query : KeyEffect::Value;
}

std::size_t DAZKeyTable::keyPrefixLength(const std::string& address)
{
    if (address.size() < 3 || address[0] != '@')
        return 0;
    std::size_t i = 1;
    while (i < address.size() && std::isalnum(static_cast<unsigned char>(address[i])))
        ++i;
    // For "@SCENE:scene_a" the scan stops at the colon with i = 6, so the length is 7; "@:x" stops
    // at 1 and gives 0.
    return i > 1 && i < address.size() && address[i] == ':' ? i + 1 : 0;
}

std::vector<TableKey> DAZKeyTable::keys()
{
    return {
        {"MIXER:Current/InCh/Fader/On 0 0", KeyEffect::Value},
        {"MIXER:Current/InCh/Fader/Level 3 0", KeyEffect::Value},
        {"MIXER:Lib/Scene", KeyEffect::Value},
        {"@SCPMTR:MIXER:Current/Meter/InCh 0 0", KeyEffect::Query},
        {"@SCENE:scene_a", KeyEffect::Query},
        {"@PRESET:preset", KeyEffect::Query},
    };
}

} // namespace TRLN_Communications
