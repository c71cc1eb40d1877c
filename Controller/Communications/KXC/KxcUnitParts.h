#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace TRLN_Communications {

class KxcFeatures;

// The parts of a KXC receiver an address key names, and whether a unit has
// them. A key names its zone ("@KXCZone2Volume:"), the source shared by all
// zones whose requests or lists it carries (the CD, the tuner, the
// network/USB player: "@KXCCdTrayToggle:", "@KXCNetusbPlayInfo:", a zone's
// favourites of the tuner or the network player), or both; the receiver's
// features list the zones and inputs one unit has. A key whose part the
// features leave out has no value on that unit: a unit that replaced one
// with more zones or sources at the same address. Keys of the system
// (device information, features, names) and the device's own album-art
// fetch name no part; a zone's album art is the zone's (a unit without a
// network player shows none there).
class KxcUnitParts
{
public:
    // Whether the unit has every part the key names; true for a key that
    // names none.
    static bool has(const KxcFeatures& features, const std::string& key);
    // Every key of the family (the table's keys and the zone keys the
    // device reports under) that names a part the unit lacks, in key order.
    static std::vector<std::string> keysWithout(const KxcFeatures& features);
    // The tuner favourites lists the unit keeps (KxcHeldRecords bands): the
    // common list when its presets are common to the bands, else one for
    // each band its tuner has; none without a tuner.
    static std::vector<std::size_t> tunerPresetBands(const KxcFeatures& features);
};

} // namespace TRLN_Communications
