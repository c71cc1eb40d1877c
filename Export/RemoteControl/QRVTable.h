#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace QZTExport {

// The command templates of the QRV players' storage-card playback, by key
// (for example "@SCPQRVSDTransport:"). The templates hold "%s" places for
// the values; whoever fills them must keep quotes and "|" out of the values.
class QRVTable
{
public:
    // The one table, built on first use.
    static QRVTable& instance();

    // A copy of the template of the key. A key the table lacks is added with
    // an empty template, and "" is returned. Safe from any thread.
    std::string command(const std::string& key);

private:
    QRVTable();

    std::mutex mutex_;
    std::unordered_map<std::string, std::string> commands_;
};

} // namespace QZTExport
