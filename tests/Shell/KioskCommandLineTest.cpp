/*
 * Runs a table of command lines through KioskCommandLine and checks what it decides for each. A
 * row gives the arguments without the program, the expected request, the arguments left for the
 * main window and a fragment of the printed text. The program's path is put in front both of the
 * input and of the expected window arguments. A run must print nothing, while the other two
 * requests are judged by their text.
 */
#include "View/Shell/KioskCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Converted to standard strings so that a failed comparison prints the arguments readably.
std::vector<std::string> listed(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& item : list)
        out.push_back(item.toStdString());
    return out;
}

// Gives a failed check words instead of a number. Refuse leaves the switch for the last return,
// which also covers a value outside the enumeration.
const char* nameOf(KioskCommandLine::Request request)
{
    switch (request) {
    case KioskCommandLine::Request::Run:
        return "run";
    case KioskCommandLine::Request::ShowUse:
        return "show the use";
    case KioskCommandLine::Request::Refuse:
        break;
    }
    return "refuse";
}

} // namespace

// What the kiosk makes of its command line: its use for --help and -h, a
// refusal that names an option it does not know, and otherwise the file
// arguments the main window handles, unchanged, a name that starts with '-'
// included once it follows "--".
TEST(KioskCommandLine, AsksForTheUseRefusesUnknownOptionsAndPassesFileArguments)
{
    using Request = KioskCommandLine::Request;
    // The last part of this path has to come back in the hint that a refusal prints.
    const QString program = QStringLiteral("/opt/kiosk/dodazevuvKiosk");
    const struct
    {
        QStringList arguments;
        Request request;
        QStringList files; // the main window's arguments after the program
        // Compared only for the rows that do not run. It is a fragment, so the wording around it
        // may change; "'x'" expects the option named in quotes without its dash.
        const char* text;  // in what is printed
    } cases[] = {
        {{}, Request::Run, {}, ""},
        {{"Panel.kqzc"}, Request::Run, {"Panel.kqzc"}, ""},
        {{"Notes.txt"}, Request::Run, {"Notes.txt"}, ""},
        {{"/kiosk-handover", "4096"}, Request::Run, {"/kiosk-handover", "4096"}, ""},
        {{"one", "two", "three"}, Request::Run, {"one", "two", "three"}, ""},
        {{"--", "-Panel.kqzc"}, Request::Run, {"-Panel.kqzc"}, ""},
        {{"--", "--help"}, Request::Run, {"--help"}, ""},
        {{"-"}, Request::Run, {"-"}, ""},
        {{"--help"}, Request::ShowUse, {}, "FILE.kqzc | MAPPING BYTES"},
        {{"-h"}, Request::ShowUse, {}, "FILE.kqzc | MAPPING BYTES"},
        {{"Panel.kqzc", "--help"}, Request::ShowUse, {}, "--help"},
        {{"--bogus"}, Request::Refuse, {}, "bogus"},
        {{"-x", "Panel.kqzc"}, Request::Refuse, {}, "'x'"},
        {{"--help-all"}, Request::Refuse, {}, "help-all"},
    };
    for (const auto& c : cases) {
        // Serves only to label a failure with the row it came from.
        const QString line = c.arguments.join(QLatin1Char(' '));
        const KioskCommandLine commandLine(QStringList{program} + c.arguments);
        EXPECT_STREQ(nameOf(commandLine.request()), nameOf(c.request)) << line.toStdString();
        if (c.request == Request::Run) {
            // The program stays first and the "--" itself is gone: "-- -Panel.kqzc" leaves the
            // program and "-Panel.kqzc".
            EXPECT_EQ(listed(commandLine.windowArguments()), listed(QStringList{program} + c.files))
                << line.toStdString();
            EXPECT_TRUE(commandLine.text().isEmpty()) << line.toStdString();
        } else {
            EXPECT_TRUE(commandLine.text().contains(QLatin1String(c.text))) << line.toStdString() << "\n"
                                                                            << commandLine.text().toStdString();
        }
        // Besides naming the option, a refusal must tell the user how to ask for the use.
        if (c.request == Request::Refuse) {
            EXPECT_TRUE(commandLine.text().contains(QStringLiteral("dodazevuvKiosk --help")))
                << commandLine.text().toStdString();
        }
    }
}
