/*
 * Tests saving a file through a temporary one, so that the target holds either its old or its
 * complete new content. The fixture runs each of its tests twice, once for the unnamed and once
 * for the named temporary file, by routing the call through the test parameter. A test hands over
 * a writer callback and then checks the return value, the target's content, leftover temporary
 * names and how often the open-failure callback ran. One test stands apart and kills a child
 * process in the middle of a save.
 */
#include "Model/SafeFileWriter.h"

#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr auto kMode = std::ios::binary | std::ios::trunc | std::ios::out;

using WriteFunction = bool (*)(const fs::path&, std::ios::openmode, const std::function<void()>&,
                               const std::function<bool(const fs::path&, std::ofstream&)>&);

// Every behaviour holds for the normal way (an unnamed temporary file) and
// for the named temporary file used where the file system cannot make an
// unnamed one.
struct WriteWay
{
    // Becomes the last part of the test name, so it must be unique and consist of letters, digits
    // or underscores, as GoogleTest requires.
    const char* name;
    WriteFunction write;
    // Tells whether a directory listing taken inside the writer shows the temporary file.
    bool namedWhileWriting;
};

const WriteWay kWays[] = {
    {"Unnamed", &writeFileViaTemp, false},
    {"Named", &SafeFileWriterDetail::writeViaNamedTemp, true},
};

class SafeFileWriterTest : public ::testing::TestWithParam<WriteWay>
{
protected:
    // Hides the free function of the same name inside the fixture's tests, so their calls go to
    // the way under test. The kill test is not built on the fixture and therefore calls the free
    // function directly.
    bool writeFileViaTemp(const fs::path& target, std::ios::openmode mode, const std::function<void()>& onOpenFailure,
                          const std::function<bool(const fs::path&, std::ofstream&)>& writer)
    {
        return GetParam().write(target, mode, onOpenFailure, writer);
    }

    // GoogleTest creates a new fixture object for each test, so each test and each way works in
    // its own folder object.
    TemporaryFolder m_folder{"safewrite"};

    void SetUp() override
    {
        m_dir = m_folder.path();
        m_target = m_dir / "panel.kqztk";
    }

    static std::string readFile(const fs::path& path) { return TemporaryFolder::readFile(path); }

    static void writeFile(const fs::path& path, const std::string& content)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }

    // The mask keeps the permission bits together with the set-user, set-group and sticky bits and
    // drops the file type.
    static unsigned modeOf(const fs::path& path)
    {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0);
        return status.st_mode & 07777;
    }

    // Names in the test folder that contain "_tmp".
    std::vector<std::string> tempFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            if (name.find("_tmp") != std::string::npos)
                names.push_back(name);
        }
        return names;
    }

    // Writes `content`, closes the stream and returns true.
    static auto writing(const std::string& content)
    {
        // The content is captured by value because the callback is used after this function has
        // returned, often with a temporary string as its argument.
        return [content](const fs::path&, std::ofstream& stream) {
            stream << content;
            stream.close();
            return true;
        };
    }

    fs::path m_dir;
    fs::path m_target;
    int m_openFailures = 0;
    // Counts the calls, so a test can tell a failed open from a later failure and can also notice
    // a callback that runs twice.
    std::function<void()> m_countOpenFailure = [this] { ++m_openFailures; };
};

// A binary old content with bytes a text conversion would change.
const std::string kOldContent("old\0content\r\n\xFF", 15);

} // namespace

TEST_P(SafeFileWriterTest, SuccessReplacesTheContentAndLeavesNoTempFile)
{
    writeFile(m_target, kOldContent);
    std::vector<std::string> namedWhileWriting;
    const bool ok = writeFileViaTemp(m_target, kMode, m_countOpenFailure,
                                     [&](const fs::path& temp, std::ofstream& stream) {
                                         // The target is untouched while the writer runs, and the
                                         // path given reaches the file being written.
                                         EXPECT_EQ(readFile(m_target), kOldContent);
                                         EXPECT_TRUE(fs::is_regular_file(temp));
                                         // The listing has to be taken while the writer runs;
                                         // after a successful save neither way leaves a temporary
                                         // name to look at.
                                         namedWhileWriting = tempFiles();
                                         stream << "new content";
                                         stream.close();
                                         return true;
                                     });
    ASSERT_TRUE(ok);
    EXPECT_EQ(readFile(m_target), "new content");
    EXPECT_TRUE(tempFiles().empty());
    EXPECT_EQ(m_openFailures, 0);

    if (!GetParam().namedWhileWriting) {
        EXPECT_TRUE(namedWhileWriting.empty()) << "the temporary file has no name until it is complete";
        return;
    }
    // The named temporary file lay beside the target and was named after it.
    ASSERT_EQ(namedWhileWriting.size(), 1u);
    const std::string& name = namedWhileWriting.front();
    EXPECT_EQ(name.rfind("panel.kqztk_tmp", 0), 0u) << name;
    // Six more characters follow the fixed part, so the 15 characters of panel.kqztk_tmp become 21
    // in all.
    EXPECT_EQ(name.size(), std::string("panel.kqztk_tmp").size() + 6) << name;
}

