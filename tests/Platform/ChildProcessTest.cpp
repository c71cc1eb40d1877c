#include "Platform/ChildProcess.h"
#include "tests/Support/ChildOutput.h"
#include "Platform/ThreadLauncher.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using Platform::ChildProcess;

namespace {

// Whether the child has ended, without reaping it (its number stays its
// own for the object that owns it); waits up to a deadline.
bool endsWithin(pid_t pid, std::chrono::seconds deadline, siginfo_t& info)
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
        info = siginfo_t {};
        if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace

// The child talks over its two pipes, and holds no other descriptor of
// ours: one opened without close-on-exec stays behind too.
TEST(ChildProcess, TalksOverItsPipesAndInheritsNoOtherDescriptor)
{
    const int leaky = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaky, 3);
    ChildProcess child =
        ChildProcess::start("/bin/sh", {"-c", "read line; echo \"got $line\"; ls /proc/self/fd"}, {});
    ::close(leaky);
    ASSERT_TRUE(child.running());
    ASSERT_EQ(::write(child.input(), "hello\n", 6), 6);
    const std::string said = childOutput(child);
    const ChildProcess::End end = child.finish();
    // ls lists the descriptor it reads the folder with (3) beside 0, 1, 2.
    EXPECT_EQ(said, "got hello\n0\n1\n2\n3\n");
    EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << end.status;
    EXPECT_GT(end.peakBytes, 0);
}

// Its environment is exactly the one it is started with, nothing of ours;
// what it may be given of ours is taken by name.
TEST(ChildProcess, GetsOnlyTheEnvironmentItIsStartedWith)
{
    ASSERT_NE(environ[0], nullptr) << "this test needs a variable of its own environment";
    const std::string ours = environ[0];
    const std::string name = ours.substr(0, ours.find('='));
    const std::vector<std::string> given = ChildProcess::inherited({name, "DODAZEVUV_NEVER_SET"});
    EXPECT_EQ(given, std::vector<std::string> {ours});
    ChildProcess child = ChildProcess::start("/usr/bin/env", {}, {"ONLY=this", "AND=that"});
    ASSERT_TRUE(child.running());
    const std::string said = childOutput(child);
    const ChildProcess::End end = child.finish();
    EXPECT_EQ(said, "ONLY=this\nAND=that\n");
    EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << end.status;
}

// Killed, it is reaped and said to be killed; a program that cannot be
// executed starts nothing.
TEST(ChildProcess, KillReapsAndAProgramThatCannotRunStartsNothing)
{
    ChildProcess sleeper = ChildProcess::start("/bin/sleep", {"600"}, {});
    ASSERT_TRUE(sleeper.running());
    const ChildProcess::End end = sleeper.kill();
    EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGKILL) << end.status;
    EXPECT_FALSE(sleeper.running());
    for (const char* program : {"/nonexistent/program", "/etc/hostname", "/tmp"}) {
        SCOPED_TRACE(program);
        const ChildProcess none = ChildProcess::start(program, {}, {});
        EXPECT_FALSE(none.running());
        EXPECT_LT(none.input(), 0);
    }
}

// It ends with the thread that started it (its lane), even when the
// object that owns it lives on.
TEST(ChildProcess, EndsWithTheThreadThatStartedIt)
{
    ChildProcess kept;
    boost::thread lane =
        Platform::ThreadLauncher::start([&kept] { kept = ChildProcess::start("/bin/sleep", {"600"}, {}); });
    ASSERT_TRUE(lane.joinable());
    lane.join();
    ASSERT_TRUE(kept.running());
    siginfo_t info {};
    ASSERT_TRUE(endsWithin(kept.pid(), std::chrono::seconds(60), info)) << "it outlived its lane";
    EXPECT_EQ(info.si_code, CLD_KILLED);
    EXPECT_EQ(info.si_status, SIGKILL);
}
