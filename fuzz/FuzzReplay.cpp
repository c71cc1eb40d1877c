// The ordinary build's driver of the fuzz entry points: every file of each
// entry point's seed corpus (fuzz/corpus/<name>/) runs through it once, so
// that an input that once broke a parser keeps being tried on every build.
// A crash or a broken property ends the program and fails the test.
//
//   fuzz_replay                        all corpora, as GoogleTest tests
//   fuzz_replay <name> <file>...       the given files through one entry point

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

std::vector<std::uint8_t> contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void runFile(const FuzzTarget& target, const fs::path& file)
{
    const std::vector<std::uint8_t> bytes = contentOf(file);
    // An empty file still hands a valid pointer over, as libFuzzer does.
    const std::uint8_t none = 0;
    target.run(bytes.empty() ? &none : bytes.data(), bytes.size());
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
        runFile(GetParam(), file);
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

int main(int argc, char** argv)
{
    if (argc >= 3 && argv[1][0] != '-') {
        const FuzzTarget* target = findTarget(argv[1]);
        if (!target) {
            std::cerr << "no fuzz entry point named " << argv[1] << '\n';
            return 2;
        }
        for (int i = 2; i < argc; ++i) {
            std::cout << "replaying " << argv[i] << '\n';
            runFile(*target, argv[i]);
        }
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
