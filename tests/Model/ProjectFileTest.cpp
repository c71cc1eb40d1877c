/*
 * Drives the project container from model to bytes and back, and damages containers to see which
 * code refuses them. A container is a 16-byte header, then the sections, then a table giving the
 * start and size of each section. The header's first word is the table's length and its second the
 * table's offset, counted like the section starts from byte 16. The helpers below take a container
 * apart or rebuild it with another table, so that a test can spoil one thing and leave the rest
 * valid. Success is reported as code -1.
 */
#include "Model/Container/ProjectFileReader.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/Container/ProjectUsage.h"
#include "Model/EQZCWidgetType.h"
#include "Model/FileScrambler.h"
#include "Model/XmlText.h"
#include "Model/XmlValues.h"
#include "tests/Support/ProjectFixture.h"
#include "tests/Support/TemporaryFolder.h"
#include "tests/Support/XmlRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ProjectFile::Bytes;
using Ids = std::vector<std::int32_t>;

// Serves as the equality test for whole models: two roots count as the same when their XML text is
// identical.
std::string wholeDocument(const ProjectRoot& root)
{
    BaseXML::Tree tree;
    root.write(tree);
    return writeXmlText(tree);
}

// Uses EXPECT rather than ASSERT because GoogleTest's fatal assertions work only in functions
// returning void. After a failure the test therefore goes on with whatever bytes were produced.
Bytes projectContainer(const ProjectConfig& config)
{
    Bytes container;
    int code = 0;
    EXPECT_TRUE(ProjectFile::assembleProjectFile(ProjectFile::ProjectFileCaller, config, container, code)) << code;
    EXPECT_EQ(code, -1);
    return container;
}

// The root is created before reading starts, so it is non-null even when ok is false. code is -1
// after a successful read.
struct ReadResult
{
    bool ok;
    int code;
    std::unique_ptr<ProjectRoot> root;
};

// callerKind doesn't change the bytes read, only which range of codes a refusal is reported in.
ReadResult readContainer(const Bytes& container, int callerKind = ProjectFile::ProjectFileCaller)
{
    std::istringstream stream(std::string(container.begin(), container.end()));
    ReadResult result{false, 0, std::make_unique<ProjectRoot>()};
    result.ok = ProjectFile::readProject(callerKind, stream, *result.root, result.code);
    return result;
}

// Reads four bytes, lowest first: 44, 1, 0, 0 gives 44 + 256 = 300. The top byte is widened to
// unsigned before the shift, since a value of 128 or more shifted by 24 doesn't fit a signed int.
// There is no bounds check, so at + 3 must lie inside bytes.
std::uint32_t word(const Bytes& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

// Takes length and offset from the header and lets the production reader parse the table. The
// container must hold at least the eight bytes of those two words.
FileInfo tableOf(const Bytes& container)
{
    const std::uint32_t length = word(container, 0);
    const std::uint32_t offset = word(container, 4);
    FileInfo table;
    EXPECT_TRUE(ProjectFile::readFileInfoSectionFromMemory(container.data(), container.size(), table, length, offset));
    return table;
}

// The container with its table text replaced (sections kept as they are).
Bytes withTableText(const Bytes& container, const std::string& text)
{
    // Everything up to the table is copied, so the offset word stays right and only the length
    // word needs rewriting. It is stored lowest byte first: a text of 300 bytes gives 44, 1, 0, 0.
    const std::uint32_t offset = word(container, 4);
    Bytes rebuilt(container.begin(), container.begin() + 16 + offset);
    rebuilt.insert(rebuilt.end(), text.begin(), text.end());
    for (int i = 0; i < 4; ++i)
        rebuilt[static_cast<std::size_t>(i)] = static_cast<unsigned char>(text.size() >> (8 * i));
    return rebuilt;
}

// Expects serialization to succeed even for a table with impossible values, which leaves the
// refusal to the reader under test.
std::string tableText(const FileInfo& table)
{
    Bytes text;
    int code = 0;
    EXPECT_TRUE(ProjectFile::serializeFileInfoSection(ProjectFile::ProjectFileCaller, table, text, code));
    return std::string(text.begin(), text.end());
}

// Gives back a container whose header matches the new table's length, so a refusal comes from the
// table's contents and not from a wrong file size.
Bytes withTable(const Bytes& container, const FileInfo& table)
{
    return withTableText(container, tableText(table));
}

// start is relative to the end of the 16-byte header, as the table stores it. The range must lie
// inside the container, because the iterators aren't checked. If descrambling fails, the failure
// is recorded and an empty string returned, so later searches in the text fail too instead of
// dereferencing nothing.
std::string descrambled(const Bytes& container, std::int32_t start, std::int32_t size)
{
    const Bytes stored(container.begin() + 16 + start, container.begin() + 16 + start + size);
    const auto plain = descrambleFileData(stored);
    EXPECT_TRUE(plain);
    return plain ? std::string(plain->begin(), plain->end()) : std::string();
}

// Lists the ids in the order the records are held, not the order named by ControllerOrder, so a
// test can compare the two.
Ids controllerIds(const ProjectRoot& root)
{
    Ids ids;
    for (const auto& panel : root.Config->Controllers->panels)
        ids.push_back(panel->ControllerId);
    return ids;
}

// The controller must exist, as the result of the lookup is dereferenced directly.
Ids pageIdsOf(const ProjectRoot& root, std::int32_t controllerId)
{
    Ids ids;
    for (const auto& page : root.Config->Controllers->findPanelInfo(controllerId)->Pages->pages)
        ids.push_back(page->PageId);
    return ids;
}

// Compares the whole text first, then spot-checks pages, a device and raw image bytes, so that a
// value missing from both texts could still be noticed. Controller 1 has no pages and must come
// back empty, not fail the read.
TEST(ProjectFile, ProjectRoundTripGivesTheSameModel)
{
    const auto project = ProjectFixture::threeControllers();
    const Bytes container = projectContainer(*project->Config);
    const ReadResult read = readContainer(container);
    ASSERT_TRUE(read.ok) << read.code;
    EXPECT_EQ(read.code, -1);
    EXPECT_EQ(wholeDocument(*read.root), wholeDocument(*project));
    EXPECT_EQ(pageIdsOf(*read.root, 3), (Ids{10, 11}));
    EXPECT_TRUE(pageIdsOf(*read.root, 1).empty());
    EXPECT_EQ(pageIdsOf(*read.root, 7), Ids{20});
    EXPECT_EQ(read.root->Config->Devices->findDeviceInfo(0xC0A8000Au)->ModelName, "DZR-8");
    EXPECT_EQ(read.root->Config->Images->findImageInfo(1)->rawData, (std::vector<unsigned char>{1, 2, 3}));
}

TEST(ProjectFile, SectionsFollowTheOrderListsAndNothingIsLost)
{
    auto project = ProjectFixture::threeControllers();
    PanelsInfo& controllers = *project->Config->Controllers;
    // The writer walks the list: 7 is taken, 5 is skipped for want of a record, 3 is taken, the
    // second 7 is dropped, and 1 is added at the end because the list left it out. That gives 7,
    // 3, 1. By the same rule the page list below becomes 11, 10.
    controllers.ControllerOrder = {7, 5, 3, 7}; // 1 is missing, 5 has no record, 7 twice
    controllers.findPanelInfo(3)->Pages->PageOrder = {11, 12, 11}; // page 10 is missing, 12 has no record

    const Bytes container = projectContainer(*project->Config);
    const FileInfo table = tableOf(container);
    // The order lists written name exactly what is stored, in stored order.
    EXPECT_NE(descrambled(container, table.ConfigStart, table.ConfigSize)
                  .find("<ControllerOrder>7,3,1</ControllerOrder>"),
              std::string::npos);
    // Index 1 is controller 3, because the table follows the stored order 7, 3, 1 and not the ids.
    EXPECT_NE(descrambled(container, table.ControllerStart[1], table.ControllerSize[1])
                  .find("<PageOrder>11,10</PageOrder>"),
              std::string::npos);
    EXPECT_EQ(table.ConfigStart, 0);
    ASSERT_EQ(table.ControllerStart.size(), 3u);
    EXPECT_LT(table.ControllerStart.back(), table.PageStart.front()) << "controllers before pages";
    // Page sizes lie in one flat list across controllers: entry 0 is page 20 of controller 7,
    // entries 1 and 2 are pages 11 and 10 of controller 3. PagesSize sums each controller's run,
    // with 0 for controller 1.
    EXPECT_EQ(table.PagesSize, (Ids{table.PageSize[0], table.PageSize[1] + table.PageSize[2], 0}));
    EXPECT_EQ(table.PagesStart[2], table.PagesStart[1] + table.PagesSize[1])
        << "a controller without pages starts where the next run would";

    const ReadResult read = readContainer(container);
    ASSERT_TRUE(read.ok) << read.code;
    EXPECT_EQ(controllerIds(*read.root), (Ids{7, 3, 1}));
    // The order list read back is the cleaned one, so the stray 5 and the repeated 7 don't return
    // with the next save.
    EXPECT_EQ(read.root->Config->Controllers->ControllerOrder, (Ids{7, 3, 1}));
    EXPECT_EQ(pageIdsOf(*read.root, 3), (Ids{11, 10}));
    EXPECT_EQ(pageIdsOf(*read.root, 7), Ids{20});
}

TEST(ProjectFile, SectionTextIsOneLineAfterTheDeclaration)
{
    const auto project = ProjectFixture::threeControllers();
    const Bytes container = projectContainer(*project->Config);
    const FileInfo table = tableOf(container);
    const std::string config = descrambled(container, table.ConfigStart, table.ConfigSize);
    ASSERT_EQ(config.rfind(xmlDeclaration, 0), 0u);
    // The search begins behind the declaration, so a line break inside the declaration itself
    // doesn't count.
    EXPECT_EQ(config.find('\n', xmlDeclaration.size()), std::string::npos);
    // The expected text stops in the middle of a word because exactly 60 characters are compared.
    EXPECT_EQ(config.substr(xmlDeclaration.size(), 60), R"(<Config FileFormatVersion="10"><Application>ID_RESSTR_APPLIC)");
    EXPECT_NE(config.find("<Controllers><ControllerOrder>3,1,7</ControllerOrder></Controllers>"), std::string::npos);
    // The space after the name keeps this from matching the Controllers element that was just
    // found. Controller records belong in their own sections.
    EXPECT_EQ(config.find("<Controller "), std::string::npos);

    const std::string images(container.begin() + 16 + table.ImagesStart,
                             container.begin() + 16 + table.ImagesStart + table.ImagesSize);
    EXPECT_EQ(images.rfind(xmlDeclaration + "<Images>", 0), 0u) << "the Images section is plain";

    // Asking for a page that doesn't exist is not an error here: the call succeeds and the section
    // descrambles to the bare declaration.
    Bytes empty;
    int code = 0;
    ASSERT_TRUE(ProjectFile::serializePageSection(ProjectFile::ProjectFileCaller, *project->Config->Controllers->panels[0]->Pages,
                                                  99, empty, code));
    const auto plain = descrambleFileData(empty);
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(plain->begin(), plain->end()), xmlDeclaration);
}

TEST(ProjectFile, CraftedContainersAreRefusedWithTheirCodes)
{
    const auto project = ProjectFixture::threeControllers();
    const Bytes good = projectContainer(*project->Config);
    const FileInfo table = tableOf(good);

    // Each edit works on a fresh copy of the valid table, so the cases don't influence one
    // another.
    const auto editTable = [&](const std::function<void(FileInfo&)>& edit) {
        FileInfo changed = table;
        edit(changed);
        return withTable(good, changed);
    };
    Bytes badDescramble = good;
    // Points at the last four bytes of the second controller's section. Changing bits there keeps
    // the size the same, so the table still passes its checks and the refusal has to come from
    // descrambling.
    const std::size_t trailer = 16 + static_cast<std::size_t>(table.ControllerStart[1] + table.ControllerSize[1]) - 4;
    badDescramble[trailer + 1] |= 0xF0; // table index 15: refused
    Bytes badImages = editTable([](FileInfo&) {});
    {
        // The images section is stored as plain text, so one character can be overwritten in
        // place. The 6 is the length of the opening Data tag, which puts the change on the first
        // character of the data, and '*' is not in the Base64 alphabet.
        const std::size_t at = 16 + static_cast<std::size_t>(table.ImagesStart);
        const std::string images(good.begin() + static_cast<std::ptrdiff_t>(at),
                                 good.begin() + static_cast<std::ptrdiff_t>(at + table.ImagesSize));
        const std::size_t data = images.find("<Data>") + 6;
        badImages[at + data] = '*';
    }

    // Cuts the last ControllerSize element out of the text, leaving three starts but two sizes.
    // The 17 is the length of the closing tag, so the erased range runs from the opening tag
    // through the end of the closing one.
    std::string withoutLastControllerSize = tableText(table);
    const std::size_t sizeAt = withoutLastControllerSize.rfind("<ControllerSize>");
    withoutLastControllerSize.erase(sizeAt, withoutLastControllerSize.find("</ControllerSize>", sizeAt) + 17 - sizeAt);

    // The codes listed are those for ProjectFileCaller. They also pin down the order of checks: a
    // container whose length disagrees with its header gives 117 before its table is looked at,
    // while a table of the right length with bad ranges gives 107.
    const struct
    {
        const char* name;
        Bytes container;
        int code;
    } cases[] = {
        {"one byte short", Bytes(good.begin(), good.end() - 1), 117},
        {"one byte extra", [&] { Bytes b = good; b.push_back(0); return b; }(), 117},
        {"shorter than a header", Bytes(good.begin(), good.begin() + 7), 117},
        {"empty file", Bytes(), 117},
        {"empty table", editTable([](FileInfo& t) { t = FileInfo(); }), 108},
        {"config beyond the table", editTable([](FileInfo& t) { t.ConfigSize = 1 << 30; }), 107},
        {"negative page start", editTable([](FileInfo& t) { t.PageStart[0] = -5; }), 107},
        {"overlapping sections", editTable([&](FileInfo& t) { t.ControllerStart[1] = t.ControllerStart[0]; }), 107},
        {"controller without size", withTableText(good, withoutLastControllerSize), 111},
        {"controller that does not descramble", badDescramble, 113},
        {"image data that is not Base64", badImages, 122},
    };
    for (const auto& c : cases) {
        const ReadResult read = readContainer(c.container);
        EXPECT_FALSE(read.ok) << c.name;
        EXPECT_EQ(read.code, c.code) << c.name;
        // The controller file caller gets the same refusal shifted by 100, so 117 becomes 217. The
        // transfer caller gets no code: -1 stays there, and it has to rely on the returned bool.
        EXPECT_EQ(readContainer(c.container, ProjectFile::ControllerFileCaller).code, c.code + 100) << c.name;
        EXPECT_EQ(readContainer(c.container, ProjectFile::TransferCaller).code, -1) << c.name;
    }
}

