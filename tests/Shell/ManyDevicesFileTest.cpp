// A controller file of 300 mixers on loopback addresses, each answered by a
// simulator, opens in the kiosk window inside an address space that holds
// the page but not the threads of every mixer: the mixers that get their
// threads show online, those that cannot show offline and are tried again,
// and the kiosk lives. The window runs in a child process (a death test)
// that limits its own address space once the page is painted and then
// starts communication, as the kiosk does at its first frame.

#include "ShellTestSupport.h"

#include "View/Shell/MainWindow.h"
#include "tests/Support/ManyMixersFile.h"
#include "tests/Support/UnderSanitizer.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace ShellTest;
using namespace std::chrono_literals;

namespace {

constexpr int mixers = 300;
// What the child may take beyond what it holds once its page is painted and
// its second malloc arena is made: communication's first threads and some
// of the mixers', far from all of them (two threads of 256 KiB a mixer,
// beside the 32 MiB the thread launcher leaves free).
constexpr rlim_t roomForThreads = rlim_t(96) << 20;
const char* const folderVariable = "KIOSK_MANY_DEVICES_FOLDER";

// The address space this process holds now (VmSize), in bytes.
rlim_t addressSpaceNow()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmSize:") {
            rlim_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes << 10;
        }
    }
    return 0;
}

// In the child: opens the file, paints it, limits the address space to what
// it holds plus roomForThreads and starts communication from the event loop.
// Once the parent saw every mixer tried (the marker file), ends with 0 when
// some mixers show online and the others offline, 3 otherwise.
[[noreturn]] void openUnderTheLimit(const std::filesystem::path& folder)
{
    // As the kiosk's main does: two malloc arenas, so that the room is not
    // taken by arenas of 64 MiB that threads start now and then.
    mallopt(M_ARENA_MAX, 2);
    ShellRig rig;
    std::function<void()> heldStart;
    rig.facade.setCommunicationStartGate([&heldStart](std::function<void()> start) { heldStart = std::move(start); });
    answerAuthentication(2, QString::fromLatin1(DemoProject::PowerUserCode));
    MainWindow window(QStringList{QStringLiteral("kiosk"), QString::fromStdString((folder / "Mixers.kqzc").string())});
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    if (!heldStart)
        ::_exit(4);
    // The second arena is made now, by a thread's first allocation, and not
    // by the communication worker's once the limit holds: made then, it
    // maps 128 MiB for a moment (to align its 64 MiB), and discovery,
    // starting its threads at that moment, would find no room left.
    std::thread([] { std::free(std::malloc(64)); }).join();
    const rlim_t limit = addressSpaceNow() + roomForThreads;
    const rlimit bounds{limit, limit};
    if (::setrlimit(RLIMIT_AS, &bounds) != 0)
        ::_exit(5);
    QTimer::singleShot(0, heldStart);
    const auto deadline = std::chrono::steady_clock::now() + 240s;
    while (!std::filesystem::exists(folder / "tried") && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    int online = 0;
    for (int index = 0; index < mixers; ++index)
        online += rig.facade.controller().isDeviceConnected(ManyMixersFile::address(index)) ? 1 : 0;
    std::fprintf(stderr, "%d mixers online, %d offline\n", online, mixers - online);
    std::fflush(stderr);
    ::_exit(online > 0 && online < mixers ? 0 : 3);
}

// In the parent: the simulators, and a watcher that writes the marker file
// once every mixer was tried: it holds a connection (its mixer is online),
// or it was connected to again (its mixer could not start and was tried
// again).
struct Mixers
{
    explicit Mixers(const std::filesystem::path& folder)
    {
        for (int index = 0; index < mixers; ++index) {
            devsim::SimulatorOptions options;
            options.address = ManyMixersFile::addressText(index);
            options.productName = DemoProject::DeviceModel;
            simulators.push_back(std::make_unique<devsim::DeviceSimulator>(options));
            started = simulators.back()->start() && started;
        }
        watcher = std::thread([this, folder] {
            const auto deadline = std::chrono::steady_clock::now() + 240s;
            while (!allTried() && !stopping && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(100ms); // looks again; nothing is sent
            std::ofstream(folder / "tried") << "tried\n";
        });
    }
    ~Mixers()
    {
        stopping = true;
        watcher.join();
        for (const auto& simulator : simulators)
            simulator->stop();
    }

    bool allTried() const
    {
        for (const auto& simulator : simulators) {
            if (simulator->clientCount() == 0 && !simulator->waitForAcceptedCount(2, 0ms))
                return false;
        }
        return true;
    }

    std::vector<std::unique_ptr<devsim::DeviceSimulator>> simulators;
    bool started = true;
    std::atomic<bool> stopping{false};
    std::thread watcher;
};

} // namespace

TEST(ManyDevicesFile, MixersWithoutThreadsShowOfflineAndTheKioskLives)
{
    if (underSanitizer())
        GTEST_SKIP() << "a sanitizer reserves more address space than the limit";
    // The child starts afresh (this program again, only this test) instead
    // of forking a process that runs Qt's threads; it runs this body again,
    // so the file and the simulators are the parent's alone, and the child
    // finds the folder in its environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<Mixers> simulators;
    if (!::testing::internal::InDeathTestChild()) {
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        const std::filesystem::path path = folder->path().toStdString();
        ASSERT_TRUE(ManyMixersFile::write((path / "Mixers.kqzc").string(), mixers));
        ::setenv(folderVariable, path.c_str(), 1);
        simulators = std::make_unique<Mixers>(path);
        ASSERT_TRUE(simulators->started);
    }
    EXPECT_EXIT(openUnderTheLimit(std::getenv(folderVariable)), ::testing::ExitedWithCode(0), "online");
    // The folder goes with this test; the variable naming it goes too.
    if (!::testing::internal::InDeathTestChild())
        ::unsetenv(folderVariable);
}
