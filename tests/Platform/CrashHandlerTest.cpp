/*
 * Crashes child processes on purpose and checks what the installed handler leaves behind: the exit
 * code, the message on stderr and the report in the folder. The fixture supplies the settings and
 * a temporary folder that parent and child share, so the parent can read the report once the child
 * has ended. Further tests cover the naming of reports, the removal of old ones and the settings
 * that install refuses.
 */
#include "Platform/CrashHandler.h"

#include "../Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

using Platform::CrashHandler;

namespace {

// Each test crashes a child process on purpose and then reads the report
// the child left behind.
class CrashHandlerTest : public testing::Test
{
protected:
    // The child is forked, so it writes into this fixture's folder.
    CrashHandlerTest() { GTEST_FLAG_SET(death_test_style, "fast"); }

    // The second value is the prefix by which older reports of any version are recognised, the
    // third begins the name of a new report, and the last is how many reports are kept.
    CrashHandler::Settings settings() const
    {
        return {reportFolder, "dodazevuvKiosk", "dodazevuvKiosk_v3_12_0_193", "Halcyra Control KIOSK", 3};
    }

    // The reports in the folder, by name.
    std::vector<std::string> reports() const
    {
        std::vector<std::string> names;
        // With the error code, a folder that does not exist yet gives an empty list instead of an
        // exception.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(reportFolder, ec))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, and the tests pick names by index.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The newest report's text.
    std::string report() const
    {
        // On equal write times the later name wins, because of the >=. With no report the text is
        // empty, so searches for expected text fail.
        const auto names = reports();
        std::filesystem::path newest;
        for (const auto& name : names)
            if (newest.empty() || std::filesystem::last_write_time(reportFolder / name)
                                      >= std::filesystem::last_write_time(newest))
                newest = reportFolder / name;
        return newest.empty() ? std::string() : TemporaryFolder::readFile(newest);
    }

    // Must stay declared before reportFolder, whose initialiser calls folder.path(): members are
    // initialised in order of declaration.
    TemporaryFolder folder;
    const std::filesystem::path reportFolder = folder.path() / "Korvan" / "DODazevuv" / "Logs";
};

// Codes 5 and 6 tell a refused install and a survived signal apart from the handler's own exit
// code 1.
[[noreturn]] void crashWithSecretInMemory(const CrashHandler::Settings& settings)
{
    if (!CrashHandler::install(settings))
        std::_Exit(5);
    // Volatile, so that the text really is in the child's memory when it crashes; the test then
    // checks that the report does not contain it.
    volatile char secret[] = "PASSCODE-4711";
    (void)secret[0];
    std::raise(SIGSEGV);
    std::_Exit(6);
}

} // namespace

TEST_F(CrashHandlerTest, FatalSignalWritesAPrivateReportAndEndsWithCode1)
{
    EXPECT_EXIT(crashWithSecretInMemory(settings()), testing::ExitedWithCode(1),
                "A software exception has been detected\\.(.|\n)*crash report was written(.|\n)*"
                "dodazevuvKiosk_v3_12_0_193_[0-9]{8}-[0-9]{6}_[0-9]+\\.txt\\]");
    // Asserted rather than expected, since front() below needs a report to exist.
    ASSERT_EQ(reports().size(), 1u);
    const std::string text = report();
    EXPECT_NE(text.find("Halcyra Control KIOSK crash report"), std::string::npos);
    EXPECT_NE(text.find("Signal: 11 SIGSEGV"), std::string::npos);
    EXPECT_NE(text.find("Backtrace:"), std::string::npos);
    EXPECT_NE(text.find("Modules:"), std::string::npos);
    EXPECT_NE(text.find("platform_tests"), std::string::npos); // the executable appears in the module map
    EXPECT_EQ(text.find("PASSCODE-4711"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::stat((reportFolder / reports().front()).c_str(), &status), 0);
    // The mask drops the file type bits, leaving the permissions: 0600 for the report and 0700 for
    // its folder, nothing for group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(reportFolder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(CrashHandlerTest, UncaughtExceptionOnAnotherThreadIsReportedToo)
{
    // An exception that leaves a thread's function calls std::terminate, so join does not return
    // and code 6 is not reached.
    EXPECT_EXIT(
        {
            if (!CrashHandler::install(settings()))
                std::_Exit(5);
            std::thread([] { throw std::runtime_error("secret text 4711"); }).join();
            std::_Exit(6);
        },
        testing::ExitedWithCode(1), "crash report was written");
    const std::string text = report();
    // The report names the type of the exception but leaves out its message, which could hold
    // private data.
    EXPECT_NE(text.find("Reason: std::terminate with an uncaught exception of type"), std::string::npos);
    EXPECT_NE(text.find("runtime_error"), std::string::npos);
    EXPECT_EQ(text.find("secret text"), std::string::npos);
}

TEST_F(CrashHandlerTest, EachCrashKeepsItsReportAndOnlyTheLastFewStay)
{
    // Older reports of the program (any version) and a file of someone else.
    std::filesystem::create_directories(reportFolder);
    const std::string old[] = {"dodazevuvKiosk_v3_1_..txt", "dodazevuvKiosk_v3_12_0_190_20260101-000000_7.txt",
                               "dodazevuvKiosk_v3_12_0_191_20260102-000000_8.txt"};
    // Write times are set by hand, one minute apart and about a day old, so the order of age is
    // certain: old[2] is the newest of the three.
    auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (const std::string& name : old) {
        folder.writeFile("Korvan/DODazevuv/Logs/" + name, "old");
        std::filesystem::last_write_time(reportFolder / name, stamp += std::chrono::minutes(1));
    }
    folder.writeFile("Korvan/DODazevuv/Logs/notes.txt", "keep");
    for (const int signal : {SIGABRT, SIGFPE}) {
        EXPECT_EXIT(
            {
                CrashHandler::install(settings());
                std::raise(signal);
            },
            testing::ExitedWithCode(1), "crash report was written");
    }
    // Three kept: the newest older report and both new ones.
    const auto names = reports();
    // Three reports and notes.txt, which lacks the prefix and so is neither counted nor removed.
    // Sorted, version 191 comes before both 193 reports, and the notes come last.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], old[2]);
    EXPECT_EQ(names[3], "notes.txt");
    for (const std::size_t i : {1u, 2u})
        EXPECT_EQ(names[i].rfind("dodazevuvKiosk_v3_12_0_193_", 0), 0u) << names[i];
    // Both crashes can fall within the same second; then the process number alone keeps the second
    // report from taking the first one's name.
    EXPECT_NE(names[1], names[2]);
}

TEST(CrashReportName, ShowsTheUtcTimeAndProcess)
{
    struct Case { long long seconds; const char* name; };
    // Each time is in seconds since 1970. For example, 4107542400 is exactly 47541 days, which is
    // 1 March 2100; counting a 29 February in that year would give the wrong date.
    const Case cases[] = {
        {0, "k_v1_19700101-000000_42.txt"},
        {951782400, "k_v1_20000229-000000_42.txt"},     // leap day of a century year
        {1797292799, "k_v1_20261214-235959_42.txt"},
        {4107542400, "k_v1_21000301-000000_42.txt"},    // 2100 is no leap year
    };
    char buffer[64];
    for (const Case& c : cases) {
        ASSERT_TRUE(CrashHandler::reportFileName("k_v1", c.seconds, 42, buffer, sizeof buffer));
        EXPECT_STREQ(buffer, c.name) << c.seconds;
    }
    // The name takes 27 characters and a terminating zero, so 20 bytes cannot hold it: the call
    // returns false instead of passing off a cut name as good.
    EXPECT_FALSE(CrashHandler::reportFileName("k_v1", 0, 42, buffer, 20));
}

TEST_F(CrashHandlerTest, AReportThatCannotBeWrittenIsSaidSo)
{
    // A regular file where a folder of the path should be.
    folder.writeFile("Korvan", "in the way");
    // The folders cannot be created below a regular file. The child must still end with code 1 and
    // say that the report is lost.
    EXPECT_EXIT(
        {
            CrashHandler::install(settings());
            std::raise(SIGFPE);
        },
        testing::ExitedWithCode(1), "could not be written");
}

TEST_F(CrashHandlerTest, RefusesPathsThatDoNotFit)
{
    // One reason for refusal a line: a relative folder, a path too long, a file name too long, a
    // report name without the program's prefix, and a slash in the name, which would lead out of
    // the folder.
    EXPECT_FALSE(CrashHandler::install({"relative/logs", "k", "k_v1", "x"}));
    EXPECT_FALSE(CrashHandler::install({folder.path() / std::string(5000, 'a'), "k", "k_v1", "x"}));
    EXPECT_FALSE(CrashHandler::install({folder.path(), "k", std::string(300, 'k'), "x"}));
    EXPECT_FALSE(CrashHandler::install({folder.path(), "k", "other", "x"}));
    EXPECT_FALSE(CrashHandler::install({folder.path(), "k", "k/../v1", "x"}));
}
