// The check of what the benches include (cmake/CheckBenchIncludes.cmake),
// run as the build runs it on a tree of its own: a bench of bench/ and the
// members of test_support (tests/Support) may include the members, and
// nothing else of tests/. It fails, naming the includer and the file, on a
// bench that includes a file of tests/ that is no member, in whatever
// spelling the compiler takes, and on a member that does (a bench that
// includes the member includes it too); a file of tests/Support that is not
// listed as a member is none. Otherwise it passes and writes its stamp.
#include "tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Case
{
    std::string name;
    // Files written over the tree's own: path from the root, content.
    std::vector<std::pair<std::string, std::string>> files;
    // The problem the check names, empty when it passes.
    std::string problem;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// The tree every case starts from: a bench, a header beside it, one of
// another folder, and tests/ with three members of test_support, a file of
// tests/Support that is none and one of another test folder. Nothing
// includes anything of tests/ yet.
const std::vector<std::pair<std::string, std::string>> kTree = {
    {"bench/Bench.cpp", "#include \"Local.h\"\n#include \"Model/Thing.h\"\n#include <vector>\n"},
    {"bench/Local.h", "#pragma once\n"},
    {"Model/Thing.h", "#pragma once\n"},
    {"tests/Support/Member.h", "#pragma once\n#include <string>\n"},
    {"tests/Support/Member.cpp", "#include \"tests/Support/Member.h\"\n"},
    {"tests/Support/Helper.h", "#pragma once\n"},
    {"tests/Support/Loose.h", "#pragma once\n"},
    {"tests/Other/Private.h", "#pragma once\n"},
};
const char* const kMembers[] = {"tests/Support/Member.h", "tests/Support/Member.cpp", "tests/Support/Helper.h"};

const Case kCases[] = {
    {"nothing_of_tests", {}, ""},
    {"a_bench_including_members",
     {{"bench/Bench.cpp", "#include \"tests/Support/Member.h\"\n#include <tests/Support/Helper.h>\n"}},
     ""},
    {"a_member_including_a_member_beside_it", {{"tests/Support/Member.h", "#include \"Helper.h\"\n"}}, ""},
    {"a_bench_including_another_test_folders_file",
     {{"bench/Bench.cpp", "#include \"tests/Support/Member.h\"\n#include \"tests/Other/Private.h\"\n"}},
     "bench/Bench.cpp includes tests/Other/Private.h"},
    {"a_bench_including_it_in_angle_brackets", {{"bench/Bench.cpp", "#include <tests/Other/Private.h>\n"}},
     "bench/Bench.cpp includes tests/Other/Private.h"},
    {"a_bench_header_including_it_with_spaces", {{"bench/Local.h", "  #  include \"tests/Other/Private.h\"\n"}},
     "bench/Local.h includes tests/Other/Private.h"},
    {"a_bench_including_a_file_of_tests_support_that_is_no_member",
     {{"bench/Bench.cpp", "#include \"tests/Support/Loose.h\"\n"}}, "bench/Bench.cpp includes tests/Support/Loose.h"},
    {"a_member_including_another_test_folders_file_beside_it",
     {{"bench/Bench.cpp", "#include \"tests/Support/Member.h\"\n"},
      {"tests/Support/Member.h", "#pragma once\n#include \"../Other/Private.h\"\n"}},
     "tests/Support/Member.h includes tests/Other/Private.h"},
    {"a_member_source_including_a_file_of_tests_support_that_is_no_member",
     {{"tests/Support/Member.cpp", "#include \"Loose.h\"\n"}}, "tests/Support/Member.cpp includes tests/Support/Loose.h"},
};

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class BenchIncludesCheck : public ::testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(BenchIncludesCheck, RefusesOnlyFilesOfTestsThatAreNoMembers)
{
    const Case& c = GetParam();
    TemporaryFolder tree("bench_includes");
    const std::filesystem::path& root = tree.path();
    std::vector<std::pair<std::string, std::string>> files = kTree;
    files.insert(files.end(), c.files.begin(), c.files.end());
    for (const auto& [path, content] : files) {
        std::filesystem::create_directories((root / path).parent_path());
        tree.writeFile(path, content);
    }
    std::string members;
    for (const char* member : kMembers)
        members += (members.empty() ? "" : ";") + (root / member).string();
    const std::filesystem::path inputs = tree.writeFile(
        "Inputs.cmake", "set(SOURCE_ROOT \"" + root.string() + "\")\nset(BENCHES \"" + (root / "bench/Bench.cpp").string()
                            + ";" + (root / "bench/Local.h").string() + "\")\nset(MEMBERS \"" + members + "\")\n");
    const std::filesystem::path stamp = root / "checked.stamp";
    const std::filesystem::path output = root / "output";

    const std::string command = quoted(KIOSK_CMAKE_COMMAND) + " -DINPUTS=" + quoted(inputs.string()) + " -DSTAMP="
                                + quoted(stamp.string()) + " -P " + quoted(KIOSK_BENCH_INCLUDES_CHECK) + " >"
                                + quoted(output.string()) + " 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    const bool passed = WEXITSTATUS(status) == 0;
    const std::string said = TemporaryFolder::readFile(output);
    EXPECT_EQ(passed, c.problem.empty()) << (passed ? "the check passed" : "the check failed:\n" + said);
    EXPECT_EQ(std::filesystem::exists(stamp), passed) << "the stamp, of a passed check only";
    if (!c.problem.empty()) {
        EXPECT_THAT(said, ::testing::HasSubstr(c.problem));
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, BenchIncludesCheck, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });
