/*
 * Builds small spec folders on disk, loads them through CSpecManager and checks three things: the
 * value loadAll returns, the text it prints and what the lookups answer afterwards. A folder holds
 * ".json" model files, and a model names a category whose ".value" and ".channel" files supply its
 * tables. Faulty folders are rows of one table that a single test walks through; the other tests
 * set up their own input. Files have to be in place before loadAll runs, and specs are looked up
 * after it. Loading inside SpecTest::outputOf lets a test demand silence as well as a certain
 * report.
 */
#include "DeviceSpec/CExtract.h"
#include "DeviceSpec/CSpecManager.h"

#include "tests/DeviceSpec/SpecTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using Device::CSpecManager;
using Device::TextList;
using SpecTest::SpecFolder;

namespace {

const char* const kBadSwitchItem = "source type value could not be interpreted as target ( table : Switch )";
// Used both as a fragment and, in FailingTableFailsEveryModelOfItsCategory, as a complete line, so
// it has to hold the whole message.
const char* const kFailedTable = "Failed to load table !!";

// std::getline drops the newline and adds no empty line after the last one: "a\nb\n" gives two
// lines and empty output gives none. The line counts compared below rely on that.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A row holds a recipe, not a folder: nothing touches the disk until the test calls build with a
// new SpecFolder. The path it returns may be a subfolder, a plain file or something that doesn't
// exist.
struct BrokenFolder
{
    const char* what;
    std::function<std::filesystem::path(const SpecFolder&)> build; // gives the folder to load
    // In printing order. An empty list means the load has to fail without printing anything.
    std::vector<std::string> reports;                                // a fragment of each output line
};

// The tables of category C are written along with the model, so a failure comes from the model
// text and not from a missing table.
std::filesystem::path withModel(const SpecFolder& folder, const std::string& model)
{
    folder.writeTables("C");
    folder.write("m.json", model);
    return folder.path();
}

// An empty text leaves that file out altogether, which is how the rows for a missing table are
// made.
std::filesystem::path withTables(const SpecFolder& folder, const std::string& values, const std::string& channels)
{
    if (!values.empty())
        folder.write("C.value", values);
    if (!channels.empty())
        folder.write("C.channel", channels);
    folder.write("m.json", SpecTest::modelFile("C"));
    return folder.path();
}

// The 0.5 in "viewpos_contact" is the value that can't be taken as a device value; the expected
// message names the entry it stands in, "Switch".
const std::string kValueWithFraction = R"({"device": {"table": [{"name": "Switch", "format": {"type": "table"},
    "viewpos_contact": [0, 0.5], "viewpos_physical": ["Off", "On"], "scale_a": [{"step": 0, "text": "x"}]}]}})";

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// 20,000 levels of arrays: far past what a reader may recurse into.
const std::string kDeepArray = repeated("[", 20000) + repeated("]", 20000);

// A model file whose one parameter has a node of `levels` levels, in the
// appearance tree.
std::string modelWithNodeLevels(std::size_t levels)
{
    // The first raw string stops just after the opening quote of the node text; the last one adds
    // the final name and closes that quote. Three levels give "a::a::a", two repeated pieces and
    // the last name. levels must be at least 1, since it is unsigned and 0 - 1 would wrap to a
    // huge count.
    return R"({"device": {"model": {"category": "C"}, "parameter": [{"identifier": "x", "adr_x": 0, "appearance": 1,
        "node": ")" + repeated("a::", levels - 1) + R"(a"}]}})";
}