// A save killed while it writes (the process gets SIGKILL from inside the
// writer) leaves the old file and nothing else.
TEST(SafeFileWriterKill, AKilledSaveLeavesNoTemporaryFile)
{
    TemporaryFolder folder("safewrite_kill");
    const fs::path target = folder.writeFile("panel.kqztk", kOldContent);
    // Covers a kill before any content is written and one after 1 MiB.
    for (const std::size_t written : {std::size_t(0), std::size_t(1) << 20}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not return into the test runner, or it would go on to run tests a second
        // time. The signal normally ends it inside the writer, and _exit covers the case where the
        // save comes back.
        if (child == 0) {
            writeFileViaTemp(target, kMode, {}, [&](const fs::path&, std::ofstream& stream) {
                stream << std::string(written, 'x');
                // Pushes the bytes out of the stream's buffer, so that they have reached the
                // temporary file when the process dies. SIGKILL cannot be caught, so no destructor
                // or other cleanup code runs in the child.
                stream.flush();
                ::raise(SIGKILL);
                return true;
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Proves that the writer was really reached: a save that returned early would end the
        // child through _exit, without a signal, and the checks below would then pass for the
        // wrong reason.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"panel.kqztk"}) << written << " bytes written when killed";
        EXPECT_EQ(TemporaryFolder::readFile(target), kOldContent);
    }
}

TEST_P(SafeFileWriterTest, CreatesAMissingTarget)
{
    ASSERT_TRUE(writeFileViaTemp(m_target, kMode, {}, writing("first")));
    EXPECT_EQ(readFile(m_target), "first");
    EXPECT_TRUE(tempFiles().empty());
}

TEST_P(SafeFileWriterTest, KeepsTheOldPermissionBits)
{
    // Mode 0444 is the telling case: the target itself is read-only, yet it can be replaced,
    // because a rename needs write permission on the folder and not on the file.
    for (const unsigned mode : {0640u, 0600u, 0444u, 0755u}) {
        writeFile(m_target, kOldContent);
        fs::permissions(m_target, fs::perms(mode));
        ASSERT_TRUE(writeFileViaTemp(m_target, kMode, {}, writing("replaced")));
        EXPECT_EQ(modeOf(m_target), mode);
        EXPECT_EQ(readFile(m_target), "replaced");
        // Makes the file writable again for the next round, since writeFile opens the target
        // itself and could fail on mode 0444.
        fs::permissions(m_target, fs::perms(0644));
    }
}

TEST_P(SafeFileWriterTest, ANewTargetGetsTheUmaskMode)
{
    // The mask applies to the whole process, so it is put back before the assertion, which would
    // leave the function on failure. With mask 027 the usual 0666 for new files becomes 0640.
    const mode_t oldMask = ::umask(027);
    const bool ok = writeFileViaTemp(m_target, kMode, {}, writing("x"));
    ::umask(oldMask);
    ASSERT_TRUE(ok);
    EXPECT_EQ(modeOf(m_target), 0640u);
}

TEST_P(SafeFileWriterTest, WriterReturningFalseLeavesTheOldFile)
{
    writeFile(m_target, kOldContent);
    const bool ok = writeFileViaTemp(m_target, kMode, m_countOpenFailure,
                                     [](const fs::path&, std::ofstream& stream) {
                                         stream << "half written";
                                         stream.close();
                                         // Everything reached the stream without an error, so the
                                         // writer's own verdict alone must stop the replacement.
                                         return false;
                                     });
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(m_target), kOldContent);
    EXPECT_TRUE(tempFiles().empty());
    EXPECT_EQ(m_openFailures, 0);
}

TEST_P(SafeFileWriterTest, StreamFailureCountsAsFailure)
{
    writeFile(m_target, kOldContent);
    const bool ok = writeFileViaTemp(m_target, kMode, m_countOpenFailure,
                                     [](const fs::path&, std::ofstream& stream) {
                                         stream << "partial";
                                         // Closing a stream does not clear its error bits, so the
                                         // failure is still visible after the writer returns. The
                                         // writer reports true here, which means the stream's
                                         // state has to be examined as well.
                                         stream.setstate(std::ios::failbit);
                                         stream.close();
                                         return true;
                                     });
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(m_target), kOldContent);
    EXPECT_TRUE(tempFiles().empty());
    EXPECT_EQ(m_openFailures, 0);
}

TEST_P(SafeFileWriterTest, AStreamLeftOpenIsClosedAndUsed)
{
    writeFile(m_target, kOldContent);
    ASSERT_TRUE(writeFileViaTemp(m_target, kMode, {}, [](const fs::path&, std::ofstream& stream) {
        // Such a short text may still sit in the stream's buffer at this point, so the stream must
        // be closed before the file takes the target's place, or the content would be cut off.
        stream << "not closed by the writer";
        return true;
    }));
    EXPECT_EQ(readFile(m_target), "not closed by the writer");
    EXPECT_TRUE(tempFiles().empty());
}

TEST_P(SafeFileWriterTest, AMissingWriterIsRefused)
{
    writeFile(m_target, kOldContent);
    // Calling an empty std::function would throw, so the request has to end as a plain false. It
    // does not count as a failed open either.
    EXPECT_FALSE(writeFileViaTemp(m_target, kMode, m_countOpenFailure, {}));
    EXPECT_EQ(readFile(m_target), kOldContent);
    EXPECT_TRUE(tempFiles().empty());
    EXPECT_EQ(m_openFailures, 0);
}

TEST_P(SafeFileWriterTest, AThrowingWriterReturnsFalseAndCleansUp)
{
    writeFile(m_target, kOldContent);
    // Starts as true so that the check for false below proves that a value was returned.
    bool ok = true;
    EXPECT_NO_THROW(ok = writeFileViaTemp(m_target, kMode, m_countOpenFailure,
                                          [](const fs::path&, std::ofstream& stream) -> bool {
                                              stream << "some";
                                              throw std::runtime_error("writer failed");
                                          }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(m_target), kOldContent);
    EXPECT_TRUE(tempFiles().empty());
    EXPECT_EQ(m_openFailures, 0);
}

TEST_P(SafeFileWriterTest, AMissingFolderCallsTheOpenFailureCallbackOnce)
{
    const fs::path target = m_dir / "missing" / "panel.kqztk";
    bool writerCalled = false;
    EXPECT_FALSE(writeFileViaTemp(target, kMode, m_countOpenFailure, [&](const fs::path&, std::ofstream&) {
        writerCalled = true;
        return true;
    }));
    // The callback belongs to this failure alone: the file cannot be opened, so the writer must
    // not run. The missing folder is not created on the way.
    EXPECT_EQ(m_openFailures, 1);
    EXPECT_FALSE(writerCalled);
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

TEST_P(SafeFileWriterTest, AFolderThatIsAFileCallsTheOpenFailureCallbackOnce)
{
    const fs::path notAFolder = m_dir / "plain";
    // The parent exists but is a regular file, so a check for mere existence would not be enough
    // to catch this case.
    writeFile(notAFolder, "plain");
    EXPECT_FALSE(writeFileViaTemp(notAFolder / "panel.kqztk", kMode, m_countOpenFailure, writing("x")));
    EXPECT_EQ(m_openFailures, 1);
    EXPECT_EQ(readFile(notAFolder), "plain");
    EXPECT_TRUE(tempFiles().empty());
}

TEST_P(SafeFileWriterTest, AnEmptyOrThrowingOpenFailureCallbackIsHarmless)
{
    const fs::path target = m_dir / "missing" / "panel.kqztk";
    EXPECT_FALSE(writeFileViaTemp(target, kMode, {}, writing("x")));
    bool ok = true;
    // An exception from the callback must not reach the caller; the save still reports false.
    EXPECT_NO_THROW(ok = writeFileViaTemp(target, kMode, [] { throw std::runtime_error("callback"); }, writing("x")));
    EXPECT_FALSE(ok);
}

TEST_P(SafeFileWriterTest, ARefusedRenameReturnsFalseAndCleansUp)
{
    // A non-empty folder in the target's place cannot be renamed over.
    fs::create_directory(m_target);
    // The file inside makes the folder non-empty. The save gets past opening the temporary file
    // and fails only afterwards, so the open-failure count stays at 0.
    writeFile(m_target / "inside", "kept");
    EXPECT_FALSE(writeFileViaTemp(m_target, kMode, m_countOpenFailure, writing("new")));
    EXPECT_TRUE(fs::is_directory(m_target));
    EXPECT_EQ(readFile(m_target / "inside"), "kept");
    EXPECT_TRUE(tempFiles().empty());
    EXPECT_EQ(m_openFailures, 0);
}

TEST_P(SafeFileWriterTest, ConcurrentSavesNeverMixTheirContent)
{
    constexpr int kThreads = 8;
    std::vector<std::string> contents;
    // Each thread writes 64 KiB of its own letter, so a file mixed from two saves would equal none
    // of the prepared strings.
    for (int t = 0; t < kThreads; ++t)
        contents.push_back(std::string(64 * 1024, static_cast<char>('a' + t)));

    std::atomic<int> successes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop variable changes while the
        // threads run. The strings are shared by reference, which works because they are complete
        // before the first thread starts and are only read after that.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                if (writeFileViaTemp(m_target, kMode, {}, writing(contents[t])))
                    ++successes;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    // All 40 saves must succeed, so saves running at the same time may not disturb one another's
    // temporary files.
    EXPECT_EQ(successes.load(), kThreads * 5);
    const std::string result = readFile(m_target);
    // Which save comes last is not determined, so any of the eight contents is accepted as long as
    // it is whole.
    EXPECT_NE(std::find(contents.begin(), contents.end(), result), contents.end());
    EXPECT_TRUE(tempFiles().empty());
}

// The generator turns the way's name into the test's suffix, so a failure reads as Unnamed or
// Named instead of an index.
INSTANTIATE_TEST_SUITE_P(Ways, SafeFileWriterTest, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<WriteWay>& info) { return std::string(info.param.name); });
