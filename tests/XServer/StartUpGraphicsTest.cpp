// What the kiosk loads to put its first windows on a real X server: the
// code dialog and the first page are plain raster windows, so the program
// maps no OpenGL driver (the driver and its shader compiler are most of the
// memory and much of the start-up of a small program) until the monitoring
// view first opens, which then gets the OpenGL context the web engine shares.
// The kiosk's start-up marks (KORVAN_FRAME_MARKS) say when each window has
// its first frame on screen.
#include "Model/Container/ProjectFileWriter.h"
#include "Model/ProjectConfig.h"
#include "View/Monitoring/MonitoringViewLoader.h"
#include "tests/Support/KioskEnvironment.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/TemporaryFolder.h"
#include "tools/demofile/DemoProject.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QOpenGLContext>
#include <QProcess>
#include <QProcessEnvironment>

// Xlib last: its macros clash with names in the headers above.
#include "tests/XServer/XServerTestSupport.h"

#include <signal.h>

using namespace XServerTest;
using namespace std::chrono_literals;

namespace {

// The start-up mark lines ("frame dialog ...", "frame page ...") the kiosk
// writes to its standard error, read until `count` have come or the
// deadline passes.
QStringList readMarks(QProcess& kiosk, QByteArray& buffered, int count)
{
    QStringList marks;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
        int end;
        while ((end = buffered.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(buffered.left(end));
            buffered.remove(0, end + 1);
            if (line.startsWith(QLatin1String("frame ")))
                marks << line.section(QLatin1Char(' '), 0, 1);
            if (marks.size() == count)
                return marks;
        }
        kiosk.waitForReadyRead(1000);
        buffered += kiosk.readAllStandardError();
        if (kiosk.state() == QProcess::NotRunning && kiosk.bytesAvailable() == 0 && buffered.indexOf('\n') < 0)
            break;
    }
    return marks;
}

// The OpenGL driver's libraries mapped into the process: Mesa's GLX, a DRI
// driver, the shader compiler.
QStringList openGLDriverMappings(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList found;
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(the process's mappings could not be read)")};
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.contains(QLatin1String("/dri/")) || text.contains(QLatin1String("libGLX_mesa"))
            || text.contains(QLatin1String("libLLVM")))
            found << text.section(QLatin1Char(' '), -1);
    }
    found.removeDuplicates();
    return found;
}

} // namespace

TEST(KioskStartUpGraphics, TheCodeDialogAndTheFirstPageShowWithoutAnOpenGLDriver)
{
    SKIP_WITHOUT_X_SERVER("xdotool");

    // The demo with its mixer at an address of this test's own (nobody
    // answers there; the page shows all the same).
    TemporaryFolder folder("kiosk_start_up_graphics");
    const std::filesystem::path demo = folder.path() / "Demo.kqzc";
    auto config = DemoProject::build();
    DemoProject::moveMixer(*config, hostOrderAddress(randomLoopbackAddress()));
    config->Global->ScreenLock->Enable = false;
    int code = 0;
    ASSERT_TRUE(ProjectFile::writeControllerFile(demo, *config, DemoProject::ControllerId,
                                                 DemoProject::FileFormatVersion, false, code))
        << code;

    const QString home = QString::fromStdString(folder.path().string());
    QProcessEnvironment environment = KioskEnvironment::in(home);
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server()->display()));
    environment.insert(QStringLiteral("KORVAN_FRAME_MARKS"), QStringLiteral("1"));
    QProcess kiosk;
    kiosk.setProcessEnvironment(environment);
    kiosk.setStandardOutputFile(QProcess::nullDevice());
    kiosk.start(QStringLiteral(KIOSK_PROGRAM), {QString::fromStdString(demo.string())});
    ASSERT_TRUE(kiosk.waitForStarted(10000));
    QByteArray buffered;

    // The code dialog's frame is the first mark: the window behind it has
    // no page yet, and an empty page view is no page.
    EXPECT_EQ(readMarks(kiosk, buffered, 1), QStringList{QStringLiteral("frame dialog")});
    EXPECT_EQ(openGLDriverMappings(kiosk.processId()).join(QLatin1String(", ")).toStdString(), "")
        << "mapped while the code dialog shows";

    ASSERT_EQ(xdotool("search --sync --onlyvisible --name '^Enter code' windowfocus --sync type "
                      + std::string(DemoProject::PowerUserCode)),
              0);
    ASSERT_EQ(xdotool("key Return Return"), 0);
    EXPECT_EQ(readMarks(kiosk, buffered, 1), QStringList{QStringLiteral("frame page")});
    EXPECT_EQ(openGLDriverMappings(kiosk.processId()).join(QLatin1String(", ")).toStdString(), "")
        << "mapped while the first page shows";

    ASSERT_EQ(::kill(static_cast<pid_t>(kiosk.processId()), SIGTERM), 0);
    EXPECT_TRUE(kiosk.waitForFinished(20000));
    // Each mark is written once.
    buffered += kiosk.readAllStandardError();
    EXPECT_FALSE(buffered.contains("frame ")) << buffered.toStdString();
}

TEST(KioskStartUpGraphics, TheMonitoringViewsFirstOpeningAllowsOpenGLWindowsAndMakesTheSharedContextOnce)
{
    SKIP_WITHOUT_X_SERVER();
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);

    MonitoringViewLoader::prepareWebEngineGraphics();
    EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_ForceRasterWidgets));
    QOpenGLContext* const shared = QOpenGLContext::globalShareContext();
    ASSERT_NE(shared, nullptr) << "the X server offers OpenGL (Mesa's software driver under Xvfb)";
    EXPECT_TRUE(shared->isValid());

    MonitoringViewLoader::prepareWebEngineGraphics();
    EXPECT_EQ(QOpenGLContext::globalShareContext(), shared);
}
