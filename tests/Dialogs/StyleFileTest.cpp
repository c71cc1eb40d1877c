/*
 * Tests how styles and the images they use travel between two projects in a style file. One rig
 * exports to a path in a temporary folder and the other imports from it, so an export or a
 * hand-written file has to come first. Between the two, a test may turn the file into plain text,
 * edit it and scramble it again, to make an old, new or damaged file. A refused import must leave
 * the receiving project's images and modified state as they were.
 */
#include "Model/FileScrambler.h"
#include "View/Shell/ApplicationRun.h"
#include "View/Utility/Styles/MasterStyle.h"
#include "View/Utility/Text/StringConversions.h"
#include "tests/Dialogs/DialogTestSupport.h"
#include "tests/Dialogs/MasterStyleSupport.h"
#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace DialogTest;

// A file that can't be descrambled gives an empty text, so a check for expected content fails in
// the normal way.
std::string plainText(const std::filesystem::path& file)
{
    const std::string stored = TemporaryFolder::readFile(file);
    const auto text = descrambleFileData(std::vector<unsigned char>(stored.begin(), stored.end()));
    return text ? std::string(text->begin(), text->end()) : std::string();
}

// Binary mode keeps the bytes as they are on platforms that translate line ends. The stream is a
// temporary, so the file is closed and complete when the function returns.
void writeScrambled(const std::filesystem::path& file, const std::string& text)
{
    const auto stored = scrambleFileData(std::vector<unsigned char>(text.begin(), text.end()));
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(stored.data()),
                                                                   static_cast<std::streamsize>(stored.size()));
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, because an empty text matches everywhere and the loop
// would not end. A text without `from` stays unchanged.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Two projects: the source's images are 1, 2 and 5 (5 shown by no style),
// the target's 0 and 1.
struct StyleFileFixture : ::testing::Test
{
    StyleFileFixture()
    {
        auto sourceProject = ProjectFixture::threeControllers();
        sourceProject->Config->Images = makeOwned<ImagesInfo>();
        // The size argument differs for each id (11, 12 and 15), so the pictures can be told apart
        // when their bytes are compared after an import.
        for (int id : {1, 2, 5})
            addPicture(*sourceProject->Config, id, 10 + id, 6);
        source.open(std::move(sourceProject));
        auto targetProject = ProjectFixture::threeControllers();
        targetProject->Config->Images = makeOwned<ImagesInfo>();
        for (int id : {0, 1})
            addPicture(*targetProject->Config, id);
        target.open(std::move(targetProject));
        // This only names the file. It does not exist until a test exports or writes it.
        path = folder.path() / "Style.kqzcs";
    }

    bool exportStyles(const DictionaryTypeList& styles)
    {
        // The 4 is the format version written to the file. The import below passes the same number
        // as the newest version it accepts, so 3 and 4 are read and 5 is too new.
        return MasterStyle::exportStyleFile(path.string(), *source.facade, 4, styles);
    }

    std::uint32_t importStyles(DictionaryTypeList& styles, bool& tooNew)
    {
        return MasterStyle::importStyleFile(path.string(), *target.facade, 4, tooNew, styles);
    }

    // The file's text after an edit, written back scrambled.
    void editFile(const std::function<void(std::string&)>& edit)
    {
        // Needs a file that an export has already written, since the edit works on its plain text.
        std::string text = plainText(path);
        edit(text);
        writeScrambled(path, text);
    }

    // An import that must fail and leave the target as it was.
    void expectRefused(std::uint32_t expected, bool expectTooNew)
    {
        // Compares the target before and after, and also expects it unmodified, so this can't
        // follow a successful import in the same test.
        const std::vector<int> before = target.facade->getImageIds();
        DictionaryTypeList styles;
        // Starts as the opposite of what is expected, so the check passes only if the import
        // really sets the flag.
        bool tooNew = !expectTooNew;
        EXPECT_EQ(importStyles(styles, tooNew), expected);
        EXPECT_EQ(tooNew, expectTooNew);
        EXPECT_TRUE(styles.empty());
        EXPECT_EQ(target.facade->getImageIds(), before);
        EXPECT_FALSE(target.facade->isModified());
    }

    // Declared first, so it is in place before either rig is built and goes only after both are
    // destroyed.
    ConverterInstalled converter;
    TemporaryFolder folder {"style_file"};
    std::filesystem::path path;
    FacadeRig source;
    FacadeRig target;
};

TEST_F(StyleFileFixture, ExportWritesScrambledXmlWithTheImagesTheStylesUse)
{
    ASSERT_TRUE(exportStyles({onOffStyle("first", 1), onOffStyle("second", 2)}));
    const std::string text = plainText(path);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with this string.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root><Config FileFormatVersion=\"4\">"
                         "<Application>Halcyra Control Style</Application></Config><MasterStyle><Widgets>",
                         0),
              0u)
        << text.substr(0, 200);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one declaration line, then one line";
    EXPECT_NE(text.find("ImageId=\"1\""), std::string::npos);
    EXPECT_NE(text.find("ImageId=\"2\""), std::string::npos);
    EXPECT_EQ(text.find("ImageId=\"5\""), std::string::npos) << "an image no style shows stays behind";
    const auto entries = std::distance(std::filesystem::directory_iterator(folder.path()), {});
    EXPECT_EQ(entries, 1) << "no temporary file is left";
}

TEST_F(StyleFileFixture, ExportWithoutReferencesWritesNoImages)
{
    // An image id of -1 stands for a style without an image.
    ASSERT_TRUE(exportStyles({onOffStyle("plain", -1)}));
    const std::string text = plainText(path);
    const std::size_t images = text.rfind("<Images");
    ASSERT_NE(images, std::string::npos) << text;
    // The rest of the text from the last images tag is compared whole, which shows that the
    // element is empty and is the last one inside the root.
    EXPECT_EQ(text.substr(images), "<Images/></Root>");
}

// The target's images 0 and 1 are taken: the file's image 1 becomes 2 and
// its image 2 becomes 3. A reference moves once, although 2 is both a new
// and an old id.
TEST_F(StyleFileFixture, ImportAddsTheImagesUnderFreeIdsAndRenumbersEachReferenceOnce)
{
    ASSERT_TRUE(exportStyles({onOffStyle("first", 1), onOffStyle("second", 2)}));
    DictionaryTypeList styles;
    bool tooNew = true;
    ASSERT_EQ(importStyles(styles, tooNew), MasterStyle::importSucceeded);
    EXPECT_FALSE(tooNew);
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(anyCastStringOrEmpty(styles[0].get(WIDGET_GENERAL_NAME)), "first");
    // The property is a pair of a text and an image id, so the id is its second part. Renumbering
    // 1 to 2 and then 2 to 3 one after the other would wrongly leave 3 here as well.
    EXPECT_EQ(anyCastStringIntPairOrEmpty(styles[0].get(WIDGET_APPEARANCE_BUTTON_ONIMAGE)).second, 2);
    EXPECT_EQ(anyCastStringIntPairOrEmpty(styles[1].get(WIDGET_APPEARANCE_BUTTON_ONIMAGE)).second, 3);
    EXPECT_EQ(target.facade->getImageIds(), (std::vector<int>{0, 1, 2, 3}));
    // Copies the bytes behind the returned pointer and length into a vector, so that two images
    // can be compared by content.
    const auto sourceBytes = [&](int id) {
        const unsigned char* data = nullptr;
        std::size_t length = 0;
        source.controller().getImageData(id, data, length);
        return std::vector<unsigned char>(data, data + length);
    };
    const auto targetBytes = [&](int id) {
        const unsigned char* data = nullptr;
        std::size_t length = 0;
        target.controller().getImageData(id, data, length);
        return std::vector<unsigned char>(data, data + length);
    };
    // The ids alone would not show a mix-up of the pictures, so the content is compared too: file
    // image 1 is now 2, and file image 2 is now 3.
    EXPECT_EQ(targetBytes(2), sourceBytes(1));
    EXPECT_EQ(targetBytes(3), sourceBytes(2));
    EXPECT_TRUE(target.facade->isModified());
}

TEST_F(StyleFileFixture, AnyRootNameAndOlderVersionsAreRead)
{
    ASSERT_TRUE(exportStyles({onOffStyle("first", 1)}));
    // Both root tags are renamed together, because the XML would be malformed otherwise.
    editFile([](std::string& text) {
        replaceAll(text, "<Root>", "<Styles>");
        replaceAll(text, "</Root>", "</Styles>");
        replaceAll(text, "FileFormatVersion=\"4\"", "FileFormatVersion=\"3\"");
    });
    DictionaryTypeList styles;
    bool tooNew = true;
    EXPECT_EQ(importStyles(styles, tooNew), MasterStyle::importSucceeded);
    EXPECT_EQ(styles.size(), 1u);
}

// One edit of a valid file, given as the text to replace and its replacement, with the result code
// and too-new flag the import must then give.
struct RefusedCase
{
    const char* name;
    const char* from;
    const char* to;
    std::uint32_t result;
    bool tooNew;
};

