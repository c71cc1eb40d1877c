#pragma once

#include <map>
#include <string>

namespace TRLN_Communications {

// The requests of the KXC protocol: for each address key the target of its
// GET request under "/KorvanExtendedControl/v1/", with "%s" where the
// request's texts go (the value, then a second and a third argument). The
// request line itself is written by HTTPRequestWriter. Built once, read
// without a lock afterwards.
class KXCTable
{
public:
    static const KXCTable& instance();
    virtual ~KXCTable() = default;

    // The target template of the key; empty for a key without entry.
    std::string requestTemplate(const std::string& key) const;
    // The power toggles of the zones and the CD tray toggle.
    bool isToggleKey(const std::string& key) const;
    // Whether the key's request only asks the receiver (a "get..." target,
    // or the album art, which is fetched): a key without entry, a set, a
    // toggle, a list control or a recall is no query.
    bool isQuery(const std::string& key) const;
    std::size_t size() const { return templates_.size(); }

    static constexpr const char* kAlbumArtKey = "@KXCUpdateNetusbAlbumArt:";

private:
    KXCTable();

    std::map<std::string, std::string> templates_;
};

} // namespace TRLN_Communications
