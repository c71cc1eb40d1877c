// The kiosk program itself on a private X server, worked with real X input:
// it opens the demo controller file (full-screen style, its mixer on a
// simulated device at a random loopback address), takes the power-user code
// typed into its dialog, and a real click on the channel's on/off button
// reaches the device and the button shows on. SIGTERM then ends the
// run like a normal quit: exit code 0, the recent file in the settings, no
// working folder left, the device connection closed; so does SIGHUP after
// the signals that mean nothing to the kiosk left it working, and so it
// does when further signals keep coming during the quit.
#include "Model/ColorInfo.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/ProjectConfig.h"
#include "Platform/TerminationSignals.h"
#include "tests/Support/KioskEnvironment.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/TemporaryFolder.h"
#include "tools/demofile/DemoProject.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSettings>

// Xlib last: its macros clash with names in the headers above.
#include "tests/XServer/XServerTestSupport.h"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using namespace XServerTest;
using namespace std::chrono_literals;

namespace {

// Every wait in this file ends as soon as its condition holds; the
// deadlines are generous because the kiosk may run many times slower under
// ThreadSanitizer on a loaded machine, and a passing run never waits one out.

// The demo's page and its on/off button, in page units.
constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 768;
constexpr QRect kOnOffButton(40, 40, 160, 80);

// Where the full-screen kiosk shows a page rectangle: the page scaled to fit
// the screen, kept in proportion and centred.
QRect onScreen(const QRect& onPage)
{
    const double scale = std::min(double(kScreenWidth) / kPageWidth, double(kScreenHeight) / kPageHeight);
    const double left = (kScreenWidth - kPageWidth * scale) / 2;
    const double top = (kScreenHeight - kPageHeight * scale) / 2;
    return QRect(int(std::lround(left + onPage.x() * scale)), int(std::lround(top + onPage.y() * scale)),
                 int(onPage.width() * scale), int(onPage.height() * scale));
}

// The screen's pixels inside the rectangle, shrunk by a margin so that
// anti-aliased edges do not matter.
std::vector<unsigned long> pixelsOf(Display* display, const QRect& area)
{
    const QRect inner = area.adjusted(8, 8, -8, -8);
    XImage* image = XGetImage(display, DefaultRootWindow(display), inner.x(), inner.y(), unsigned(inner.width()),
                              unsigned(inner.height()), AllPlanes, ZPixmap);
    std::vector<unsigned long> pixels;
    if (!image)
        return pixels;
    for (int y = 0; y < inner.height(); ++y)
        for (int x = 0; x < inner.width(); ++x)
            pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}

// The faces the test gives the on/off button: solid colours that tell on the
// screen which state the kiosk drew.
const ColorInfo kOffFace(20, 50, 200);
const ColorInfo kOnFace(200, 50, 20);

void paintButtonFaces(ProjectConfig& config)
{
    for (const auto& panel : config.Controllers->panels)
        for (const auto& page : panel->Pages->pages)
            for (const auto& widget : page->Widgets->widgets)
                if (auto* design = widget->design<OnOffButtonWidgetInfo>(); design && widget->Name == "Ch 1 On") {
                    *design->Off->Color = kOffFace;
                    *design->On->Color = kOnFace;
                }
}

// Whether most of the area shows the colour (the face's text and edges
// aside), read from the screen until it does or the deadline passes.
bool areaShows(Display* display, const QRect& area, const ColorInfo& colour, std::chrono::seconds deadline)
{
    const unsigned long pixel = (unsigned long)(colour.Red << 16 | colour.Green << 8 | colour.Blue);
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        const std::vector<unsigned long> pixels = pixelsOf(display, area);
        const auto matching = std::count(pixels.begin(), pixels.end(), pixel);
        if (!pixels.empty() && matching * 2 > static_cast<long>(pixels.size()))
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms); // reads the screen again; nothing is sent
    }
}

} // namespace

