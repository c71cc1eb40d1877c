// The launcher's two rules: its threads run on its small stack, and under a
// limit of the address space it starts none that would leave less than its
// reserve free. Either broken, a large file's devices use up the address
// space everything else allocates from.
#include "Platform/ThreadLauncher.h"
#include "tests/Support/ThreadStackRecording.h"
#include "tests/Support/UnderSanitizer.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace {

using Platform::ThreadLauncher;
using AddressSpace = ThreadLauncher::AddressSpace;

constexpr std::uint64_t MiB = 1024 * 1024;
constexpr std::uint64_t stack = ThreadLauncher::kStackBytes;
constexpr std::uint64_t reserve = ThreadLauncher::kReserveBytes;
constexpr std::uint64_t limit = 1024 * MiB;

struct SpaceCase
{
    const char* name;
    std::optional<std::uint64_t> limit;
    std::uint64_t used;
    bool room;
};

void PrintTo(const SpaceCase& row, std::ostream* out)
{
    *out << row.name;
}

class RoomForAThread : public ::testing::TestWithParam<SpaceCase>
{
};

TEST_P(RoomForAThread, LeavesTheReserveFreeBesideTheStack)
{
    const SpaceCase& row = GetParam();
    AddressSpace space;
    space.limit = row.limit;
    space.used = row.used;
    EXPECT_EQ(ThreadLauncher::roomForAThread(space), row.room)
        << "limit " << (row.limit ? std::to_string(*row.limit) : "none") << ", used " << row.used;
}

INSTANTIATE_TEST_SUITE_P(
    Spaces, RoomForAThread,
    ::testing::Values(SpaceCase{"Room", limit, limit / 2, true},
                      SpaceCase{"ExactlyTheStackAndTheReserveLeft", limit, limit - stack - reserve, true},
                      SpaceCase{"OneByteShort", limit, limit - stack - reserve + 1, false},
                      SpaceCase{"RoomForTheStackButNotTheReserve", limit, limit - stack - reserve / 2, false},
                      SpaceCase{"EightMiBLeft", limit, limit - 8 * MiB, false},
                      SpaceCase{"PointTwoMiBLeft", limit, limit - MiB / 5, false},
                      SpaceCase{"AtTheLimit", limit, limit, false},
                      SpaceCase{"AboveTheLimit", limit, limit + 64 * MiB, false},
                      SpaceCase{"NoLimit", std::nullopt, 64 * 1024 * limit, true}),
    [](const ::testing::TestParamInfo<SpaceCase>& info) { return std::string(info.param.name); });

TEST(ThreadLauncher, ItsThreadRunsOnTheSmallStack)
{
    std::size_t bytes = 0;
    boost::thread thread = ThreadLauncher::start([&bytes] { bytes = ThreadStackRecording::ownStackBytes(); });
    ASSERT_TRUE(thread.joinable());
    thread.join();
    EXPECT_EQ(bytes, ThreadStackRecording::grantedFor(ThreadLauncher::kStackBytes));
}

// What this process maps now (VmSize), in bytes.
std::uint64_t mappedNow()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmSize:") {
            std::uint64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

// Limits the address space to what is mapped now and `left` beside it.
// Answers the limit set, 0 when it could not be.
std::uint64_t limitTo(std::uint64_t left)
{
    const std::uint64_t mapped = mappedNow();
    if (mapped == 0)
        return 0;
    const rlimit bounds{mapped + left, RLIM_INFINITY};
    return ::setrlimit(RLIMIT_AS, &bounds) == 0 ? mapped + left : 0;
}

[[noreturn]] void fail(int code, const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::fflush(stderr);
    std::_Exit(code);
}

// In a child limited to the address space it maps and `left` beside it:
// ends with 0 when the launcher reads that limit and its use, and starts a
// thread exactly when it should.
[[noreturn]] void startUnderALimit(std::uint64_t left, bool starts)
{
    const std::uint64_t set = limitTo(left);
    if (set == 0)
        fail(2, "no limit could be set");
    const AddressSpace space = ThreadLauncher::addressSpaceNow();
    if (space.limit != set)
        fail(3, "limit read " + (space.limit ? std::to_string(*space.limit) : std::string("none")) + ", set "
                    + std::to_string(set));
    const std::uint64_t mapped = mappedNow();
    if (space.used + 4 * MiB < mapped || space.used > mapped + 4 * MiB)
        fail(4, "use read " + std::to_string(space.used) + ", mapped " + std::to_string(mapped));
    boost::thread thread = ThreadLauncher::start([] {});
    if (thread.joinable() != starts)
        fail(5, std::string(starts ? "refused" : "started") + " with " + std::to_string(left / MiB) + " MiB left");
    if (thread.joinable())
        thread.join();
    std::fprintf(stderr, "as it should\n");
    std::fflush(stderr);
    std::_Exit(0);
}

class ThreadLauncherDeathTest : public ::testing::Test
{
protected:
    // The child starts afresh, with this test's address space alone.
    ThreadLauncherDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ThreadLauncherDeathTest, UnderALimitStartsAThreadWithTheReserveLeftAndNoneWithEightMiB)
{
    if (underSanitizer())
        GTEST_SKIP() << "a sanitizer maps bookkeeping of its own for each thread; the room here is sized for a plain build";
    // Beyond the stack and the reserve, room for what the start itself
    // maps (the body's bookkeeping, the stack's guard page).
    EXPECT_EXIT(startUnderALimit(stack + reserve + 16 * MiB, true), ::testing::ExitedWithCode(0), "as it should");
    // 8 MiB hold a thread on the system's default stack, or many on the
    // launcher's, but not the reserve.
    EXPECT_EXIT(startUnderALimit(8 * MiB, false), ::testing::ExitedWithCode(0), "as it should");
}

} // namespace