// GoogleTest prints a parameter through this operator. Without it a failure would show the raw
// bytes of the struct, which are mostly pointers.
std::ostream& operator<<(std::ostream& out, const RefusedCase& c)
{
    return out << c.name;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RefusedStyleFile : public StyleFileFixture, public ::testing::WithParamInterface<RefusedCase>
{
};

// A file refused for any reason leaves the project as it was.
TEST_P(RefusedStyleFile, ChangesNothing)
{
    const RefusedCase& c = GetParam();
    // Two styles with different images are exported, so that the edit giving both images one id
    // has something to collide.
    ASSERT_TRUE(exportStyles({onOffStyle("first", 1), onOffStyle("second", 2)}));
    editFile([&](std::string& text) { replaceAll(text, c.from, c.to); });
    expectRefused(c.result, c.tooNew);
}

// Only the newer version sets the too-new flag. If an edit no longer matched the exported text,
// the file would stay valid and its test would fail on the result code. The last argument names
// each test after its row, so the names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Edits, RefusedStyleFile,
    ::testing::Values(
        RefusedCase{"NewerVersion", "FileFormatVersion=\"4\"", "FileFormatVersion=\"5\"", MasterStyle::importFailed, true},
        RefusedCase{"ApplicationInOtherCase", "Halcyra Control Style", "Halcyra control Style",
                    MasterStyle::importFailed, false},
        RefusedCase{"VersionNotANumber", "FileFormatVersion=\"4\"", "FileFormatVersion=\"four\"",
                    MasterStyle::importFailed, false},
        RefusedCase{"NoApplication", "<Application>Halcyra Control Style</Application>", "", MasterStyle::importFailed,
                    false},
        RefusedCase{"MalformedXml", "</MasterStyle>", "</MasterStyle", MasterStyle::importFailed, false},
        RefusedCase{"TwoImagesWithOneId", "ImageId=\"2\"", "ImageId=\"1\"", MasterStyle::importFailed, false},
        RefusedCase{"ImageDataThatIsNoPicture", "<Data>iVBOR", "<Data>AAAA", MasterStyle::importFailed, false},
        RefusedCase{"ImageDataThatIsNoBase64", "<Data>iVBOR", "<Data>*+*+", MasterStyle::importFailed, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StyleFileFixture, UnreadableFilesAreRefused)
{
    // Plain text that was never scrambled comes first, then an empty file and last a missing one.
    // Each must give the same plain failure and not the too-new flag.
    std::ofstream(path, std::ios::binary) << "not a style file";
    expectRefused(MasterStyle::importFailed, false);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "";
    expectRefused(MasterStyle::importFailed, false);
    std::filesystem::remove(path);
    expectRefused(MasterStyle::importFailed, false);
}

TEST_F(StyleFileFixture, ImagesBeyondTheProjectLimitAreRefusedWhole)
{
    ASSERT_TRUE(exportStyles({onOffStyle("first", 1), onOffStyle("second", 2)}));
    ImagesInfo& images = *target.controller().project()->Config->Images;
    // Both images count towards the limit, so the sum of their sizes is the room the import needs.
    const std::int64_t fileImages = source.controller().findImageInfo(1)->rawDataSize
        + source.controller().findImageInfo(2)->rawDataSize;
    // Only the recorded total is changed, with no real data behind it. If the file's images took
    // 200 bytes, the total would be 134217528 and the import would reach 134217728 exactly, which
    // is refused. One byte less is accepted below.
    images.totalDataSize = 134217728 - fileImages;
    expectRefused(MasterStyle::importImagesTooLarge, false);
    images.totalDataSize = 134217727 - fileImages;
    DictionaryTypeList styles;
    bool tooNew = false;
    EXPECT_EQ(importStyles(styles, tooNew), MasterStyle::importSucceeded) << "one byte below the limit";
}

TEST_F(StyleFileFixture, AProjectWithTooFewFreeIdsTakesNoImage)
{
    ASSERT_TRUE(exportStyles({onOffStyle("first", 1), onOffStyle("second", 2)}));
    ProjectConfig& config = *target.controller().project()->Config;
    // Ids 0 and 1 are already taken, so filling 2 to 998 gives 999 images. The file brings two
    // more, and neither may be added when they don't both fit.
    for (int id = 2; id < 999; ++id)
        ProjectFixture::addImage(config, id, {1});
    expectRefused(MasterStyle::importFailed, false);
    EXPECT_EQ(target.facade->getImageIds().size(), 999u);
}

// Through the handlers start-up installs: export, import, and a message for
// a refused file.
TEST_F(StyleFileFixture, TheControllerUsesTheInstalledHandlers)
{
    DictionaryTypeList styles{onOffStyle("first", 1)};
    std::string message;
    EXPECT_FALSE(source.facade->exportMasterStyle(path.string(), message, styles)) << "nothing installed";
    // Each facade has its own handlers: the source needs them to export, the target to import.
    installFileHandlers(*source.facade);
    installFileHandlers(*target.facade);
    ASSERT_TRUE(source.facade->exportMasterStyle(path.string(), message, styles));
    DictionaryTypeList imported;
    ASSERT_TRUE(target.facade->importMasterStyle(path.string(), message, imported));
    EXPECT_EQ(imported.size(), 1u);
    // The version is raised after a successful import, so the same file is now refused and the
    // message must name the reason.
    editFile([](std::string& text) { replaceAll(text, "FileFormatVersion=\"4\"", "FileFormatVersion=\"9\""); });
    EXPECT_FALSE(target.facade->importMasterStyle(path.string(), message, imported));
    EXPECT_EQ(message, Common::toUtf8StdString(Common::tr("ID_RESSTR_MASTERSTYLE_MESSAGESTYLEFILETOONEW")));
}

} // namespace
