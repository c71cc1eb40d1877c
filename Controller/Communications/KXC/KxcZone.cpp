/*
 * Translates between a zone's index (0 to 3), its request id and its address keys, using two
 * tables that share that index. The lookups signal failure in their result: an empty string for an
 * index of 4 or more, no value for unrecognised text.
 */
#include "Controller/Communications/KXC/KxcZone.h"

namespace TRLN_Communications {

namespace {

const std::string kKeyPrefix = "@KXC";

} // namespace

const std::array<const char*, KxcZone::kCount> KxcZone::ids_ = {"main", "zone2", "zone3", "zone4"};
const std::array<const char*, KxcZone::kCount> KxcZone::names_ = {"Main", "Zone2", "Zone3", "Zone4"};

std::string KxcZone::id(std::size_t zone)
{
    return zone < kCount ? ids_[zone] : std::string();
}

std::string KxcZone::key(std::size_t zone, const std::string& family)
{
    return zone < kCount ? kKeyPrefix + names_[zone] + family + ":" : std::string();
}

std::optional<std::size_t> KxcZone::indexOfId(const std::string& zoneId)
{
    for (std::size_t zone = 0; zone < kCount; ++zone) {
        if (zoneId == ids_[zone])
            return zone;
    }
    return std::nullopt;
}

std::optional<KxcZone::Key> KxcZone::parseKey(const std::string& key)
{
    // At least one character must stand between the prefix and the colon, so "@KXC:" is refused
    // here.
    if (key.size() <= kKeyPrefix.size() + 1 || key.compare(0, kKeyPrefix.size(), kKeyPrefix) != 0
        || key.back() != ':')
        return std::nullopt;
    // "@KXCZone2Volume:" leaves "Zone2Volume", which gives zone 1 and family "Volume".
    const std::string rest = key.substr(kKeyPrefix.size(), key.size() - kKeyPrefix.size() - 1);
    for (std::size_t zone = 0; zone < kCount; ++zone) {
        const std::string name = names_[zone];
        // The strict size test refuses a key without a family, such as "@KXCMain:".
        if (rest.size() > name.size() && rest.compare(0, name.size(), name) == 0)
            return Key{zone, rest.substr(name.size())};
    }
    return std::nullopt;
}

} // namespace TRLN_Communications