// The kiosk program on the demo file (full-screen style, its mixer on a
// simulator at a random loopback address, the idle lock off), with its
// settings, data and working folders in a home of its own, the power-user
// code typed, and its page connected to the mixer and reading the
// channel's state.
class KioskEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_X_SERVER("xdotool");
        screen = std::make_unique<OtherClient>();
        ASSERT_TRUE(screen->isConnected());

        devsim::SimulatorOptions options;
        options.address = address;
        options.productName = DemoProject::DeviceModel;
        simulator = std::make_unique<devsim::DeviceSimulator>(options);
        ASSERT_TRUE(simulator->start()) << simulator->lastError();

        const std::filesystem::path demo = folder.path() / "Demo.kqzc";
        auto config = DemoProject::build();
        DemoProject::moveMixer(*config, hostOrderAddress(address));
        paintButtonFaces(*config);
        for (const auto& panel : config->Controllers->panels)
            panel->Global->FullScreenStyle = true;
        // A slow machine must not meet the idle lock halfway through.
        config->Global->ScreenLock->Enable = false;
        int code = 0;
        ASSERT_TRUE(ProjectFile::writeControllerFile(demo, *config, DemoProject::ControllerId,
                                                     DemoProject::FileFormatVersion, false, code))
            << code;

        QProcessEnvironment environment = KioskEnvironment::in(home);
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server()->display()));
        kiosk.setProcessEnvironment(environment);
        kiosk.setProcessChannelMode(QProcess::ForwardedChannels);
        kiosk.start(QStringLiteral(KIOSK_PROGRAM), {QString::fromStdString(demo.string())});
        ASSERT_TRUE(kiosk.waitForStarted(60000));

        // The code, typed as an operator types it: the power-user level is
        // chosen already; Return moves to the buttons, Return again confirms.
        const std::string prompt = windowNamed("Enter code to load Demo[.]kqzc");
        ASSERT_FALSE(prompt.empty()) << "the code dialog did not show";
        ASSERT_EQ(xdotool("windowfocus " + prompt), 0);
        ASSERT_EQ(xdotool(std::string("type ") + DemoProject::PowerUserCode), 0);
        ASSERT_EQ(xdotool("key Return Return"), 0);

        ASSERT_TRUE(simulator->waitForClientCount(1, 60s));
        const std::string readOn = std::string("get ") + DemoProject::ChannelOnAddress;
        ASSERT_TRUE(simulator->waitForLine(readOn, 60s)) << "the kiosk read the channel's state";
    }

    void TearDown() override
    {
        if (kiosk.state() == QProcess::NotRunning)
            return;
        kiosk.kill();
        kiosk.waitForFinished(10000);
    }

    // What a quit leaves once the kiosk has ended: the device connection
    // closed, the file among the recent ones in the settings, and no working
    // folder.
    void expectQuitLeftNothingBehind()
    {
        EXPECT_TRUE(simulator->waitForClientCount(0, 30s)) << "the device connection closed";
        QString recent;
        QDirIterator settings(home + QStringLiteral("/config"), {QStringLiteral("dodazevuvKiosk.ini")}, QDir::Files,
                              QDirIterator::Subdirectories);
        if (settings.hasNext())
            recent =
                QSettings(settings.next(), QSettings::IniFormat).value(QStringLiteral("RecentlyUsedFiles")).toString();
        EXPECT_TRUE(recent.contains(QStringLiteral("Demo.kqzc"))) << recent.toStdString();
        const QDir workingRoot(home + QStringLiteral("/run/Korvan/DODazevuv"));
        EXPECT_TRUE(workingRoot.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << "no working folder left";
    }

    std::unique_ptr<OtherClient> screen;
    const std::string address = randomLoopbackAddress();
    std::unique_ptr<devsim::DeviceSimulator> simulator;
    TemporaryFolder folder{"kiosk_end_to_end"};
    const QString home = QString::fromStdString(folder.path().string());
    QProcess kiosk;
};

