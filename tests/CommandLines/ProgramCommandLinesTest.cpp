// Every program the project builds, run as a process in an empty folder of
// its own: --help and -h print its use and end with 0, an option it does
// not know is refused with a message naming it and exit code 2, and a path
// that starts with '-' is taken as a path after "--" where the program
// takes paths. The benches take Google Benchmark's command line instead:
// --help, no -h, and 1 for a flag it does not know. No run writes a file it
// was not asked to, least of all one named after an option. The programs
// come from the build (CommandLinePrograms.h), so that a program added
// later is held to the same answers.
#include "CommandLinePrograms.h"
#include "tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// The status of a refused command line: the project's programs, and
// Google Benchmark's.
constexpr int kRefusedExitCode = 2;
constexpr int kBenchmarkRefusedExitCode = 1;

// A text the use of a program holds, where the test knows one; the use of
// any other program is only required to be there.
struct Use
{
    const char* program;
    const char* text;
};

const Use kUses[] = {
    {"dodazevuvKiosk", "FILE.kqzc | MAPPING BYTES"},
    {"dodazevuvPictureHelper", "Usage: dodazevuvPictureHelper"},
    {"demofile", "usage: demofile"},
    {"devsim", "usage: devsim"},
    {"svgrender", "input.svg"},
    {"fuzz_replay", "usage: fuzz_replay"},
    {"image_open_probe", "picture file"},
    {"page_open_probe", "N widgets"},
    {"hostile_file_probe", "play-info-height"},
    {"plain_dialog_start", "ITEMS"},
    {"receiver_loss_probe", "usage: receiver_loss_probe"},
};

// Google Benchmark's use.
constexpr const char* kBenchmarkUse = "benchmark_filter";

std::string useOf(const BuiltProgram& p)
{
    if (p.benchmark)
        return kBenchmarkUse;
    for (const Use& use : kUses)
        if (std::strcmp(use.program, p.name) == 0)
            return use.text;
    return "";
}

struct Case
{
    std::string name;
    const char* program;
    std::vector<std::string> arguments;
    // Files put into the folder first: name and content.
    std::vector<std::pair<std::string, std::string>> given;
    int exitCode;
    bool toStandardOutput; // where `text` shows: standard output, else standard error
    std::string text;
    // The files the folder holds afterwards, beside the given ones.
    std::set<std::string> written;
    // Whether something shows where `text` does, when the test knows no
    // text the program says (the use of a program it has no row for).
    bool saysSomething = false;
};

// A case shows as its name in the test's name and in its failures.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

const BuiltProgram* program(const char* name)
{
    for (const BuiltProgram& p : kBuiltPrograms)
        if (std::strcmp(p.name, name) == 0)
            return &p;
    return nullptr;
}

// A picture in a format Qt reads from text: 2 x 2 pixels.
const char* const kPicture = "P1\n2 2\n0 1\n1 0\n";
const char* const kDazLine = "GET 0x1234\n";
const char* const kSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='3'>"
                         "<rect width='4' height='3' fill='red'/></svg>";

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const BuiltProgram& p : kBuiltPrograms) {
        const std::string use = useOf(p);
        all.push_back({std::string(p.name) + "_help", p.name, {"--help"}, {}, 0, true, use, {}, true});
        if (!p.benchmark)
            all.push_back({std::string(p.name) + "_h", p.name, {"-h"}, {}, 0, true, use, {}, true});
        all.push_back({std::string(p.name) + "_unknown", p.name, {"--bogus"}, {},
                       p.benchmark ? kBenchmarkRefusedExitCode : kRefusedExitCode, false, "bogus", {}});
    }
    // Paths that start with '-', after "--".
    all.push_back({"demofile_dashed_path", "demofile", {"--", "-demo.kqzc"}, {}, 0, true, "", {"-demo.kqzc"}});
    all.push_back({"svgrender_dashed_paths",
                   "svgrender",
                   {"--", "-picture.svg", "-picture.png"},
                   {{"-picture.svg", kSvg}},
                   0,
                   true,
                   "",
                   {"-picture.png"}});
    // An option where a path belongs is refused, never written to.
    all.push_back({"demofile_help_after_a_path", "demofile", {"demo.kqzc", "--help"}, {}, kRefusedExitCode, false,
                   "usage", {}});
    all.push_back({"svgrender_help_as_output", "svgrender", {"picture.svg", "--help"}, {{"picture.svg", kSvg}}, 0,
                   true, "input.svg", {}});
    // The replay of single files: a file that starts with '-' after "--",
    // such a file before it refused unread, and a file that cannot be read
    // a failure, never an empty input.
    all.push_back({"fuzz_replay_dashed_file", "fuzz_replay", {"daz_parser", "--", "-line.txt"},
                   {{"-line.txt", kDazLine}}, 0, true, "replaying -line.txt", {}});
    all.push_back({"fuzz_replay_dashed_file_without_the_separator", "fuzz_replay", {"daz_parser", "-line.txt"},
                   {{"-line.txt", kDazLine}}, kRefusedExitCode, false, "-line.txt", {}});
    all.push_back({"fuzz_replay_missing_file", "fuzz_replay", {"daz_parser", "missing.txt"}, {}, 1, false,
                   "cannot read missing.txt", {}});
    all.push_back({"image_open_probe_dashed_path",
                   "image_open_probe",
                   {"--", "-picture.pbm"},
                   {{"-picture.pbm", kPicture}},
                   0,
                   true,
                   "background",
                   {}});
    all.push_back({"kiosk_threads_bench_write_to_an_option",
                   "kiosk_threads_bench",
                   {"--write", "1", "--help"},
                   {},
                   kRefusedExitCode,
                   false,
                   "usage",
                   {}});
    // The cases of a program this build leaves out (the benches', the fuzz
    // replay's) are left out with it.
    all.erase(std::remove_if(all.begin(), all.end(), [](const Case& c) { return !program(c.program); }), all.end());
    return all;
}

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::set<std::string> filesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class ProgramCommandLine : public ::testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(ProgramCommandLine, AnswersItsUseRefusesUnknownOptionsAndTakesNoOptionForAPath)
{
    const Case& c = GetParam();
    const BuiltProgram& p = *program(c.program);
    TemporaryFolder folder("command_line");
    TemporaryFolder output("command_line_output");
    std::set<std::string> expected = c.written;
    for (const auto& [name, content] : c.given) {
        folder.writeFile(name, content);
        expected.insert(name);
    }
    std::string command = "cd " + quoted(folder.path().string()) + " && exec timeout -s KILL 120 " + quoted(p.path);
    for (const std::string& argument : c.arguments)
        command += " " + quoted(argument);
    command += " >" + quoted((output.path() / "out").string()) + " 2>" + quoted((output.path() / "err").string())
               + " </dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    const std::string out = TemporaryFolder::readFile(output.path() / "out");
    const std::string err = TemporaryFolder::readFile(output.path() / "err");
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << "out:\n" << out << "\nerr:\n" << err;
    const std::string& said = c.toStandardOutput ? out : err;
    EXPECT_THAT(said, ::testing::HasSubstr(c.text)) << "out:\n" << out << "\nerr:\n" << err;
    if (c.saysSomething) {
        EXPECT_FALSE(said.empty()) << "nothing on standard " << (c.toStandardOutput ? "output" : "error");
    }
    EXPECT_EQ(filesIn(folder.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, ProgramCommandLine, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });
