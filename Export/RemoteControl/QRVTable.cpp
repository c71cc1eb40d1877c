/*
 * Holds the player command templates in one table shared by the whole program. Lookups go through
 * a mutex because even a read may insert a missing key.
 */
#include "Export/RemoteControl/QRVTable.h"

namespace QZTExport {

// The language guarantees that a local static is built once, even when several threads arrive
// together.
QRVTable& QRVTable::instance()
{
    static QRVTable table;
    return table;
}

// Each template is one or more event lines, each ended by a line feed. The values must match the
// "%s" places in number and order: "@SCPQRVSDListInfoDirFile:" takes four, two for directories and
// then two for files, while "@SCPQRVSDGetStatus:" takes none.
QRVTable::QRVTable()
    : commands_{
          {"@SCPQRVSDPlayerSetCurrentDir:", "event QRV:AudioPlayerSetCurrentDir \"dirpath=%s\"\n"},
          {"@SCPQRVSDListInfoDir:", "event QRV:AudioPlayerGetDirNameList \"dirindex=%s-%s\"\n"},
          {"@SCPQRVSDListInfoFile:", "event QRV:AudioPlayerGetFileNameList \"fileindex=%s-%s\"\n"},
          {"@SCPQRVSDListInfoDirFile:",
           "event QRV:AudioPlayerGetDirNameList \"dirindex=%s-%s\"\nevent QRV:AudioPlayerGetFileNameList "
           "\"fileindex=%s-%s\"\n"},
          {"@SCPQRVSDPlayNewSong:",
           "event QRV:AudioPlayerTransport \"operation=stop\"\nevent QRV:AudioPlayerSetCurrentSong "
           "\"dirpath=%s|fileindex=%s\"\nevent QRV:AudioPlayerTransport \"operation=play\"\n"},
          {"@SCPQRVSDGetCurrentSong:", "event QRV:AudioPlayerGetCurrentSong \"\"\n"},
          {"@SCPQRVSDGetPlayMode:", "event QRV:AudioPlayerGetPlayMode \"\"\n"},
          {"@SCPQRVSDGetStatus:", "event QRV:AudioPlayerGetStatus \"\"\n"},
          {"@SCPQRVSDTransport:", "event QRV:AudioPlayerTransport \"operation=%s\"\n"},
          {"@SCPQRVSDPlayMode:", "event QRV:AudioPlayerSetPlayMode \"playmode=%s\"\n"},
          {"@SCPQRVSDOneshotPlay:", "event QRV:_AudioPlayerSetGroup \"%s\"\n"},
          {"@SCPQRVSDOneshotPause:",
           "event QRV:_AudioPlayerSetGroup \"operation=pause|playmode=none|dirname=|filename=|interval=0\"\n"},
      }
{
}

std::string QRVTable::command(const std::string& key)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The copy is made before the lock is released.
    return commands_[key];
}

} // namespace QZTExport
