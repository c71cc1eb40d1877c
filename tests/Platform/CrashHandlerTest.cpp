#include "Platform/CrashHandler.h"

#include "../Support/TemporaryFolder.h"

#include <gtest/gtest.h>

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

    CrashHandler::Settings settings() const { return {reportFile, "Halcyra Control KIOSK"}; }

    std::string report() const { return TemporaryFolder::readFile(reportFile); }

    TemporaryFolder folder;
    const std::filesystem::path reportFile = folder.path() / "Korvan" / "DODazevuv" / "Logs" / "dodazevuvKiosk.txt";
};

[[noreturn]] void crashWithSecretInMemory(const CrashHandler::Settings& settings)
{
    if (!CrashHandler::install(settings))
        std::_Exit(5);
    volatile char secret[] = "PASSCODE-4711";
    (void)secret[0];
    std::raise(SIGSEGV);
    std::_Exit(6);
}

} // namespace

TEST_F(CrashHandlerTest, FatalSignalWritesAPrivateReportAndEndsWithCode1)
{
    EXPECT_EXIT(crashWithSecretInMemory(settings()), testing::ExitedWithCode(1),
                "A software exception has been detected\\.(.|\n)*crash report was written(.|\n)*dodazevuvKiosk\\.txt\\]");
    const std::string text = report();
    EXPECT_NE(text.find("Halcyra Control KIOSK crash report"), std::string::npos);
    EXPECT_NE(text.find("Signal: 11 SIGSEGV"), std::string::npos);
    EXPECT_NE(text.find("Backtrace:"), std::string::npos);
    EXPECT_NE(text.find("Modules:"), std::string::npos);
    EXPECT_NE(text.find("platform_tests"), std::string::npos); // the executable appears in the module map
    EXPECT_EQ(text.find("PASSCODE-4711"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::stat(reportFile.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(reportFile.parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(CrashHandlerTest, UncaughtExceptionOnAnotherThreadIsReportedToo)
{
    EXPECT_EXIT(
        {
            if (!CrashHandler::install(settings()))
                std::_Exit(5);
            std::thread([] { throw std::runtime_error("secret text 4711"); }).join();
            std::_Exit(6);
        },
        testing::ExitedWithCode(1), "crash report was written");
    const std::string text = report();
    EXPECT_NE(text.find("Reason: std::terminate with an uncaught exception of type"), std::string::npos);
    EXPECT_NE(text.find("runtime_error"), std::string::npos);
    EXPECT_EQ(text.find("secret text"), std::string::npos);
}

TEST_F(CrashHandlerTest, AnExistingReportIsReplacedAndMadePrivate)
{
    std::filesystem::create_directories(reportFile.parent_path());
    folder.writeFile("Korvan/DODazevuv/Logs/dodazevuvKiosk.txt", std::string(10000, 'o'));
    ::chmod(reportFile.c_str(), 0644);
    EXPECT_EXIT(
        {
            CrashHandler::install(settings());
            std::abort();
        },
        testing::ExitedWithCode(1), "SIG|crash report");
    const std::string text = report();
    EXPECT_NE(text.find("SIGABRT"), std::string::npos);
    EXPECT_EQ(text.find("oooo"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::stat(reportFile.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(CrashHandlerTest, AReportThatCannotBeWrittenIsSaidSo)
{
    // A regular file where a folder of the path should be.
    folder.writeFile("Korvan", "in the way");
    EXPECT_EXIT(
        {
            CrashHandler::install(settings());
            std::raise(SIGFPE);
        },
        testing::ExitedWithCode(1), "could not be written");
}

TEST_F(CrashHandlerTest, RefusesPathsThatDoNotFit)
{
    EXPECT_FALSE(CrashHandler::install({"relative/report.txt", "x"}));
    EXPECT_FALSE(CrashHandler::install({folder.path() / std::string(5000, 'a'), "x"}));
}
