// The kiosk program loads the web engine only when the monitoring view first
// opens: its start-up libraries hold no web engine, and the view's module
// loads from beside the program into a program built like it, sharing the
// program's view library.
#include "View/Monitoring/MonitoringViewLoader.h"
#include "tests/Support/KioskTestMain.h"
#include "tests/Support/NextModalDialog.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/WebEngineTestStart.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The shared objects mapped into this process.
QString mappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLatin1(maps.readAll()) : QString();
}

const QRegularExpression webEngine(QStringLiteral("WebEngine"), QRegularExpression::CaseInsensitiveOption);

TEST(MonitoringModule, KioskStartsWithoutTheWebEngine)
{
    // The dynamic loader's own list of everything the program loads before
    // main().
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(KIOSK_PROGRAM)});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    ASSERT_EQ(ldd.exitCode(), 0);
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    EXPECT_TRUE(libraries.contains(QStringLiteral("libQt5Widgets"))) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains(webEngine)) << libraries.toStdString();
    // The module the program loads instead lies beside it.
    EXPECT_EQ(QFileInfo(QStringLiteral(MONITORING_VIEW_MODULE)).absolutePath(),
              QFileInfo(QStringLiteral(KIOSK_PROGRAM)).absolutePath());
}

TEST(MonitoringModule, RefusesWhatIsNotTheModule)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile text(folder.filePath(QStringLiteral("libtext.so")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    text.close();
    // A real library without the entry point: the toolkit's core.
    const QString core = QRegularExpression(QStringLiteral("\\S*/libQt5Core\\.so\\S*")).match(mappedLibraries()).captured();
    ASSERT_FALSE(core.isEmpty());

    for (const QString& path : {folder.filePath(QStringLiteral("libmissing.so")), text.fileName(), core}) {
        SCOPED_TRACE(path.toStdString());
        MonitoringViewLoader loader(path);
        QString error;
        EXPECT_EQ(loader.entryPoint(&error), nullptr);
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(MonitoringModule, LoadsBesideTheProgramAndOpensTheView)
{
    // The web engine cannot be unloaded: once this test has loaded the
    // module, it stays mapped to the end of the process. So the engine's
    // absence before the first load is checked in the test's first run
    // only (`--gtest_repeat` runs it again in the same process); a later
    // run loads the module again and opens the view as the first did.
    static bool loadedByAnEarlierRun = false;
    if (!loadedByAnEarlierRun) {
        EXPECT_FALSE(mappedLibraries().contains(webEngine));
    }

    MonitoringViewLoader loader(QStringLiteral(MONITORING_VIEW_MODULE));
    QString error;
    const MonitoringViewLoader::ShowPage show = loader.entryPoint(&error);
    ASSERT_NE(show, nullptr) << error.toStdString();
    loadedByAnEarlierRun = true;
    EXPECT_TRUE(mappedLibraries().contains(webEngine));

    // A loopback address nobody answers on: the view opens on its offline
    // page, whose text comes from this program's catalogue (a second copy of
    // the view library in the module would hold an empty one).
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress(QString::fromStdString(randomLoopbackAddress())), 0));
    const QUrl url(QStringLiteral("http://%1:%2/app/index.html").arg(closed.serverAddress().toString()).arg(closed.serverPort()));
    closed.close();

    QString className;
    QString offlineText;
    onNextDialog<QDialog>([&](QDialog& dialog) {
        className = QString::fromLatin1(dialog.metaObject()->className());
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (label->text() == QLatin1String("Loading..."))
                offlineText = label->text();
        dialog.reject();
    });
    show(nullptr, url);
    EXPECT_EQ(className, QStringLiteral("DialogWebView"));
    EXPECT_EQ(offlineText, QStringLiteral("Loading..."));
}

} // namespace

int main(int argc, char** argv)
{
    return runTestsInKioskApplication(argc, argv, startWebEngineInSoftware);
}
