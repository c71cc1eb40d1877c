// Documents: a controller file open in another running instance is refused,
// a folder whose holder has ended is recognised as stale (its document files
// kept), and the recent-files text survives paths that hold its separators.
#include "ShellTestSupport.h"

#include "Controller/ControllerMode.h"
#include "View/Documents/CRecentFilesModel.h"
#include "View/Documents/WorkingFolders.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ShellTest;

namespace {

// Another instance of the program holding a working folder for a document.
struct OtherInstance
{
    // Returns once the tool has printed "ready", has ended, or the wait has run out. None of these
    // outcomes is reported, so a test has to assert on `output` before it relies on the folder
    // being held.
    OtherInstance(const QString& root, const QString& document)
    {
        process.start(QStringLiteral(KIOSK_HOLDER_TOOL), {root, document});
        process.waitForStarted();
        // A holder that stays silent, or writes on without "ready", ends the
        // wait at this limit.
        const QDeadlineTimer deadline(60000);
        // Output is gathered over several reads, since one read may bring only part of a line. The
        // state check leaves the loop when the tool ends early, and each wait gets only the time
        // still remaining, so the 60 seconds bound the whole loop and not each read.
        while (process.state() == QProcess::Running && !output.contains("ready") && !deadline.hasExpired()) {
            process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
            output += process.readAllStandardOutput();
        }
        // The first line of the output is taken as the folder's name below the root:
        // "abc\nready\n" gives root + "/abc". With no output at all the name is empty and the path
        // is just the root with a slash.
        folder = root + QLatin1Char('/') + QString::fromUtf8(output.split('\n').value(0));
    }
    // Runs even when a test has already called end(): the wait then returns at once, because the
    // process is no longer running.
    ~OtherInstance() { end(); }
    void end()
    {
        // Closing the tool's standard input is the only request to stop that it gets here, so it
        // can finish by itself with an exit code a test can check. The wait gives it five seconds.
        process.closeWriteChannel();
        process.waitForFinished(5000);
    }

    QProcess process;
    QByteArray output;
    QString folder;
};

} // namespace

TEST(WorkingFolders, ASecondInstanceIsRefusedWhileTheFirstHoldsTheDocument)
{
    ShellRig rig;
    DocumentsManager& documents = DocumentsManager::instance();
    // Declared after the rig, so it is destroyed first: the holder ends before the rig goes.
    OtherInstance first(documents.workingFoldersRoot(), rig.demoPath);
    ASSERT_TRUE(first.output.contains("ready"));

    struct stat status {};
    ASSERT_EQ(::stat(documents.workingFoldersRoot().toLocal8Bit().constData(), &status), 0);
    // st_mode also carries the file type, so the mask keeps just the permission bits: a
    // directory's 040700 compares as 0700, open to its owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    EXPECT_TRUE(documents.isFileInUse(rig.demoPath));
    // The path goes down into "run" and back up, so its text differs from demoPath while it leads
    // to the same file. A plain comparison of strings would miss it.
    const QString alias = rig.folder.path() + QStringLiteral("/run/../Demo.kqzc");
    EXPECT_TRUE(documents.isFileInUse(alias)) << "paths are compared in canonical form";

    QString message;
    // Has to be in place before the open, since the message appears during that call.
    recordNextMessage(message);
    documents.openControllerFile(nullptr, rig.demoPath);
    EXPECT_EQ(message, QStringLiteral("Cannot open, file already in use"));
    EXPECT_EQ(rig.facade.getMode(), ControllerMode::Initial);
}

TEST(WorkingFolders, AFolderWhoseHolderEndedIsStaleAndItsDocumentsStay)
{
    ShellRig rig;
    DocumentsManager& documents = DocumentsManager::instance();
    OtherInstance ended(documents.workingFoldersRoot(), rig.demoPath);
    ASSERT_TRUE(ended.output.contains("ready"));
    const QString copy = ended.folder + QStringLiteral("/Rescued.kqzc");
    {
        // The block closes the file, which flushes the bytes to disk before the holder is ended
        // and its folder is examined.
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("unsaved work");
    }
    ended.end();
    ASSERT_EQ(ended.process.exitCode(), 0);

    EXPECT_FALSE(documents.isFileInUse(rig.demoPath));
    EXPECT_FALSE(QFile::exists(ended.folder + QStringLiteral("/lock.txt")));
    EXPECT_TRUE(QFile::exists(copy)) << "a stale folder's document files are never deleted";
}

TEST(WorkingFolders, AnOpenMarksTheDocumentAndClosingUnmarksIt)
{
    ShellRig rig;
    DocumentsManager& documents = DocumentsManager::instance();
    answerAuthentication(2, QString::fromLatin1(DemoProject::PowerUserCode));
    documents.openControllerFile(nullptr, rig.demoPath);
    ASSERT_EQ(rig.facade.getMode(), ControllerMode::OperateWindow);
    const std::string own = documents.workingFolders().ownName();
    ASSERT_FALSE(own.empty());
    QFile lock(documents.workingFoldersRoot() + QLatin1Char('/') + QString::fromStdString(own) +
               QStringLiteral("/lock.txt"));
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    // The lock file's format is the document's path in UTF-8 on its first line and the holder's
    // process id on its second. readLine() moves on through the file, so the two checks must stay
    // in this order; trimmed() takes off the line ends.
    EXPECT_EQ(lock.readLine().trimmed(), rig.demoPath.toUtf8());
    EXPECT_EQ(lock.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());

    documents.removeWorkingFolders();
    EXPECT_TRUE(documents.workingFolders().ownName().empty());
    // exists() looks the name up in the file system again, so the handle still open from the reads
    // above does not keep it true.
    EXPECT_FALSE(lock.exists());
}

