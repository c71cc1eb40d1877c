// A quit never waits for a decode: the kiosk program on a page whose
// picture its helper never answers for ends on SIGTERM or SIGINT with exit
// code 0, its working folder removed and no helper left. The helper is the
// tests' misbehaving one, beside a copy of the program under the helper's
// name (the program starts the helper beside itself), and the picture's
// deadline is a minute: a quit that waited for the decode would meet the
// program's own bound of a quit (20 s), which ends it with exit code 1.
#include "Model/ImagesInfo.h"
#include "View/Utility/System/ApplicationSettings.h"
#include "View/Utility/Text/StringConversions.h"
#include "tests/Support/ChildProcesses.h"
#include "tests/Support/KioskEnvironment.h"
#include "tests/Support/PictureButtonsFile.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/TemporaryFolder.h"

#include <QDir>
#include <QProcess>
#include <QSettings>

// Xlib last: its macros clash with names in the headers above.
#include "tests/XServer/XServerTestSupport.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

using namespace XServerTest;
using namespace std::chrono_literals;

namespace fs = std::filesystem;

namespace {

// The running helpers the kiosk started from `helper`, once one runs;
// empty when none did in time.
std::vector<pid_t> runningHelpers(pid_t kiosk, const std::string& helper, std::chrono::seconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        std::vector<pid_t> running;
        for (const ChildProcesses::Child& child : ChildProcesses::of(kiosk, helper)) {
            if (child.state != 'Z')
                running.push_back(child.pid);
        }
        if (!running.empty() || std::chrono::steady_clock::now() > end)
            return running;
        std::this_thread::sleep_for(50ms); // looks again; nothing is sent
    }
}

// Whether every one of the processes ended before the deadline.
bool allEnded(const std::vector<pid_t>& pids, std::chrono::seconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        bool ended = true;
        for (const pid_t pid : pids)
            ended = ended && ChildProcesses::ended(pid);
        if (ended || std::chrono::steady_clock::now() > end)
            return ended;
        std::this_thread::sleep_for(50ms); // looks again; nothing is sent
    }
}

} // namespace

TEST(KioskQuitWhileDecoding, ASignalEndsTheKioskWithZeroWhileItsHelperHangs)
{
    SKIP_WITHOUT_X_SERVER("xdotool");

    // A copy of the program (the program finds its helper and its device
    // specification beside its own file, not beside a link to it), the
    // build's device specification, and the misbehaving helper under the
    // helper's name.
    TemporaryFolder folder("kiosk_quit_while_decoding");
    const fs::path programs = folder.path() / "programs";
    fs::create_directories(programs);
    const fs::path kioskProgram = programs / "dodazevuvKiosk";
    fs::copy_file(KIOSK_PROGRAM, kioskProgram);
    fs::create_symlink(fs::path(KIOSK_PROGRAM).parent_path() / "device", programs / "device");
    const fs::path helper = programs / "dodazevuvPictureHelper";
    fs::create_symlink(KIOSK_MISBEHAVING_HELPER, helper);

    // The mixer page with one picture button, its picture the bytes that
    // make the misbehaving helper hang, and the mixer at an address of this
    // test's own (nobody answers there; the page shows all the same).
    auto config = PictureButtonsFile::build(1, 200, true);
    config->Images->removeImageInfo(0);
    auto hanging = std::make_unique<ImageInfo>();
    hanging->ImageId = 0;
    hanging->ImageName = "Hanging";
    const std::string hang = "hang";
    hanging->setData(reinterpret_cast<const unsigned char*>(hang.data()), hang.size());
    config->Images->append(std::move(hanging));
    DemoProject::moveMixer(*config, hostOrderAddress(randomLoopbackAddress()));
    const fs::path file = folder.path() / "Hanging.kqzc";
    ASSERT_TRUE(PictureButtonsFile::write(file.string(), *config));

    // A picture may take a minute: far past the bound of a quit.
    const QString home = QString::fromStdString(folder.path().string());
    {
        QSettings settings(Common::settingsFileFor(home + QStringLiteral("/config/Korvan/DODazevuv"),
                                                   Common::tr(QStringLiteral("ID_RESSTR_APPLICATION_VERSION")),
                                                   QString::fromStdString(kioskProgram.string())),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("PictureDecodeSeconds"), 60);
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    QProcessEnvironment environment = KioskEnvironment::in(home);
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server()->display()));
    const QDir workingRoot(home + QStringLiteral("/run/Korvan/DODazevuv"));

    const struct
    {
        const char* label;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QProcess kiosk;
        kiosk.setProcessEnvironment(environment);
        kiosk.setStandardOutputFile(QProcess::nullDevice());
        kiosk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kiosk.start(QString::fromStdString(kioskProgram.string()), {QString::fromStdString(file.string())});
        ASSERT_TRUE(kiosk.waitForStarted(60000));
        const pid_t pid = pid_t(kiosk.processId());

        const std::string prompt = windowNamed("Enter code to load Hanging[.]kqzc");
        ASSERT_FALSE(prompt.empty()) << "the code dialog did not show";
        ASSERT_EQ(xdotool("windowfocus " + prompt), 0);
        ASSERT_EQ(xdotool(std::string("type ") + DemoProject::PowerUserCode), 0);
        ASSERT_EQ(xdotool("key Return Return"), 0);

        // The page asks for its picture; the helper takes it and hangs.
        const std::vector<pid_t> helpers = runningHelpers(pid, helper.string(), 120s);
        ASSERT_FALSE(helpers.empty()) << "no helper started for the page's picture";
        for (const pid_t started : helpers) {
            std::error_code unreadable;
            EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(started) + "/exe", unreadable),
                      fs::canonical(KIOSK_MISBEHAVING_HELPER))
                << "the helper beside the copy, not the build's";
        }

        const auto sent = std::chrono::steady_clock::now();
        ASSERT_EQ(::kill(pid, c.signal), 0);
        const bool finished = kiosk.waitForFinished(60000);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
        std::printf("%s: the kiosk ended %lld ms after the signal\n", c.label, static_cast<long long>(took.count()));
        if (!finished) {
            kiosk.kill();
            kiosk.waitForFinished(10000);
        }
        ASSERT_TRUE(finished) << "the kiosk ended";
        EXPECT_EQ(kiosk.exitStatus(), QProcess::NormalExit) << "the quit ended it, not the signal";
        EXPECT_EQ(kiosk.exitCode(), 0) << "1: the program's bound of a quit ended it";
        EXPECT_TRUE(workingRoot.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << "no working folder left";
        EXPECT_TRUE(allEnded(helpers, 30s)) << "no helper left";
    }
}