TEST_F(KioskEndToEnd, TheCodeThenARealClickWorkTheDeviceAndSigtermEndsTheRunCleanly)
{
    // The button shows the device's state (off).
    const QRect button = onScreen(kOnOffButton);
    EXPECT_TRUE(areaShows(screen->display(), button, kOffFace, 60s)) << "the button shows the device's state, off";

    // One real click; the device gets the set line once and the button shows on.
    const QPoint middle = button.center();
    ASSERT_EQ(xdotool("mousemove " + std::to_string(middle.x()) + " " + std::to_string(middle.y()) + " click 1"), 0);
    const std::string setOn = std::string("set ") + DemoProject::ChannelOnAddress + " 1";
    EXPECT_TRUE(simulator->waitForExactLine(setOn, 60s)) << "the click reached the device";
    EXPECT_TRUE(areaShows(screen->display(), button, kOnFace, 60s)) << "the button shows on";

    // SIGTERM: a normal quit that offers nothing.
    ASSERT_EQ(::kill(static_cast<pid_t>(kiosk.processId()), SIGTERM), 0);
    ASSERT_TRUE(kiosk.waitForFinished(60000)) << "the kiosk ended";
    EXPECT_EQ(kiosk.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kiosk.exitCode(), 0);
    expectQuitLeftNothingBehind();
}

// Every signal that means nothing to the kiosk (a stray SIGUSR1, a
// real-time signal) leaves it running and working: a click still reaches
// the device. A hang-up (the terminal closed, the session ended) then ends
// the run as SIGTERM does.
TEST_F(KioskEndToEnd, SignalsThatMeanNothingLeaveItWorkingAndAHangUpEndsTheRunCleanly)
{
    const pid_t pid = static_cast<pid_t>(kiosk.processId());
    for (const int signal : Platform::TerminationSignals::dropped())
        ASSERT_EQ(::kill(pid, signal), 0) << signal;

    const QRect button = onScreen(kOnOffButton);
    const QPoint middle = button.center();
    ASSERT_EQ(xdotool("mousemove " + std::to_string(middle.x()) + " " + std::to_string(middle.y()) + " click 1"), 0);
    const std::string setOn = std::string("set ") + DemoProject::ChannelOnAddress + " 1";
    EXPECT_TRUE(simulator->waitForExactLine(setOn, 60s)) << "the click reached the device";

    ASSERT_EQ(::kill(pid, SIGHUP), 0);
    ASSERT_TRUE(kiosk.waitForFinished(60000)) << "the kiosk ended";
    EXPECT_EQ(kiosk.exitStatus(), QProcess::NormalExit) << "a signal ended it";
    EXPECT_EQ(kiosk.exitCode(), 0);
    expectQuitLeftNothingBehind();
}

// SIGTERM, then every signal that quits or means nothing in turn every
// millisecond until the kiosk has ended (a supervisor that insists, Ctrl+C
// pressed again and again, a terminal closing meanwhile): once the quit has
// begun no signal cuts it short, wherever in its teardown it comes, and the
// quit ends as the first signal alone ends it.
TEST_F(KioskEndToEnd, SignalsDuringTheQuitDoNotCutItShort)
{
    std::vector<int> further = Platform::TerminationSignals::quitting();
    const std::vector<int> dropped = Platform::TerminationSignals::dropped();
    further.insert(further.end(), dropped.begin(), dropped.end());
    const pid_t pid = static_cast<pid_t>(kiosk.processId());
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const auto end = std::chrono::steady_clock::now() + 60s;
    for (std::size_t sent = 0; kiosk.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < end;
         ++sent) {
        ::kill(pid, further[sent % further.size()]);
        kiosk.waitForFinished(1);
    }
    ASSERT_EQ(kiosk.state(), QProcess::NotRunning) << "the kiosk ended";
    EXPECT_EQ(kiosk.exitStatus(), QProcess::NormalExit) << "a signal ended it";
    EXPECT_EQ(kiosk.exitCode(), 0);
    expectQuitLeftNothingBehind();
}