TEST(ProjectFile, ControllerFileCarriesWhatItsControllerUses)
{
    const auto project = ProjectFixture::threeControllers();
    Bytes container;
    int code = 0;
    // The arguments after the config are the controller id, the format version to store and a flag
    // that leaves out the network settings when true.
    ASSERT_TRUE(ProjectFile::assembleControllerFile(ProjectFile::TransferCaller, *project->Config, 7, 10, false,
                                                    container, code));
    ProjectRoot read;
    ASSERT_TRUE(ProjectFile::readProjectFromMemory(container.data(), container.size(), read));
    const ProjectConfig& config = *read.Config;
    EXPECT_EQ(controllerIds(read), Ids{7});
    EXPECT_EQ(pageIdsOf(read, 7), Ids{20});
    // Controller 7 keeps its own pass codes; its unlock code follows them even
    // though the rest of its screen lock is the project's.
    EXPECT_EQ(config.Global->AdminCode, "7777");
    EXPECT_EQ(config.Global->ScreenLock->ScreenUnlockCode, "4321");
    EXPECT_EQ(config.Global->ScreenLock->Image->ImageId, 3);
    EXPECT_EQ(config.Global->IPAddress, (std::vector<std::string>{"127.0.0.1", "127.0.1.1"}));
    EXPECT_EQ(config.Global->MACAddress, (std::vector<std::string>{"00:00:00:00:00:00", ""}));
    // The device list is cut down to the one device this controller uses, and the image list below
    // is reduced the same way. Extra entries would mean that unused project data travels along.
    EXPECT_EQ(config.Devices->DeviceOrder, std::vector<std::uint32_t>{0xC0A8000Au});
    std::vector<std::int32_t> images;
    for (const auto& image : config.Images->images)
        images.push_back(image->ImageId);
    EXPECT_EQ(images, (Ids{2, 3})) << "the button's image and the project's screen lock image";

    // The same controller with the flag set: the file must still be readable, but carries no IP
    // addresses.
    ASSERT_TRUE(ProjectFile::assembleControllerFile(ProjectFile::ControllerFileCaller, *project->Config, 7, 10, true,
                                                    container, code));
    ProjectRoot withoutNetwork;
    ASSERT_TRUE(ProjectFile::readProjectFromMemory(container.data(), container.size(), withoutNetwork));
    EXPECT_TRUE(withoutNetwork.Config->Global->IPAddress.empty());

    // No controller has id 42, so assembly fails with 206 instead of producing an empty file.
    EXPECT_FALSE(ProjectFile::assembleControllerFile(ProjectFile::ControllerFileCaller, *project->Config, 42, 10, false,
                                                     container, code));
    EXPECT_EQ(code, 206);
}