// A faulty value table ends its report with kFailedTable, while a faulty channel table doesn't
// print that line. The number of fragments in a row depends on this difference.
const BrokenFolder kBrokenFolders[] = {
    {"missing folder", [](const SpecFolder& f) { return f.path() / "absent"; }, {}},
    {"a file in place of the folder", [](const SpecFolder& f) { return f.write("plain", "x"); }, {}},
    {"model file that is not JSON", [](const SpecFolder& f) { return withModel(f, R"({"device": [)"); },
     {"m.json"}},
    {"model file with an empty root", [](const SpecFolder& f) { return withModel(f, "{}"); }, {}},
    {"model file without a model section",
     [](const SpecFolder& f) { return withModel(f, R"({"device": {"parameter": []}})"); }, {}},
    {"missing value table", [](const SpecFolder& f) { return withTables(f, "", SpecTest::kChannelTable); },
     {"File not found ( C.value )", kFailedTable}},
    {"value table that is not JSON",
     [](const SpecFolder& f) { return withTables(f, "{", SpecTest::kChannelTable); }, {"C.value", kFailedTable}},
    {"value table with a fractional device value",
     [](const SpecFolder& f) { return withTables(f, kValueWithFraction, SpecTest::kChannelTable); },
     {kBadSwitchItem, kFailedTable}},
    {"value table without entries",
     [](const SpecFolder& f) { return withTables(f, R"({"device": {"table": []}})", SpecTest::kChannelTable); },
     {kFailedTable}},
    {"missing channel table", [](const SpecFolder& f) { return withTables(f, SpecTest::kValueTable, ""); },
     {"File not found ( C.channel )"}},
    {"channel table without a named entry",
     [](const SpecFolder& f) {
         // The entry has a size but no "name", and the load fails without a line of output.
         return withTables(f, SpecTest::kValueTable, R"({"device": {"table": [{"table_size": 2}]}})");
     },
     {}},
    {"model file nested too deeply",
     [](const SpecFolder& f) {
         // The deep array sits under an extra key beside a usable model section, so its depth is
         // what has to stop the load.
         return withModel(f, R"({"device": {"model": {"category": "C"}, "deep": )" + kDeepArray + "}}");
     },
     {"m.json"}},
    {"value table nested too deeply",
     [](const SpecFolder& f) {
         return withTables(f, R"({"device": {"table": )" + kDeepArray + "}}", SpecTest::kChannelTable);
     },
     {"C.value", kFailedTable}},
    {"channel table nested too deeply",
     [](const SpecFolder& f) {
         return withTables(f, SpecTest::kValueTable, R"({"device": {"table": )" + kDeepArray + "}}");
     },
     {"C.channel"}},
    {"node of 16,000 levels", [](const SpecFolder& f) { return withModel(f, modelWithNodeLevels(16000)); },
     {"Node nested too deeply ( m.json )"}},
    // A category names files in the folder only; the tables it would reach
    // exist.
    {"category that leaves the folder",
     [](const SpecFolder& f) {
         std::filesystem::create_directory(f.path() / "in");
         f.writeTables("C");
         // The subfolder "in" is what gets loaded while the tables of C lie one level up, so
         // simply joining the paths would find them.
         f.write("in/m.json", SpecTest::modelFile("../C"));
         return f.path() / "in";
     },
     {"Invalid category ( ../C )"}},
    {"category with a path separator",
     [](const SpecFolder& f) {
         std::filesystem::create_directory(f.path() / "sub");
         f.writeTables("sub/C");
         // This time the tables lie inside the loaded folder, so it is the separator itself that
         // gets refused.
         f.write("m.json", SpecTest::modelFile("sub/C"));
         return f.path();
     },
     {"Invalid category ( sub/C )"}},
    {"model of a category without tables",
     [](const SpecFolder& f) {
         f.writeTables("C");
         // "Other" has no tables at all, yet the report names just the value table: it is tried
         // first, and its failure ends the work on this model.
         f.write("m.json", SpecTest::modelFile("Other"));
         return f.path();
     },
     {"File not found ( Other.value )", kFailedTable}},
};

} // namespace

TEST(SpecManagerTest, BrokenFolderRefusesToLoadWithItsReport)
{
    for (const BrokenFolder& c : kBrokenFolders) {
        SpecFolder folder;
        CSpecManager manager(c.build(folder));
        // Starts as true so that the check below passes only if loadAll itself returned false.
        bool loaded = true;
        const std::vector<std::string> lines = linesOf(SpecTest::outputOf([&] { loaded = manager.loadAll(); }));
        EXPECT_FALSE(loaded) << c.what;
        // The loop below uses one index for both lists, so their sizes must agree first. A
        // mismatch leaves the whole test, and the rows after it don't run.
        ASSERT_EQ(lines.size(), c.reports.size()) << c.what << ": " << (lines.empty() ? "" : lines[0]);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find(c.reports[i]), std::string::npos) << c.what << ": " << lines[i];
        // The rows that write a model call it m.json, hence the name; a model that failed must not
        // be found.
        EXPECT_EQ(manager.findSpec("m"), nullptr) << c.what;
    }
}

// Having nothing to load counts as success, unlike the missing folder among the broken ones.
TEST(SpecManagerTest, EmptyFolderLoadsWithoutModels)
{
    SpecFolder folder;
    CSpecManager manager(folder.path());
    EXPECT_EQ(SpecTest::outputOf([&] { EXPECT_TRUE(manager.loadAll()); }), "");
    EXPECT_EQ(manager.findSpec(""), nullptr);
    EXPECT_EQ(manager.findSpec("m"), nullptr);
    TextList classifies;
    manager.getClassifies(classifies);
    EXPECT_TRUE(classifies.empty());
}

TEST(SpecManagerTest, OnlyFilesEndingInDotJsonAreModels)
{
    SpecFolder folder;
    folder.writeTables("C");
    // The text "not read" isn't JSON, so picking up one of these files would make loadAll fail and
    // print a line.
    folder.write("x.JSON", "not read");
    folder.write("x.json.bak", "not read");
    folder.write("json", "not read");
    // A directory with a matching name has to be passed over silently.
    std::filesystem::create_directory(folder.path() / "dir.json");
    folder.write("Mixer-1.json", SpecTest::modelFile("C"));
    CSpecManager manager(folder.path());
    EXPECT_EQ(SpecTest::outputOf([&] { EXPECT_TRUE(manager.loadAll()); }), "");
    // A spec goes by its file name without ".json", and upper and lower case differ.
    EXPECT_NE(manager.findSpec("Mixer-1"), nullptr);
    EXPECT_EQ(manager.findSpec("mixer-1"), nullptr);
    EXPECT_EQ(manager.findSpec("Mixer-1.json"), nullptr);
    EXPECT_EQ(manager.findSpec("x"), nullptr);
    EXPECT_EQ(manager.findSpec("dir"), nullptr);
}

TEST(SpecManagerTest, ModelsOfACategoryShareItsTables)
{
    SpecFolder folder;
    folder.writeTables("C");
    folder.writeTables("D");
    folder.write("a.json", SpecTest::modelFile("C"));
    folder.write("b.json", SpecTest::modelFile("C"));
    folder.write("c.json", SpecTest::modelFile("D"));
    CSpecManager manager(folder.path());
    ASSERT_TRUE(manager.loadAll());
    const Device::CSpec* a = manager.findSpec("a");
    const Device::CSpec* b = manager.findSpec("b");
    const Device::CSpec* c = manager.findSpec("c");
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a->valueTable(), nullptr);
    // Addresses are compared, not contents: a and b must point at the same table objects, and c at
    // another.
    EXPECT_EQ(a->valueTable(), b->valueTable());
    EXPECT_EQ(a->channelTable(), b->channelTable());
    EXPECT_NE(a->valueTable(), c->valueTable());
    EXPECT_EQ(a->valueTable()->getPhysicalValues("Switch"), (TextList{"Off", "On"}));
}

TEST(SpecManagerTest, FailingTableFailsEveryModelOfItsCategory)
{
    SpecFolder folder;
    // Category C gets its channel table but no value table, so a and c fail while b, of category
    // D, loads.
    folder.write("C.channel", SpecTest::kChannelTable);
    folder.writeTables("D");
    folder.write("a.json", SpecTest::modelFile("C"));
    folder.write("b.json", SpecTest::modelFile("D"));
    folder.write("c.json", SpecTest::modelFile("C"));
    CSpecManager manager(folder.path());
    bool loaded = true;
    const std::string output = SpecTest::outputOf([&] { loaded = manager.loadAll(); });
    EXPECT_FALSE(loaded);
    // The exact text also fixes the order: two lines for a, nothing for b, two lines for c. The
    // missing table is thus reported again for the next model that needs it.
    EXPECT_EQ(output, std::string("File not found ( C.value )\n") + kFailedTable + "\n" +
                          "File not found ( C.value )\n" + kFailedTable + "\n");
    EXPECT_EQ(manager.findSpec("a"), nullptr);
    EXPECT_NE(manager.findSpec("b"), nullptr); // the others are still tried
    EXPECT_EQ(manager.findSpec("c"), nullptr);
}

