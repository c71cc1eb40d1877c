#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace TRLN_Communications {

// The four zones a KXC receiver can have. A zone is "main", "zone2",
// "zone3" or "zone4" in request paths and Main, Zone2, Zone3 or Zone4 in
// address keys ("@KXCZone2Volume:").
class KxcZone
{
public:
    static constexpr std::size_t kCount = 4;

    struct Key
    {
        std::size_t zone;
        std::string family; // "Volume", "Status", "SoundProgramList" ...
    };

    // "main" ... "zone4".
    static std::string id(std::size_t zone);
    // "@KXC" + zone name + family + ":".
    static std::string key(std::size_t zone, const std::string& family);
    static std::optional<std::size_t> indexOfId(const std::string& zoneId);
    // The zone and family of a zone key; none for any other text.
    static std::optional<Key> parseKey(const std::string& key);

private:
    static const std::array<const char*, kCount> ids_;
    static const std::array<const char*, kCount> names_;
};

} // namespace TRLN_Communications