TEST(ProjectFile, MemoryReadersCheckTheBlock)
{
    const auto project = ProjectFixture::threeControllers();
    Bytes container;
    int code = 0;
    ASSERT_TRUE(ProjectFile::assembleControllerFile(ProjectFile::TransferCaller, *project->Config, 3, 10, false,
                                                    container, code));
    ProjectRoot root;
    // The size passed must agree with the header, so losing a single byte is enough for a refusal.
    // The 12 bytes tried next are fewer than the 16-byte header, and a null pointer is refused
    // whatever size comes with it.
    EXPECT_FALSE(ProjectFile::readProjectFromMemory(container.data(), container.size() - 1, root));
    EXPECT_FALSE(ProjectFile::readProjectFromMemory(container.data(), 12, root));
    EXPECT_FALSE(ProjectFile::readProjectFromMemory(nullptr, container.size(), root));

    const Bytes whole = projectContainer(*project->Config);
    ProjectRoot several;
    EXPECT_FALSE(ProjectFile::readProjectFromMemory(whole.data(), whole.size(), several))
        << "a controller file holds exactly one controller";

    // The block is sized from the container assembled above with the same id, version and flag, so
    // it fits exactly. One byte less must fail, and the full size must succeed with written equal
    // to it.
    std::vector<unsigned char> block(container.size());
    std::size_t written = 0;
    EXPECT_FALSE(ProjectFile::writeControllerToMemory(*project->Config, 3, 10, false, block.data(), block.size() - 1,
                                                      written));
    ASSERT_TRUE(ProjectFile::writeControllerToMemory(*project->Config, 3, 10, false, block.data(), block.size(),
                                                     written));
    EXPECT_EQ(written, container.size());
    ProjectRoot fromBlock;
    ASSERT_TRUE(ProjectFile::readProjectFromMemory(block.data(), written, fromBlock));
    EXPECT_EQ(pageIdsOf(fromBlock, 3), (Ids{10, 11}));
}

TEST(ProjectFile, FilesAreWrittenSafelyAndTheirVersionRead)
{
    TemporaryFolder folder("projectfile");
    const auto project = ProjectFixture::threeControllers();
    const auto path = folder.path() / "show.qzcpj";
    int code = 0;
    ASSERT_TRUE(ProjectFile::writeProjectFile(path, *project->Config, code));
    EXPECT_EQ(ProjectFile::readFileFormatVersion(ProjectFile::ProjectFileCaller, path, code), 10);
    EXPECT_EQ(code, -1);

    // A version of 0 means that none could be read, and code tells why: 216 for a missing file,
    // and 117 below for one too short to hold a header.
    EXPECT_EQ(ProjectFile::readFileFormatVersion(ProjectFile::ControllerFileCaller, folder.path() / "missing.kqzc", code), 0);
    EXPECT_EQ(code, 216);
    folder.writeFile("short.kqzc", "abc");
    EXPECT_EQ(ProjectFile::readFileFormatVersion(ProjectFile::ProjectFileCaller, folder.path() / "short.kqzc", code), 0);
    EXPECT_EQ(code, 117);

    // A stored version below the first one is refused with a code, never
    // silently (0) or as an old file to upgrade (-1).
    const auto stray = folder.path() / "stray.kqzc";
    for (const int stored : {0, -1}) {
        ASSERT_TRUE(ProjectFile::writeControllerFile(stray, *project->Config, 3, stored, false, code));
        EXPECT_EQ(ProjectFile::readFileFormatVersion(ProjectFile::ControllerFileCaller, stray, code), 0) << stored;
        EXPECT_EQ(code, 221) << stored;
    }
    // Version 1 is the lowest accepted, so this checks the near side of the limit that 0 and -1
    // fall outside.
    ASSERT_TRUE(ProjectFile::writeControllerFile(stray, *project->Config, 3, 1, false, code));
    EXPECT_EQ(ProjectFile::readFileFormatVersion(ProjectFile::ControllerFileCaller, stray, code), 1);
    EXPECT_EQ(code, -1);

    // The target is the valid project file written above. With the controllers cleared, id 3 can't
    // be found and the write has to fail, and the comparison shows that the old file was not
    // truncated or replaced on the way.
    const std::string before = TemporaryFolder::readFile(path);
    project->Config->Controllers->panels.clear();
    EXPECT_FALSE(ProjectFile::writeControllerFile(path, *project->Config, 3, 10, false, code));
    EXPECT_EQ(TemporaryFolder::readFile(path), before) << "a failed write leaves the file as it was";
}

TEST(ProjectUsage, ImagesAndDevicesInUse)
{
    const auto project = ProjectFixture::threeControllers();
    const ProjectConfig& config = *project->Config;
    const PanelInfo& stage = *config.Controllers->findPanelInfo(3);
    const PanelInfo& lobby = *config.Controllers->findPanelInfo(7);
    // The three pointers are separate places to search: project settings, controller settings and
    // pages. A null one is skipped, so each call shows which place holds the reference.
    EXPECT_TRUE(isImageIdInUse(nullptr, nullptr, stage.Pages.get(), 1));
    EXPECT_FALSE(isImageIdInUse(nullptr, stage.Global.get(), stage.Pages.get(), 2));
    EXPECT_TRUE(isImageIdInUse(nullptr, nullptr, lobby.Pages.get(), 2));
    EXPECT_TRUE(isImageIdInUse(config.Global.get(), nullptr, nullptr, 3));
    EXPECT_TRUE(isDeviceIdInUse(stage.Pages.get(), 0x7F000002u));
    EXPECT_FALSE(isDeviceIdInUse(stage.Pages.get(), 0xC0A8000Au));
    EXPECT_TRUE(isDeviceIdInUse(stage.Pages.get(), 0)) << "an empty parameter slot has device 0";
    // Id 5 has no device record and is dropped, while the others keep the order they were given
    // in.
    EXPECT_EQ(filterDeviceOrder({5, 0xC0A8000Au, 0x7F000002u}, *config.Devices),
              (std::vector<std::uint32_t>{0xC0A8000Au, 0x7F000002u}));
    EXPECT_EQ(collectPageImageRefs(*lobby.Pages->pages[0], 2, true).size(), 1u);
}

} // namespace

// A page may hold at most maximumPageWidgets widgets: a page over it is
// refused with its own code.
// The limit itself is still read; one widget more refuses the page with its
// code, from the page's text, before its records are built.
TEST(ProjectFile, APageOverTheWidgetLimitIsRefusedWithItsCode)
{
    // Runs once at the limit and once a single widget above it, so a limit that is off by one in
    // either direction fails.
    for (const std::size_t widgets : {ProjectFile::maximumPageWidgets, ProjectFile::maximumPageWidgets + 1}) {
        auto project = ProjectFixture::threeControllers();
        PageInfo& home = *project->Config->Controllers->findPanelInfo(3)->Pages->pages.front();
        // Counts the widgets the page already has, so the total comes out exact. projectContainer
        // expects success for both sizes: the writer stores the overfull page, and it is the
        // reader that refuses it.
        while (home.Widgets->count() < widgets)
            home.Widgets->append(ProjectFixture::button("b", 0x7F000002u, -1));
        const ReadResult read = readContainer(projectContainer(*project->Config), ProjectFile::ControllerFileCaller);
        const bool overLimit = widgets > ProjectFile::maximumPageWidgets;
        EXPECT_EQ(read.ok, !overLimit) << widgets;
        if (overLimit) {
            EXPECT_EQ(read.code, 224);
        }
    }
}

// A page's widgets are built one at a time while its section is written;
// the section is still exactly the text of the page's whole tree, whatever
// the page holds.
TEST(ProjectFile, APageSectionIsTheTextOfThePagesWholeTree)
{
    // widgets is the number appended to what the fixture's page already holds. nullWidget puts an
    // empty slot in front of them, and noWidgetList removes the list altogether.
    struct Case
    {
        const char* what;
        int widgets;
        bool nullWidget;
        bool noWidgetList;
    };
    const Case cases[] = {
        {"no widgets", 0, false, false},
        {"one widget of every type", WIDGETTYPE_COUNT, false, false},
        {"an empty slot among the widgets", 3, true, false},
        {"only an empty slot", 0, true, false},
        {"no widget list", 0, false, true},
    };
    for (const Case& c : cases) {
        auto project = ProjectFixture::threeControllers();
        PanelInfo& panel = *project->Config->Controllers->findPanelInfo(7);
        PageInfo& page = *panel.Pages->pages.front();
        // The quotes and ampersand here and the angle brackets in the widget names need escaping
        // in XML, so the section writer must escape exactly as the tree writer does.
        page.Title = "Tom & \"Jerry\"";
        for (int w = 0; w < c.widgets; ++w) {
            auto widget = std::make_unique<WidgetInfo>(w % WIDGETTYPE_COUNT);
            widget->Name = "W<" + std::to_string(w) + ">";
            page.Widgets->append(std::move(widget));
        }
        if (c.nullWidget)
            page.Widgets->widgets.insert(page.Widgets->widgets.begin(), Owned<WidgetInfo>());
        // Has to come after the appends and the insertion, which both dereference the list.
        if (c.noWidgetList)
            page.Widgets.reset();

        BaseXML::Tree tree;
        page.write(addElement(tree, "Page"));
        Bytes container;
        int code = 0;
        ASSERT_TRUE(ProjectFile::assembleControllerFile(ProjectFile::ControllerFileCaller, *project->Config, 7, 10, false,
                                                        container, code))
            << c.what << " " << code;
        const FileInfo table = tableOf(container);
        // Controller 7 has one page, so entry 0 is the page changed above. Indexing without this
        // check could read past an empty list.
        ASSERT_EQ(table.PageStart.size(), 1u) << c.what;
        EXPECT_EQ(descrambled(container, table.PageStart[0], table.PageSize[0]), writeXmlText(tree)) << c.what;
    }
}

