// Every program the project builds, run as a process in an empty folder of
// its own: --help (and -h where that is the program's usual) prints its use
// and ends with 0, an option it does not know is refused with a message
// naming it and a status that is not 0, and a path that starts with '-'
// is taken as a path after "--" where the program takes paths. No run
// writes a file it was not asked to, least of all one named after an
// option.
#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct Program
{
    const char* name;
    const char* path;
    // A text the program's use holds.
    const char* use;
    bool shortHelp;  // whether -h asks for the use too
    int refusedCode; // the status of a refused command line
};

// Google Benchmark's own command line: --help, no -h, and a flag it does
// not know ends the program with 1.
constexpr const char* kBenchmarkUse = "benchmark_filter";

const Program kPrograms[] = {
    {"dodazevuvKiosk", PROGRAM_DODAZEVUVKIOSK, "FILE.kqzc | MAPPING BYTES", true, 2},
    {"dodazevuvPictureHelper", PROGRAM_DODAZEVUVPICTUREHELPER, "Usage: dodazevuvPictureHelper", true, 2},
    {"demofile", PROGRAM_DEMOFILE, "usage: demofile", true, 1},
    {"devsim", PROGRAM_DEVSIM, "usage: devsim", true, 2},
    {"svgrender", PROGRAM_SVGRENDER, "input.svg", true, 2},
#ifdef KIOSK_BENCH_PROGRAMS
    {"image_open_probe", PROGRAM_IMAGE_OPEN_PROBE, "picture file", true, 2},
    {"page_open_probe", PROGRAM_PAGE_OPEN_PROBE, "N widgets", true, 2},
    {"hostile_file_probe", PROGRAM_HOSTILE_FILE_PROBE, "play-info-height", true, 2},
    {"plain_dialog_start", PROGRAM_PLAIN_DIALOG_START, "ITEMS", true, 2},
    {"receiver_loss_probe", PROGRAM_RECEIVER_LOSS_PROBE, "usage: receiver_loss_probe", true, 2},
    {"model_bench", PROGRAM_MODEL_BENCH, kBenchmarkUse, false, 1},
    {"communications_bench", PROGRAM_COMMUNICATIONS_BENCH, kBenchmarkUse, false, 1},
    {"peer_storm_bench", PROGRAM_PEER_STORM_BENCH, kBenchmarkUse, false, 1},
    {"reconnect_memory_bench", PROGRAM_RECONNECT_MEMORY_BENCH, kBenchmarkUse, false, 1},
    {"controller_bench", PROGRAM_CONTROLLER_BENCH, kBenchmarkUse, false, 1},
    {"facade_open_bench", PROGRAM_FACADE_OPEN_BENCH, kBenchmarkUse, false, 1},
    {"widget_bench", PROGRAM_WIDGET_BENCH, kBenchmarkUse, false, 1},
    {"kiosk_start_bench", PROGRAM_KIOSK_START_BENCH, kBenchmarkUse, false, 1},
    {"button_slider_bench", PROGRAM_BUTTON_SLIDER_BENCH, kBenchmarkUse, false, 1},
    {"meter_page_bench", PROGRAM_METER_PAGE_BENCH, kBenchmarkUse, false, 1},
    {"kiosk_cpu_bench", PROGRAM_KIOSK_CPU_BENCH, kBenchmarkUse, false, 1},
    {"idle_devices_bench", PROGRAM_IDLE_DEVICES_BENCH, kBenchmarkUse, false, 1},
    {"kiosk_caption_bench", PROGRAM_KIOSK_CAPTION_BENCH, kBenchmarkUse, false, 1},
    {"kiosk_meter_bank_bench", PROGRAM_KIOSK_METER_BANK_BENCH, kBenchmarkUse, false, 1},
    {"kiosk_pictures_bench", PROGRAM_KIOSK_PICTURES_BENCH, kBenchmarkUse, false, 1},
    {"kiosk_threads_bench", PROGRAM_KIOSK_THREADS_BENCH, kBenchmarkUse, false, 1},
    {"kiosk_quit_bench", PROGRAM_KIOSK_QUIT_BENCH, kBenchmarkUse, false, 1},
#endif
};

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
};

// A case shows as its name in the test's name and in its failures.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

const Program& program(const char* name)
{
    for (const Program& p : kPrograms)
        if (std::string(p.name) == name)
            return p;
    throw std::logic_error(std::string("no program ") + name);
}

// A picture in a format Qt reads from text: 2 x 2 pixels.
const char* const kPicture = "P1\n2 2\n0 1\n1 0\n";
const char* const kSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='3'>"
                         "<rect width='4' height='3' fill='red'/></svg>";

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const Program& p : kPrograms) {
        all.push_back({std::string(p.name) + "_help", p.name, {"--help"}, {}, 0, true, p.use, {}});
        if (p.shortHelp)
            all.push_back({std::string(p.name) + "_h", p.name, {"-h"}, {}, 0, true, p.use, {}});
        all.push_back({std::string(p.name) + "_unknown", p.name, {"--bogus"}, {}, p.refusedCode, false, "bogus", {}});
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
    all.push_back({"demofile_help_after_a_path", "demofile", {"demo.kqzc", "--help"}, {}, 1, false, "usage", {}});
    all.push_back({"svgrender_help_as_output", "svgrender", {"picture.svg", "--help"}, {{"picture.svg", kSvg}}, 0,
                   true, "input.svg", {}});
#ifdef KIOSK_BENCH_PROGRAMS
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
                   2,
                   false,
                   "usage",
                   {}});
#endif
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
    const Program& p = program(c.program);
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
    EXPECT_NE((c.toStandardOutput ? out : err).find(c.text), std::string::npos) << "out:\n" << out << "\nerr:\n" << err;
    EXPECT_EQ(filesIn(folder.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, ProgramCommandLine, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });
