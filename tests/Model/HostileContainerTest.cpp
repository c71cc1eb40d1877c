/*
 * Takes a saved fixture project apart into its plain section texts, lets a test spoil one of them,
 * and packs the texts into a container again before giving it to the project reader. Packing
 * recomputes offsets and sizes, so the layout stays consistent and the reader meets the bad text
 * itself. In a container the first two words of a 16-byte header give the size and offset of a
 * table text, which in turn gives the place of the other sections. The tests compare the reader's
 * verdict and code with the expected ones, or save what was opened and read it once more.
 */
#include "Model/Container/ProjectFileReader.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/FileScrambler.h"
#include "tests/Support/ProjectFixture.h"
#include "tests/Support/XmlRecords.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Containers made from section texts of our own choosing: sections nested
// far too deep, sections without a document, texts with characters XML
// cannot carry.
namespace {

using ProjectFile::Bytes;

// The plain texts of every section of a container.
struct SectionTexts
{
    std::string config;
    std::string images;
    std::string devices;
    std::vector<std::string> controllers;
    std::vector<std::vector<std::string>> pages; // per controller
    std::string table; // empty: the table describing the sections above
};

// Reads four bytes, lowest first: 2C 01 00 00 gives 0x2C + 0x01 * 256 = 300. The top byte is made
// unsigned before the shift because a value of 0x80 or more would otherwise reach the sign bit of
// an int. The caller must make sure that four bytes exist at `at`.
std::uint32_t word(const Bytes& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

// Offsets count from the end of the 16-byte header, so start 0 is container byte 16. The range is
// not checked and has to come from a table that fits the container. A text that cannot be
// descrambled marks the test as failed and comes back empty.
std::string textAt(const Bytes& container, std::int32_t start, std::int32_t size, bool scrambled)
{
    const Bytes stored(container.begin() + 16 + start, container.begin() + 16 + start + size);
    if (!scrambled)
        return std::string(stored.begin(), stored.end());
    const auto plain = descrambleFileData(stored);
    EXPECT_TRUE(plain);
    return plain ? std::string(plain->begin(), plain->end()) : std::string();
}

// The inverse of containerOf, except that `table` stays empty. That makes a later containerOf
// describe the sections with their new sizes after an edit.
SectionTexts textsOf(const Bytes& container)
{
    FileInfo table;
    EXPECT_TRUE(ProjectFile::readFileInfoSectionFromMemory(container.data(), container.size(), table,
                                                           word(container, 0), word(container, 4)));
    SectionTexts texts;
    texts.config = textAt(container, table.ConfigStart, table.ConfigSize, true);
    texts.images = textAt(container, table.ImagesStart, table.ImagesSize, false);
    texts.devices = textAt(container, table.DevicesStart, table.DevicesSize, false);
    // PageStart and PageSize are flat lists over the pages of all controllers, so this index
    // carries on from one controller to the next and is not reset in the loop.
    std::size_t page = 0;
    for (std::size_t c = 0; c < table.ControllerStart.size(); ++c) {
        texts.controllers.push_back(textAt(container, table.ControllerStart[c], table.ControllerSize[c], true));
        texts.pages.emplace_back();
        // PagesSize holds the byte total of a controller's pages, not their number. With page
        // sizes 300 and 200 and a total of 500, run goes 0, 300, 500 and two pages are taken. The
        // size is added before the page index moves on, so the order in the comma expression
        // matters.
        for (std::int32_t run = 0; run < table.PagesSize[c]; run += table.PageSize[page], ++page)
            texts.pages.back().push_back(textAt(container, table.PageStart[page], table.PageSize[page], true));
    }
    return texts;
}

// Lays the sections out as config, images, devices, controllers, pages and then the table. Images
// and devices are stored plain and the table too, while the others are scrambled.
Bytes containerOf(const SectionTexts& texts)
{
    // Reserves the header. Its first eight bytes are filled in at the end, when size and offset of
    // the table are known; the other eight stay zero.
    Bytes container(16, 0);
    FileInfo table;
    const auto append = [&](const std::string& text, bool scrambled, std::int32_t& start, std::int32_t& size) {
        Bytes stored(text.begin(), text.end());
        if (scrambled)
            stored = scrambleFileData(stored);
        // The offset is taken before the bytes are added, and the size is that of the stored form,
        // since scrambling comes first.
        start = static_cast<std::int32_t>(container.size() - 16);
        size = static_cast<std::int32_t>(stored.size());
        container.insert(container.end(), stored.begin(), stored.end());
    };
    const auto appendListed = [&](const std::string& text, std::vector<std::int32_t>& starts,
                                  std::vector<std::int32_t>& sizes) {
        // The new list entries are filled through references. These stay valid because the two
        // lists are separate and append does not grow either of them.
        append(text, true, starts.emplace_back(), sizes.emplace_back());
    };
    append(texts.config, true, table.ConfigStart, table.ConfigSize);
    append(texts.images, false, table.ImagesStart, table.ImagesSize);
    append(texts.devices, false, table.DevicesStart, table.DevicesSize);
    for (const std::string& controller : texts.controllers)
        appendListed(controller, table.ControllerStart, table.ControllerSize);
    for (const auto& pages : texts.pages) {
        // Noted before the first page is appended, so it equals that page's own start. A
        // controller without pages still gets an entry, with a total of 0, which keeps the lists
        // in step with the controllers.
        table.PagesStart.push_back(static_cast<std::int32_t>(container.size() - 16));
        std::int32_t run = 0;
        for (const std::string& page : pages) {
            appendListed(page, table.PageStart, table.PageSize);
            run += table.PageSize.back();
        }
        table.PagesSize.push_back(run);
    }
    // A table text set by a test goes in unchanged, even if it describes nothing.
    std::string tableText = texts.table;
    if (tableText.empty()) {
        Bytes written;
        int code = 0;
        EXPECT_TRUE(ProjectFile::serializeFileInfoSection(ProjectFile::ProjectFileCaller, table, written, code));
        tableText.assign(written.begin(), written.end());
    }
    const auto offset = static_cast<std::uint32_t>(container.size() - 16);
    container.insert(container.end(), tableText.begin(), tableText.end());
    // Writes both words lowest byte first, as word() reads them: a size of 300 puts 2C in byte 0
    // and 01 in byte 1.
    for (int i = 0; i < 4; ++i) {
        container[static_cast<std::size_t>(i)] = static_cast<unsigned char>(tableText.size() >> (8 * i));
        container[static_cast<std::size_t>(4 + i)] = static_cast<unsigned char>(offset >> (8 * i));
    }
    return container;
}

// A failed save is reported with its code but does not stop the test, so the caller goes on with
// whatever the container holds.
Bytes saved(const ProjectConfig& config)
{
    Bytes container;
    int code = 0;
    EXPECT_TRUE(ProjectFile::assembleProjectFile(ProjectFile::ProjectFileCaller, config, container, code)) << code;
    return container;
}

// What one attempt to open gave. The reader leaves -1 in `code` on success, so the starting 0
// cannot pass for a good result.
struct Opened
{
    bool ok = false;
    int code = 0;
    ProjectRoot root;
};

Opened opened(const Bytes& container, int callerKind = ProjectFile::ProjectFileCaller)
{
    std::istringstream stream(std::string(container.begin(), container.end()));
    Opened result;
    result.ok = ProjectFile::readProject(callerKind, stream, result.root, result.code);
    return result;
}

// The fixture project's sections: controllers 3 (pages 10 and 11), 1 and 7
// (page 20).
SectionTexts fixtureTexts()
{
    // Builds and saves a fresh project on each call, so that an edit made for one case cannot leak
    // into the next.
    return textsOf(saved(*ProjectFixture::threeControllers()->Config));
}

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// For example, nested(2, "x") gives <a><a>x</a></a>.
std::string nested(std::size_t levels, const std::string& inside = "")
{
    return repeated("<a>", levels) + inside + repeated("</a>", levels);
}

// The section text with `insert` placed just before its root's end tag.
std::string withInside(const std::string& section, const std::string& insert)
{
    std::string text = section;
    // The last "</" belongs to the root in these sections. A text without an end tag makes insert
    // throw, so the section must not be empty or self-closed.
    text.insert(text.rfind("</"), insert);
    return text;
}

// What a strict reader finds wrong with an XML text; empty when nothing.
std::string strictReaderError(const std::string& text)
{
    // The length is passed along so that a NUL inside the text does not cut it short.
    QXmlStreamReader reader(QByteArray(text.data(), static_cast<int>(text.size())));
    // atEnd() also turns true after an error, so a malformed text ends the loop as well.
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString().toStdString() : std::string();
}

// Unpacks a container and checks its sections one by one, because each is an XML document of its
// own.
void expectStrictXml(const Bytes& container)
{
    const SectionTexts texts = textsOf(container);
    std::vector<std::string> all{texts.config, texts.images, texts.devices};
    for (std::size_t c = 0; c < texts.controllers.size(); ++c) {
        all.push_back(texts.controllers[c]);
        all.insert(all.end(), texts.pages[c].begin(), texts.pages[c].end());
    }
    for (const std::string& text : all)
        EXPECT_EQ(strictReaderError(text), "") << text;
}

} // namespace

// A section nested far deeper than any real file is refused with that
// section's code before the reader recurses into it (20,000 levels would
// overflow the stack), also where the nesting hides behind markup the scan
// must not be fooled by. Nesting well below the bound still opens.
TEST(HostileContainer, DeeplyNestedSectionsAreRefusedWithTheirCodes)
{
    const std::string deep = nested(20000);
    // The quote stands outside an attribute value. A scan that paired up quotes blindly would look
    // for a partner that never comes and miss the bracket behind it.
    const std::string quoteInName = std::string(20000, '<') + "a\">";
    // Each edit spoils one section, and the code tells which one was refused. Here pages[0][1] is
    // page 11 of controller 3 and pages[2][0] is page 20 of controller 7. In the last case the
    // value "/>" looks like the end of an empty element, so a scan that ignored quotes would count
    // no depth at all.
    const struct
    {
        const char* section;
        std::function<void(SectionTexts&)> edit;
        int code;
    } cases[] = {
        {"FileInfo", [&](SectionTexts& t) { t.table = xmlDeclaration + "<FileInfo>" + deep + "</FileInfo>"; }, 107},
        {"Config", [&](SectionTexts& t) { t.config = withInside(t.config, deep); }, 110},
        {"Images", [&](SectionTexts& t) { t.images = withInside(t.images, deep); }, 122},
        {"Devices", [&](SectionTexts& t) { t.devices = withInside(t.devices, deep); }, 123},
        {"Controller", [&](SectionTexts& t) { t.controllers[1] = withInside(t.controllers[1], deep); }, 113},
        {"Page", [&](SectionTexts& t) { t.pages[0][1] = withInside(t.pages[0][1], deep); }, 115},
        {"Page, unclosed", [&](SectionTexts& t) { t.pages[2][0] = xmlDeclaration + std::string(60000, '<') + "a>"; }, 115},
        {"Page, quote in names", [&](SectionTexts& t) { t.pages[2][0] = xmlDeclaration + quoteInName; }, 115},
        {"Page, values that end like tags",
         [&](SectionTexts& t) { t.pages[2][0] = withInside(t.pages[2][0], repeated("<a x=\"/>\">", 20000)); }, 115},
    };
    for (const auto& c : cases) {
        SectionTexts texts = fixtureTexts();
        c.edit(texts);
        const Bytes container = containerOf(texts);
        const Opened project = opened(container);
        EXPECT_FALSE(project.ok) << c.section;
        EXPECT_EQ(project.code, c.code) << c.section;
        // The same fault in a controller file is reported 100 higher, for example 210 instead of
        // 110 for the config.
        EXPECT_EQ(opened(container, ProjectFile::ControllerFileCaller).code, c.code + 100) << c.section;
    }

    // The counterpart to the cases above: 200 levels must pass, so the bound cannot be drawn too
    // tightly.
    SectionTexts texts = fixtureTexts();
    texts.pages[0][1] = withInside(texts.pages[0][1], nested(200, "<Title>ignored</Title>"));
    const Opened withinBound = opened(containerOf(texts));
    EXPECT_TRUE(withinBound.ok) << withinBound.code;
}

// A Config, Controller or Page section without a document element is a
// failure of that section, never a default record; the Images and Devices
// sections may be empty.
TEST(HostileContainer, SectionsWithoutAnElementFail)
{
    // Three ways to have no element: no text at all, a lone declaration, and a declaration
    // followed by a comment.
    const std::string nothing[] = {"", xmlDeclaration, xmlDeclaration + "<!-- no element -->"};
    const struct
    {
        const char* section;
        std::function<void(SectionTexts&, const std::string&)> edit;
        // -1 marks the sections that may be empty; it is also the code of a successful read.
        int code;
    } cases[] = {
        {"Config", [](SectionTexts& t, const std::string& empty) { t.config = empty; }, 110},
        {"Controller", [](SectionTexts& t, const std::string& empty) { t.controllers[0] = empty; }, 113},
        {"Page", [](SectionTexts& t, const std::string& empty) { t.pages[2][0] = empty; }, 115},
        {"Images", [](SectionTexts& t, const std::string& empty) { t.images = empty; }, -1},
        {"Devices", [](SectionTexts& t, const std::string& empty) { t.devices = empty; }, -1},
    };
    for (const auto& c : cases) {
        for (const std::string& empty : nothing) {
            SectionTexts texts = fixtureTexts();
            c.edit(texts, empty);
            const Bytes container = containerOf(texts);
            const Opened project = opened(container);
            EXPECT_EQ(project.ok, c.code == -1) << c.section << ": " << empty;
            EXPECT_EQ(project.code, c.code) << c.section << ": " << empty;
            if (c.code != -1) {
                EXPECT_EQ(opened(container, ProjectFile::ControllerFileCaller).code, c.code + 100) << c.section;
            }
        }
    }

    // Reading from memory is a separate entry point, so it is checked to refuse such a config too.
    SectionTexts texts = fixtureTexts();
    texts.config = xmlDeclaration;
    const Bytes container = containerOf(texts);
    ProjectRoot root;
    EXPECT_FALSE(ProjectFile::readProjectFromMemory(container.data(), container.size(), root));
}

// Every text opens, saves and opens again to the same text; what XML 1.0
// cannot carry reads as U+FFFD, and the saved sections pass a strict
// reader. The same holds for such text put into the model directly.
TEST(HostileContainer, OddCharactersSurviveOpenSaveOpen)
{
    const std::string fffd = "\xEF\xBF\xBD";
    // A malformed byte sequence may give one replacement or several: the three bytes ED A0 80 give
    // one, FF FE gives two, and C3 before a parenthesis gives one and keeps the parenthesis.
    // Literals are split before a B because it would otherwise be read as another hex digit.
    const struct
    {
        std::string xml;  // as it stands in the section
        std::string read; // the title it gives
    } cases[] = {
        {"A&#0;B", "A" + fffd + "B"},
        {"A&#x1;B&#x1F;C", "A" + fffd + "B" + fffd + "C"},
        {std::string("A\x01\x08\x0B\x0C\x1F" "B"), "A" + fffd + fffd + fffd + fffd + fffd + "B"},
        {"A&#xFFFE;B&#xFFFF;C", "A" + fffd + "B" + fffd + "C"},
        {"A&#xD800;B", "A" + fffd + "B"},
        {"A\xED\xA0\x80" "B", "A" + fffd + "B"},
        {"A\xC3(B", "A" + fffd + "(B"},
        {"A\xC0\xAF" "B", "A" + fffd + "B"},
        {"A\xF4\x90\x80\x80" "B", "A" + fffd + "B"},
        {"A\xFF\xFE" "B", "A" + fffd + fffd + "B"},
        {"A\xE2\x82", "A" + fffd},
        {"tab\tline\nreturn\r.", "tab\tline\nreturn\r."},
        {"&lt;&amp;&gt;&quot;&apos;", "<&>\"'"},
        {"\xC3\xA9&#xE9;\xF0\x9F\x98\x80&#xFFFD;", "\xC3\xA9\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBD"},
        {"   ", "   "},
    };
    // Follows the path to page 11 of controller 3 without null checks, so a test has to assert a
    // successful open first.
    const auto titleOf = [](const ProjectRoot& root) {
        return root.Config->Controllers->findPanelInfo(3)->Pages->findPageInfo(11)->Title;
    };
    for (const auto& c : cases) {
        SectionTexts texts = fixtureTexts();
        std::string& page = texts.pages[0][1];
        const std::string title = "<Title>Scenes</Title>";
        ASSERT_NE(page.find(title), std::string::npos);
        page.replace(page.find(title), title.size(), "<Title>" + c.xml + "</Title>");
        const Opened first = opened(containerOf(texts));
        ASSERT_TRUE(first.ok) << first.code << " " << c.xml;
        EXPECT_EQ(titleOf(first.root), c.read) << c.xml;

        // The second round starts from the replaced text, which shows that a replacement is stable
        // and is not replaced again.
        const Bytes resaved = saved(*first.root.Config);
        expectStrictXml(resaved);
        const Opened again = opened(resaved);
        ASSERT_TRUE(again.ok) << again.code << " " << c.xml;
        EXPECT_EQ(titleOf(again.root), c.read) << c.xml;
    }

    // The first entry needs its explicit length of 3, since a plain literal would end at the NUL
    // and leave just "A". The bytes EF BF BE are valid UTF-8 but encode U+FFFE, which XML 1.0 does
    // not allow.
    const struct
    {
        std::string model; // put into the model directly
        std::string read;  // after saving and opening
    } modelTexts[] = {
        {std::string("A\0B", 3), "A" + fffd + "B"},
        {"A\x01\x1F" "B", "A" + fffd + fffd + "B"},
        {"A\xEF\xBF\xBE", "A" + fffd},
        {"A\xED\xA0\x80" "B", "A" + fffd + "B"},
        {"A\xC3(B\xFF", "A" + fffd + "(B" + fffd},
        {"tab\tline\nreturn\r.", "tab\tline\nreturn\r."},
        {"<&>\"'", "<&>\"'"},
        {"   ", "   "},
        {"\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},
    };
    for (const auto& c : modelTexts) {
        // The text goes into a controller title and a page title because these are written to
        // different sections.
        auto project = ProjectFixture::threeControllers();
        project->Config->Controllers->findPanelInfo(3)->Title = c.model;
        project->Config->Controllers->findPanelInfo(3)->Pages->findPageInfo(11)->Title = c.model;
        const Bytes container = saved(*project->Config);
        expectStrictXml(container);
        const Opened back = opened(container);
        ASSERT_TRUE(back.ok) << back.code << " " << c.model;
        EXPECT_EQ(back.root.Config->Controllers->findPanelInfo(3)->Title, c.read) << c.model;
        EXPECT_EQ(titleOf(back.root), c.read) << c.model;
    }
}
