/*
 * Holds the command texts of the QRV player in one constant map and looks them up by key address.
 * The lookups search that map for a key's text or effect, and the key listing walks it in order.
 * Filling in the arguments is a separate step that works on whatever format it is handed, without
 * consulting the map.
 */
#include "Controller/Communications/QRV/QRVTable.h"

#include <functional>
#include <map>

namespace TRLN_Communications {

namespace {

struct Entry
{
    std::string format;
    KeyEffect effect;
};

const std::map<std::string, Entry, std::less<>>& table()
{
    using E = KeyEffect;
    // The transparent comparator lets find take a string_view without building a std::string. Each
    // lookup matches the whole key, including its trailing colon.
    static const std::map<std::string, Entry, std::less<>> entries = {
        {"@SCPQRVSDPlayerSetCurrentDir:", {"event QRV:AudioPlayerSetCurrentDir \"dirpath=%s\"\n", E::Action}},
        {"@SCPQRVSDListInfoDir:", {"event QRV:AudioPlayerGetDirNameList \"dirindex=%s-%s\"\n", E::Query}},
        {"@SCPQRVSDListInfoFile:", {"event QRV:AudioPlayerGetFileNameList \"fileindex=%s-%s\"\n", E::Query}},
        {"@SCPQRVSDListInfoDirFile:", {"event QRV:AudioPlayerGetDirNameList \"dirindex=%s-%s\"\n"
                                       "event QRV:AudioPlayerGetFileNameList \"fileindex=%s-%s\"\n",
                                       E::Query}},
        {"@SCPQRVSDGetCurrentSong:", {"event QRV:AudioPlayerGetCurrentSong \"\"\n", E::Query}},
        {"@SCPQRVSDGetPlayMode:", {"event QRV:AudioPlayerGetPlayMode \"\"\n", E::Query}},
        {"@SCPQRVSDGetStatus:", {"event QRV:AudioPlayerGetStatus \"\"\n", E::Query}},
        {"@SCPQRVSDTransport:", {"event QRV:AudioPlayerTransport \"operation=%s\"\n", E::Action}},
        // Sent by the repeat and shuffle keys, each press a change.
        {"@SCPQRVSDPlayMode:", {"event QRV:AudioPlayerSetPlayMode \"playmode=%s\"\n", E::Action}},
        {"@SCPQRVSDOneshotPlay:", {"event QRV:_AudioPlayerSetGroup \"%s\"\n", E::Action}},
        {"@SCPQRVSDPlayNewSong:", {"event QRV:AudioPlayerTransport \"operation=stop\"\n"
                                   "event QRV:AudioPlayerSetCurrentSong \"dirpath=%s|fileindex=%s\"\n"
                                   "event QRV:AudioPlayerTransport \"operation=play\"\n",
                                   E::Action}},
        {"@SCPQRVSDOneshotPause:",
         {"event QRV:_AudioPlayerSetGroup \"operation=pause|playmode=none|dirname=|filename=|interval=0\"\n",
          E::Action}},
    };
    return entries;
}

} // namespace

std::string_view QRVTable::format(std::string_view key)
{
    const auto found = table().find(key);
    // The view points into the static map rather than a copy, so it outlives the call.
    return found == table().end() ? std::string_view() : std::string_view(found->second.format);
}

std::optional<KeyEffect> QRVTable::effect(std::string_view key)
{
    const auto found = table().find(key);
    return found == table().end() ? std::nullopt : std::optional<KeyEffect>(found->second.effect);
}

std::vector<TableKey> QRVTable::keys()
{
    std::vector<TableKey> keys;
    for (const auto& [key, entry] : table())
        keys.push_back({key, entry.effect});
    return keys;
}

std::string QRVTable::fill(std::string_view format, const Arguments& arguments)
{
    std::string text;
    std::size_t next = 0;
    for (;;) {
        const std::size_t mark = format.find("%s");
        // For "dirindex=%s-%s" with "1" and "20" the passes append "dirindex=" and "1", then "-"
        // and "20", then the rest. When no marker is left, mark is npos and substr takes the whole
        // remainder.
        text += format.substr(0, mark);
        if (mark == std::string_view::npos)
            return text;
        if (next < arguments.size())
            text += arguments[next++];
        // The search goes on in the format, not in the text built so far, so a "%s" inside an
        // argument stays as it is.
        format.remove_prefix(mark + 2);
    }
}

} // namespace TRLN_Communications
