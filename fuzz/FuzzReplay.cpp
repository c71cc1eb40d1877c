// The ordinary build's driver of the fuzz entry points: every file of each
// entry point's seed corpus (fuzz/corpus/<name>/) runs through it once, so
// that an input that once broke a parser keeps being tried on every build.
// A crash or a broken property ends the program and fails the test.
//
//   fuzz_replay [GoogleTest's options]      all corpora, as GoogleTest tests
//   fuzz_replay <name> [--] <file>...       the given files through one entry point
//   fuzz_replay --help (-h)                 this use, then GoogleTest's options
//
// Like the project's other programs, it refuses an option it does not know,
// or a command line of another shape, with its use on standard error and
// exit code 2; a file that starts with '-' follows "--". A file that cannot
// be read ends the replay with exit code 1.

#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRefusedExitCode = 2;

const char* const kUsage = "usage: fuzz_replay [GoogleTest's options]   every corpus, as GoogleTest tests\n"
                           "       fuzz_replay NAME [--] FILE...        the files through one entry point\n"
                           "       fuzz_replay --help (-h)              this use, then GoogleTest's options\n";

// The file's bytes; false when it cannot be read (an empty file reads as
// no bytes).
bool contentOf(const fs::path& file, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool runFile(const FuzzTarget& target, const fs::path& file)
{
    std::vector<std::uint8_t> bytes;
    if (!contentOf(file, bytes))
        return false;
    // An empty file still hands a valid pointer over, as libFuzzer does.
    const std::uint8_t none = 0;
    target.run(bytes.empty() ? &none : bytes.data(), bytes.size());
    return true;
}

std::vector<fs::path> corpusFiles(const std::string& name)
{
    std::vector<fs::path> files;
    const fs::path folder = fs::path(KIOSK_FUZZ_CORPUS) / name;
    if (fs::is_directory(folder)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

const FuzzTarget* findTarget(const char* name)
{
    for (const FuzzTarget& target : fuzzTargets)
        if (std::strcmp(target.name, name) == 0)
            return &target;
    return nullptr;
}

class FuzzCorpus : public ::testing::TestWithParam<FuzzTarget>
{
};

TEST_P(FuzzCorpus, EveryFileRunsThroughItsEntryPoint)
{
    const std::vector<fs::path> files = corpusFiles(GetParam().name);
    ASSERT_FALSE(files.empty()) << "no seed corpus for " << GetParam().name;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        EXPECT_TRUE(runFile(GetParam(), file)) << "cannot read it";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FuzzCorpus, ::testing::ValuesIn(fuzzTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

} // namespace

// Test listings name the entry point instead of dumping the struct's bytes.
void PrintTo(const FuzzTarget& target, std::ostream* out)
{
    *out << target.name;
}

namespace {

int refuse(const std::string& why)
{
    std::cerr << "fuzz_replay: " << why << '\n' << kUsage;
    return kRefusedExitCode;
}

// fuzz_replay NAME [--] FILE...: each file through the entry point.
int replay(int argc, char** argv)
{
    const FuzzTarget* target = findTarget(argv[1]);
    if (!target)
        return refuse(std::string("no fuzz entry point named ") + argv[1]);
    int first = 2;
    if (first < argc && std::strcmp(argv[first], "--") == 0)
        ++first;
    else
        for (int i = first; i < argc; ++i)
            if (argv[i][0] == '-')
                return refuse(std::string("unknown option '") + argv[i] + "' (a file that starts with '-' follows --)");
    if (first == argc)
        return refuse("no file to replay");
    for (int i = first; i < argc; ++i) {
        std::cout << "replaying " << argv[i] << std::endl;
        if (!runFile(*target, argv[i])) {
            std::cerr << "fuzz_replay: cannot read " << argv[i] << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The use is asked for wherever it stands among the options.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage << '\n';
            int helpArgc = 2;
            char help[] = "--help";
            char* helpArgv[] = {argv[0], help, nullptr};
            ::testing::InitGoogleTest(&helpArgc, helpArgv);
            return 0;
        }
    if (argc >= 2 && argv[1][0] != '-')
        return replay(argc, argv);
    // GoogleTest takes its own options out; anything left is none of them.
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1)
        return refuse(std::string(argv[1][0] == '-' ? "unknown option '" : "unexpected argument '") + argv[1] + "'");
    return RUN_ALL_TESTS();
}
