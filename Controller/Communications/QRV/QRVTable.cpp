#include "Controller/Communications/QRV/QRVTable.h"

#include <functional>
#include <map>

namespace TRLN_Communications {

std::string_view QRVTable::format(std::string_view key)
{
    static const std::map<std::string, std::string, std::less<>> table = {
        {"@SCPQRVSDPlayerSetCurrentDir:", "event QRV:AudioPlayerSetCurrentDir \"dirpath=%s\"\n"},
        {"@SCPQRVSDListInfoDir:", "event QRV:AudioPlayerGetDirNameList \"dirindex=%s-%s\"\n"},
        {"@SCPQRVSDListInfoFile:", "event QRV:AudioPlayerGetFileNameList \"fileindex=%s-%s\"\n"},
        {"@SCPQRVSDListInfoDirFile:", "event QRV:AudioPlayerGetDirNameList \"dirindex=%s-%s\"\n"
                                      "event QRV:AudioPlayerGetFileNameList \"fileindex=%s-%s\"\n"},
        {"@SCPQRVSDGetCurrentSong:", "event QRV:AudioPlayerGetCurrentSong \"\"\n"},
        {"@SCPQRVSDGetPlayMode:", "event QRV:AudioPlayerGetPlayMode \"\"\n"},
        {"@SCPQRVSDGetStatus:", "event QRV:AudioPlayerGetStatus \"\"\n"},
        {"@SCPQRVSDTransport:", "event QRV:AudioPlayerTransport \"operation=%s\"\n"},
        {"@SCPQRVSDPlayMode:", "event QRV:AudioPlayerSetPlayMode \"playmode=%s\"\n"},
        {"@SCPQRVSDOneshotPlay:", "event QRV:_AudioPlayerSetGroup \"%s\"\n"},
        {"@SCPQRVSDPlayNewSong:", "event QRV:AudioPlayerTransport \"operation=stop\"\n"
                                  "event QRV:AudioPlayerSetCurrentSong \"dirpath=%s|fileindex=%s\"\n"
                                  "event QRV:AudioPlayerTransport \"operation=play\"\n"},
        {"@SCPQRVSDOneshotPause:",
         "event QRV:_AudioPlayerSetGroup \"operation=pause|playmode=none|dirname=|filename=|interval=0\"\n"},
    };
    const auto found = table.find(key);
    return found == table.end() ? std::string_view() : std::string_view(found->second);
}

bool QRVTable::isQuery(std::string_view key)
{
    static const std::string_view queryStart = "event QRV:AudioPlayerGet";
    std::string_view lines = format(key);
    if (lines.empty())
        return false;
    while (!lines.empty()) {
        if (lines.substr(0, queryStart.size()) != queryStart)
            return false;
        const std::size_t end = lines.find('\n');
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
    return true;
}

std::string QRVTable::fill(std::string_view format, const Arguments& arguments)
{
    std::string text;
    std::size_t next = 0;
    for (;;) {
        const std::size_t mark = format.find("%s");
        text += format.substr(0, mark);
        if (mark == std::string_view::npos)
            return text;
        if (next < arguments.size())
            text += arguments[next++];
        format.remove_prefix(mark + 2);
    }
}

} // namespace TRLN_Communications