TEST(SpecManagerTest, FilesLoadInNameOrder)
{
    SpecFolder folder;
    // Each lone "{" fails with one line naming its file, so the order of the lines is the load
    // order. Directory iteration in std::filesystem has no specified order, so the loader can't
    // simply take the files as they come.
    for (const char* name : {"zeta.json", "alpha.json", "mid.json"})
        folder.write(name, "{");
    CSpecManager manager(folder.path());
    const std::vector<std::string> lines = linesOf(SpecTest::outputOf([&] { manager.loadAll(); }));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("alpha.json"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("mid.json"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("zeta.json"), std::string::npos) << lines[2];
}

TEST(SpecManagerTest, ClassifyIndexKeepsLoadOrder)
{
    SpecFolder folder;
    folder.writeTables("C");
    // Written out of order on purpose: loading goes a, b, c, d, so "Mixer" has to list A-1 before
    // B-1. d gives no classify and ends up under the empty one.
    folder.write("b.json", SpecTest::modelFile("C", "Mixer", "B-1"));
    folder.write("c.json", SpecTest::modelFile("C", "Amp", "C-1"));
    folder.write("a.json", SpecTest::modelFile("C", "Mixer", "A-1"));
    folder.write("d.json", SpecTest::modelFile("C"));
    CSpecManager manager(folder.path());
    ASSERT_TRUE(manager.loadAll());

    // Results are appended, so what the caller's list already holds stays in front.
    TextList models{"kept"};
    manager.getModelsByClassify(models, "Mixer");
    EXPECT_EQ(models, (TextList{"kept", "A-1", "B-1"}));
    TextList none;
    manager.getModelsByClassify(none, "Nope");
    EXPECT_TRUE(none.empty());

    TextList classifies;
    manager.getClassifies(classifies);
    // Unlike the models, the classifies come sorted: loading meets Mixer first, then Amp, then the
    // empty one.
    EXPECT_EQ(classifies, (TextList{"", "Amp", "Mixer"}));
    TextList preset{"Zoo", "Zoo"};
    manager.getClassifies(preset);
    // The repeated "Zoo" shrinks to one, yet it stays ahead of the new names although it sorts
    // after them.
    EXPECT_EQ(preset, (TextList{"Zoo", "", "Amp", "Mixer"}));
}

TEST(SpecManagerTest, NestingWithinTheBoundLoads)
{
    SpecFolder folder;
    folder.writeTables("C");
    folder.write("m.json", R"({"device": {"model": {"category": "C"}, "deep": )" + repeated("[", 200) +
                               repeated("]", 200) + "}}");
    folder.write("n.json", modelWithNodeLevels(200));
    CSpecManager manager(folder.path());
    EXPECT_TRUE(manager.loadAll());
    Device::PropertyTree tree;
    manager.findSpec("n")->getAppearanceTree(tree);
    std::size_t levels = 0;
    // Follows the first child down until a node has no children. A root above "a::a::a" counts 3,
    // so 200 levels in the node text must count 200.
    for (const Device::PropertyTree* at = &tree; !at->empty(); at = &at->front().second)
        ++levels;
    EXPECT_EQ(levels, 200u);
}

// The manager owns the query front end and registers its key formats when
// it loads, so key texts parse without any further call.
TEST(SpecManagerTest, LoadingRegistersTheKeyFormatsOfItsFrontEnd)
{
    CSpecManager manager(KIOSK_DEMO_SPEC_FOLDER);
    // The front end exists before loadAll; what loading adds is its ability to read the key text
    // below.
    ASSERT_NE(manager.getExtract(), nullptr);
    ASSERT_TRUE(manager.loadAll());
    const ParamQuery query{{"model", std::string("DZM-16")},
                                   {"param key", std::string(R"(internal,"InCh.Level",3,-1)")}};
    EXPECT_EQ(manager.getExtract()->getName(query), "Input Level");
}

TEST(SpecManagerTest, FolderBesideTheExecutable)
{
    SpecFolder folder;
    // Without a "device/spec" folder inside the given one the answer is an empty path. The second
    // call finds the folder made in between, so the disk is looked at anew.
    EXPECT_EQ(CSpecManager::folderBeside(folder.path()), std::filesystem::path());
    std::filesystem::create_directories(folder.path() / "device" / "spec");
    EXPECT_EQ(CSpecManager::folderBeside(folder.path()), folder.path() / "device" / "spec");
}