// Room for a controller's widgets is set aside from the size of the first
// widgets written; whether that guess is right, short or far too large, every
// page section is exactly the text of the page's whole tree, the sections lie
// one behind the other, and the table closes the file with nothing after it.
TEST(ProjectFile, LargeControllerFilesHoldExactlyTheTextOfEveryPage)
{
    struct Case
    {
        const char* what;
        int pages;
        int perPage;
        std::size_t earlyNameLength; // the names of the first 16 widgets of the controller
        std::size_t lateNameLength;  // the names of the others
    };
    const Case cases[] = {
        {"one page of ten thousand widgets", 1, 10000, 2, 2},
        {"twenty pages of a hundred", 20, 100, 2, 2},
        {"later widgets far larger than the first", 3, 200, 1, 3000},
        {"first widgets far larger than the later", 3, 200, 30000, 1},
    };
    for (const Case& c : cases) {
        auto project = ProjectFixture::threeControllers();
        PagesInfo& pages = *project->Config->Controllers->findPanelInfo(7)->Pages;
        // Counts across all pages, not per page, so the switch from early to late names happens
        // once per controller. With 3 pages of 200, the first 16 widgets get early names and the
        // other 584 late ones.
        int written = 0;
        for (int p = 0; p < c.pages; ++p) {
            auto page = std::make_unique<PageInfo>();
            // Ids from 100 up stay clear of page 20, which the fixture already put in this
            // controller.
            page->PageId = 100 + p;
            page->Title = "Page " + std::to_string(p);
            for (int w = 0; w < c.perPage; ++w, ++written) {
                auto widget = std::make_unique<WidgetInfo>(written % WIDGETTYPE_COUNT);
                widget->Name = std::string(written < 16 ? c.earlyNameLength : c.lateNameLength, 'n') + "&<";
                widget->Left = w;
                page->Widgets->append(std::move(widget));
            }
            // The id is read before the page is moved on the next line, after which page is null.
            pages.PageOrder.push_back(page->PageId);
            pages.pages.emplace_back(std::move(page));
        }
        Bytes container;
        int code = 0;
        ASSERT_TRUE(ProjectFile::assembleControllerFile(ProjectFile::ControllerFileCaller, *project->Config, 7, 10, false,
                                                        container, code))
            << c.what << " " << code;
        const FileInfo table = tableOf(container);
        ASSERT_EQ(table.PageStart.size(), pages.pages.size()) << c.what;
        for (std::size_t i = 0; i < pages.pages.size(); ++i) {
            // Table entries follow the stored order, so the page to compare with is looked up
            // through pagesInStoredOrder, not by its place in pages.
            const PageInfo& page = *pagesInStoredOrder(pages)[i];
            BaseXML::Tree tree;
            page.write(addElement(tree, "Page"));
            EXPECT_EQ(descrambled(container, table.PageStart[i], table.PageSize[i]), writeXmlText(tree))
                << c.what << " page " << i;
            if (i + 1 < table.PageStart.size()) {
                EXPECT_EQ(table.PageStart[i] + table.PageSize[i], table.PageStart[i + 1]) << c.what << " page " << i;
            }
        }
        // Header, sections and table must add up to the file size, so leftover reserved room would
        // show as extra bytes. The check after it shows that the last page ends exactly where the
        // table begins.
        EXPECT_EQ(container.size(), 16 + std::size_t(word(container, 4)) + word(container, 0)) << c.what;
        EXPECT_EQ(std::size_t(table.PageStart.back() + table.PageSize.back()), std::size_t(word(container, 4)))
            << c.what;
    }
}
