#pragma once

#include "Controller/Communications/Device/KeyEffect.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

// The requests of the KXC protocol: for each address key the target of its
// GET request under "/KorvanExtendedControl/v1/", with "%s" where the
// request's texts go (the value, then a second and a third argument), and
// what the request does: a "get..." function asks, a set of a zone's
// power, volume, input or sound program (and of a band) sets that value,
// a toggle, a list control, a playback or tuning step and a recall act,
// and the album art is the device's own fetch. The request line itself is
// written by HTTPRequestWriter. Built once, read without a lock afterwards.
class KXCTable
{
public:
    static const KXCTable& instance();
    virtual ~KXCTable() = default;

    // The target template of the key; empty for a key without entry.
    std::string requestTemplate(const std::string& key) const;
    // What the key's request does; none for a key without entry.
    std::optional<KeyEffect> effect(const std::string& key) const;
    // Every key of the table with what its request does, in key order.
    std::vector<TableKey> keys() const;
    std::size_t size() const { return entries_.size(); }

    static constexpr const char* kAlbumArtKey = "@KXCUpdateNetusbAlbumArt:";

private:
    struct Entry
    {
        std::string target;
        KeyEffect effect;
    };

    KXCTable();

    std::map<std::string, Entry> entries_;
};

} // namespace TRLN_Communications
