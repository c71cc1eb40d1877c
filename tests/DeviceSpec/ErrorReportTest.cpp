/*
 * Checks the layout of an error report, what reaches standard output when one is raised, and the
 * replacement of bytes that are not valid UTF-8. The application name and version are shared
 * state, so the fixture sets them back after each test that changes them.
 */
#include "DeviceSpec/ErrorReport.h"

#include "tests/DeviceSpec/SpecTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

using Device::ErrorReport;

namespace {

class ErrorReportTest : public ::testing::Test
{
protected:
    void TearDown() override { ErrorReport::setApplication(program_invocation_short_name, ""); }
};

} // namespace

TEST_F(ErrorReportTest, ComposesTheReportLayout)
{
    ErrorReport::setApplication("Kiosk", "1.2.3");
    EXPECT_EQ(ErrorReport::compose("File not found ( a.json )"),
              "Application : Kiosk\nVersion : 1.2.3\nProcess ID : " + std::to_string(::getpid()) +
                  "\nDescription : \nFile not found ( a.json )");
}

TEST_F(ErrorReportTest, StandardOutputGetsTheWholeReport)
{
    ErrorReport::setApplication("Kiosk", "1.2.3");
    const std::string output = SpecTest::reportsOf([] { Device::reportError("File not found ( a.json )"); });
    EXPECT_EQ(output, ErrorReport::compose("File not found ( a.json )") + "\n");
}

TEST_F(ErrorReportTest, ReportsStayValidUtf8)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    const std::string bad = "\xEF\xBF\xBD";
    // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
    // and the next letter is an e.
    const std::string multiByte = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x8E\x9A";
    // Bytes of an impossible sequence are replaced one by one: the overlong C0 AF gives two
    // replacement characters and the surrogate ED A0 80 gives three. A lead byte cut off by the
    // end of the text gives one.
    const Case cases[] = {
        {"plain", "plain"},
        {multiByte, multiByte},
        {"cut \xC3", "cut " + bad},
        {"stray \x80!", "stray " + bad + "!"},
        {"overlong \xC0\xAF", "overlong " + bad + bad},
        {"surrogate \xED\xA0\x80", "surrogate " + bad + bad + bad},
        {"too high \xF4\x90\x80\x80", "too high " + bad + bad + bad + bad},
        {"latin-1 caf\xE9.json", "latin-1 caf" + bad + ".json"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorReport::validUtf8(c.text), c.expected) << c.text;
        EXPECT_EQ(SpecTest::outputOf([&c] { Device::reportError(c.text); }), c.expected + "\n") << c.text;
    }
}