TEST(WorkingFolders, AWrongCodeOpensNothingAndMarksNothing)
{
    ShellRig rig;
    answerAuthentication(1, QStringLiteral("0000"));
    DocumentsManager::instance().openControllerFile(nullptr, rig.demoPath);
    EXPECT_NE(rig.facade.getMode(), ControllerMode::OperateWindow);
    EXPECT_TRUE(DocumentsManager::instance().workingFolders().ownName().empty());
}

struct RecentCase
{
    const char* path;
    bool pinned;
};

TEST(RecentFiles, TheStoredTextKeepsEveryPathAndFlag)
{
    // Each path holds something the stored text uses itself: a comma, quotes, a backslash. The
    // last is the hardest: written without escaping, its `","` would end the path field early, and
    // "true.kqzc" would be read as the pinned flag, shifting every field after it.
    const RecentCase rows[] = {{"/data/plain.kqzc", false},
                               {"/data/a,b.kqzc", true},
                               {"/data/say \"hi\".kqzc", false},
                               {"/data/back\\slash\",\"true.kqzc", false}};
    QStandardItemModel items;
    CRecentFilesModel model(&items);
    for (const RecentCase& row : rows) {
        model.addFile(QString::fromUtf8(row.path));
        if (row.pinned)
            model.pin(QString::fromUtf8(row.path));
    }
    const QString text = model.serialize();

    QStandardItemModel otherItems;
    CRecentFilesModel reloaded(&otherItems);
    ASSERT_TRUE(reloaded.deserialize(text));
    ASSERT_EQ(reloaded.count(), 4);
    for (const RecentCase& row : rows) {
        EXPECT_GE(reloaded.indexOf(QString::fromUtf8(row.path)), 0) << row.path;
        EXPECT_EQ(reloaded.isPinned(QString::fromUtf8(row.path)), row.pinned) << row.path;
    }
    // This path was added second of four, so only its pin can bring it to index 0.
    EXPECT_EQ(reloaded.indexOf(QStringLiteral("/data/a,b.kqzc")), 0) << "pinned first";
    // Loading also fills the item model handed to the constructor, one row for each entry.
    EXPECT_EQ(otherItems.rowCount(), 4);
}

TEST(RecentFiles, ReadsTheUnescapedFormAndIgnoresADanglingField)
{
    QStandardItemModel items;
    CRecentFilesModel model(&items);
    // An entry is three fields: path, pinned flag, last use. These seven fields make two entries,
    // and the seventh, a path without flag and time, is dropped. The pinned entry comes second in
    // the text and has the older time, yet must end up at index 0.
    ASSERT_TRUE(model.deserialize(QStringLiteral(
        "\"/data/old.kqzc\",\"false\",\"2023-05-01T14:02:09\",\"/data/pin.kqzc\",\"true\",\"2022-01-01T00:00:00\","
        "\"/data/dangling.kqzc\"")));
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(model.entry(0).file.filePath(), QStringLiteral("/data/pin.kqzc")) << "a pinned entry stays in front";
    EXPECT_EQ(model.entry(1).lastUse, QDateTime(QDate(2023, 5, 1), QTime(14, 2, 9)));
    EXPECT_FALSE(model.deserialize(QString()));
}

TEST(RecentFiles, ReopeningKeepsOneEntryAndShowsAtMostAHundred)
{
    QStandardItemModel items;
    CRecentFilesModel model(&items);
    for (int i = 0; i < 101; ++i)
        model.addFile(QStringLiteral("/data/file%1.kqzc").arg(i));
    model.addFile(QStringLiteral("/data/file0.kqzc"));
    // Adding file0 again updates its entry, so the count stays at 101 and does not become 102.
    EXPECT_EQ(model.count(), 101);
    const int reopened = model.indexOf(QStringLiteral("/data/file0.kqzc"));
    ASSERT_GE(reopened, 0);
    // Compared by time and not by position, so entries that share the newest time may stand in
    // either order.
    EXPECT_EQ(model.entry(reopened).lastUse, model.entry(0).lastUse) << "it moves to the newest";
    EXPECT_LT(model.entry(model.count() - 1).lastUse, model.entry(reopened).lastUse);
    EXPECT_EQ(items.rowCount(), CRecentFilesModel::kShownLimit);
    // The model counts 101 entries, but the stored text is cut to the shown limit: at three fields
    // an entry, a limit of 100 gives 300 fields.
    EXPECT_EQ(CRecentFilesModel::splitFields(model.serialize()).size(), 3 * CRecentFilesModel::kShownLimit);
}
