/*
 * Exercises project editing through a controller: names, pages, panels, images, devices and the
 * widget types a panel permits. The first test calls the naming function directly; the others
 * share a fixture that opens a small project with one panel, three pages and one device. A
 * recorder turns file notifications into lines of text, and the tests compare the project's state,
 * often together with those lines, after an edit. The recorder joins once the project is in place
 * and leaves in teardown.
 */
#include "Controller/NumberedName.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "tests/Controller/ControllerTestSupport.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace ControllerTest;

struct NameCase
{
    std::string name;
    std::string next;
};

TEST(NumberedName, StepsThroughTheSequenceWithin32Characters)
{
    // With 31 characters only one more fits below the limit of 32, so adding "_1" must cut the
    // base to 30.
    const std::string thirtyOne(31, 'a');
    const std::string japanese = "\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8"; // three characters of three bytes
    // 31 characters take 93 bytes here. The expected result keeps the first 90 bytes, which are 30
    // whole characters, and adds two for 32; a limit counted in bytes would cut far earlier and
    // could split a character.
    std::string thirtyOneJapanese;
    for (int i = 0; i < 31; ++i)
        thirtyOneJapanese += "\xE3\x83\x9A";
    // A numeric suffix counts up and restarts at 1 after 999999, also when it has more digits than
    // an int can hold. Only the last suffix moves, so "Main_1_2" becomes "Main_1_3", and an
    // underscore without digits is ordinary text that gets its own "_1".
    const NameCase cases[] = {
        {"Page", "Page_1"},
        {"Page_9", "Page_10"},
        {"Page_999998", "Page_999999"},
        {"Page_999999", "Page_1"},
        {"Page_99999999999", "Page_1"},
        {"Page_", "Page__1"},
        {"Main_1_2", "Main_1_3"},
        {thirtyOne, std::string(30, 'a') + "_1"},
        {"Page_" + std::string(26, '9'), "Page_1"},
        {japanese, japanese + "_1"},
        {thirtyOneJapanese, thirtyOneJapanese.substr(0, 90) + "_1"},
    };
    for (const NameCase& row : cases) {
        // The marker makes a call that writes nothing visible as a mismatch.
        std::string out = "untouched";
        makeNextNumberedName(row.name, out);
        EXPECT_EQ(out, row.next) << row.name;
        EXPECT_LE(utf8CharCount(out), 32) << row.name;
    }
    // Names outside 1 to 32 characters get no successor: for the empty name and for 33 characters
    // the output keeps its previous content.
    for (const std::string& unchanged : {std::string(), std::string(33, 'a')}) {
        std::string out = "untouched";
        makeNextNumberedName(unchanged, out);
        EXPECT_EQ(out, "untouched");
    }
    EXPECT_EQ(utf8CharCount(japanese), 3);
}

// Writes each notification as its name followed by its arguments, separated by spaces, so that a
// test can count an exact line. Ids appear in decimal, device ids included.
class FileRecorder : public IFileObserver
{
public:
    void documentWillChange() override { log.add("documentWillChange"); }
    void panelAdded(int id) override { log.add("panelAdded " + std::to_string(id)); }
    void panelCopied(int id) override { log.add("panelCopied " + std::to_string(id)); }
    void pageAdded(int panel, int page) override { log.add("pageAdded " + std::to_string(panel) + " " + std::to_string(page)); }
    void pageRemoved(int panel, int page) override { log.add("pageRemoved " + std::to_string(panel) + " " + std::to_string(page)); }
    void pageCopied(int panel, int page) override { log.add("pageCopied " + std::to_string(panel) + " " + std::to_string(page)); }
    void imagesChanged() override { log.add("imagesChanged"); }
    void deviceRemoved(std::uint32_t id, std::string model) override { log.add("deviceRemoved " + std::to_string(id) + " " + model); }
    CallLog log;
};

class EditingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The device id is the IPv4 address as a number: 0x7F000002 is 127.0.0.2.
        auto project = loopbackProject({{0x7F000002u, "DZM-16"}});
        ProjectConfig& config = *project->Config;
        PanelInfo& main = ProjectFixture::addController(config, 0, "Main");
        // The gaps at 1, 2 and 4 let the tests see which free id a new page takes.
        for (const int id : {0, 3, 5}) {
            auto page = ProjectFixture::page(id, "Page " + std::to_string(id));
            // Only the button on page 3 refers to an image, id 1. The project holds no such image
            // until a test adds one.
            page->Widgets->append(ProjectFixture::button("Button", 0x7F000002u, id == 3 ? 1 : -1));
            ProjectFixture::addPage(main, std::move(page));
        }
        main.Pages->HomePage = 0;
        config.Controllers->ControllerOrder = {0};
        // Ownership passes to the controller here, so the setup through config and main has to be
        // finished before.
        controller.replaceProject(std::move(project), "", 1);
        // Added after the project is opened, so nothing reported during opening gets into the log.
        controller.addFileObserver(&files);
    }
    // files is declared after rig and therefore destroyed before it; without this the controller
    // would be left with a pointer to a dead observer.
    void TearDown() override { controller.removeFileObserver(&files); }

    // Encodes a 4 by 3 picture in memory, because addImage accepts only bytes that decode as an
    // image.
    static std::vector<unsigned char> pngBytes()
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }

    Rig rig;
    // A reference into rig, which must stay declared above it: members are initialized in the
    // order of their declaration.
    QZCController& controller = *rig.controller;
    FileRecorder files;
};

TEST_F(EditingTest, PagesGetFreeIdsUniqueTitlesAndKeepAHomePage)
{
    // Pages 0, 3 and 5 exist, so 1 is the lowest free id. The two copies below take 1 and then 2.
    EXPECT_EQ(controller.findFreePageId(0), 1);
    controller.copyPage(0, 3);
    controller.copyPage(0, 3);
    EXPECT_EQ(controller.getPageTitle(0, 1), "Page 3_1");
    EXPECT_EQ(controller.getPageTitle(0, 2), "Page 3_2") << "the copied title's next free variant";
    // Page 0 is the home page, so removing it forces a new choice. Page 3 wins although the copies
    // have the lower ids 1 and 2: page order decides, not the id.
    controller.removePage(0, 0);
    EXPECT_EQ(controller.getPanelHomePage(0), 3) << "the first remaining page in page order";
    EXPECT_EQ(files.log.count("pageRemoved 0 0"), 1u);
    EXPECT_TRUE(controller.isModified());
}

TEST_F(EditingTest, AFullControllerTakesNoPage)
{
    // The three pages of the fixture and 47 more make 50, the most a controller takes.
    for (int i = 0; i < 47; ++i)
        controller.addPage(0, "More");
    EXPECT_EQ(controller.getPageIds(0).size(), 50u);
    // Cleared so that the empty log below shows the refused page was not announced at all, not
    // even by documentWillChange.
    files.log.clear();
    controller.addPage(0, "One too many");
    EXPECT_EQ(controller.getPageIds(0).size(), 50u);
    EXPECT_TRUE(files.log.calls().empty());
}

TEST_F(EditingTest, ANewControllerGetsItsFirstPageAsHome)
{
    controller.addPanel("Touch", "ID_RESSTR_LISTS_CONTROLLERTYPE_QZTOUCH", "ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X4",
                        "10.1");
    EXPECT_EQ(files.log.count("panelAdded 1"), 1u);
    controller.addPage(1, "First");
    EXPECT_EQ(controller.getPanelHomePage(1), 0);
    EXPECT_EQ(controller.getPanelFallbackPage(1), 0) << "a touch-panel controller falls back to it too";
    const PageInfo* page = controller.getPageInfo(1, 0);
    ASSERT_TRUE(page);
    // The size follows the 3X4 aspect ratio given to addPanel: 768 to 1024 is 3 to 4.
    EXPECT_EQ(page->Global->Width, 768);
    EXPECT_EQ(page->Global->Height, 1024);
    EXPECT_EQ(page->Global->Grid->CellWidth, 5);
    EXPECT_EQ(controller.getPanelDisplaySize(1), "10.1");
}

TEST_F(EditingTest, ImportedControllersGetFreeIdsAndNumberedTitles)
{
    PanelsInfo given;
    // All three claim id 0, which is taken, and two repeat an existing title. They get ids 1, 2
    // and 3; the first "Main" becomes "Main_1", which pushes the second to "Main_2".
    for (const char* title : {"Main", "Main", "Other"}) {
        auto panel = std::make_unique<PanelInfo>();
        panel->Title = title;
        panel->ControllerId = 0;
        given.panels.emplace_back(std::move(panel));
    }
    controller.importPanels(given);
    EXPECT_EQ(controller.getPanelIds(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(controller.getPanelName(1), "Main_1");
    EXPECT_EQ(controller.getPanelName(2), "Main_2");
    EXPECT_EQ(controller.getPanelName(3), "Other");
    // The import takes the panels out of the list it is given, so a caller cannot use them from
    // there afterwards.
    EXPECT_TRUE(given.panels.empty());
    EXPECT_EQ(files.log.count("panelCopied 2"), 1u);
}

TEST_F(EditingTest, ImagesAreDecodedBeforeTheyAreStored)
{
    const std::vector<unsigned char> png = pngBytes();
    const std::vector<unsigned char> garbage{1, 2, 3, 4};
    // Undecodable bytes give -1, and the refusal neither stores an image nor marks the project as
    // modified.
    EXPECT_EQ(controller.addImage(garbage.data(), garbage.size()), -1);
    EXPECT_FALSE(controller.isModified());
    EXPECT_TRUE(controller.getImageIds().empty());
    EXPECT_EQ(controller.addImage(png.data(), png.size()), 0);
    EXPECT_TRUE(controller.isModified());
    EXPECT_EQ(controller.getTotalImageSize(), static_cast<std::int64_t>(png.size()));

    // Replacing the project also resets the modified flag set by the image above, so the last
    // check shows that the failed add did not set it again.
    auto project = loopbackProject({});
    project->Config->Images.reset();
    controller.replaceProject(std::move(project), "", 1);
    EXPECT_EQ(controller.addImage(png.data(), png.size()), -1) << "nowhere to store it";
    EXPECT_FALSE(controller.isModified());
}

TEST_F(EditingTest, RemovingAnImageDetachesItsReferences)
{
    const std::vector<unsigned char> png = pngBytes();
    // The same bytes added twice get two ids. The second is 1, the id the button on page 3 already
    // refers to.
    ASSERT_EQ(controller.addImage(png.data(), png.size()), 0);
    ASSERT_EQ(controller.addImage(png.data(), png.size()), 1);
    EXPECT_TRUE(controller.isImageInUse(1)) << "a button on page 3 shows it";
    controller.removeImage(1);
    EXPECT_FALSE(controller.isImageInUse(1));
    EXPECT_EQ(controller.getImageIds(), std::vector<int>{0});
    // One line for the whole test: the removal is reported once, and the two adds before it leave
    // no such line.
    EXPECT_EQ(files.log.count("imagesChanged"), 1u);
}

TEST_F(EditingTest, MergedSectionsTakeFreshImageIdsEachReferenceMovedOnce)
{
    const std::vector<unsigned char> png = pngBytes();
    ASSERT_EQ(controller.addImage(png.data(), png.size()), 0);
    ASSERT_EQ(controller.addImage(png.data(), png.size()), 1);
    EXPECT_FALSE(controller.importSections(nullptr, nullptr, nullptr));

    // The other project's images 1 and 2 become 2 and 3: the button that
    // showed 1 must show 2, the one that showed 2 must show 3.
    auto other = ProjectFixture::threeControllers();
    ProjectConfig& config = *other->Config;
    config.Images = makeOwned<ImagesInfo>();
    // These ids overlap with 0 and 1 of the open project, so both images need new numbers.
    for (const int id : {1, 2}) {
        auto image = std::make_unique<ImageInfo>();
        image->ImageId = id;
        image->setData(png.data(), png.size());
        config.Images->append(std::move(image));
    }
    // Points one button at image 2, so that both imported images have a reference to follow.
    PanelInfo& stage = *config.Controllers->findPanelInfo(3);
    stage.Pages->findPageInfo(10)->Widgets->widgets[0]->design<OnOffButtonWidgetInfo>()->On->Image->ImageId = 2;
    ASSERT_TRUE(controller.importSections(config.Controllers.get(), config.Devices.get(), config.Images.get()));
    EXPECT_EQ(controller.getImageIds(), (std::vector<int>{0, 1, 2, 3}));
    // Panel 3 of the other project arrives as panel 1, the first id free beside panel 0, while its
    // page keeps id 10.
    EXPECT_EQ(controller.getPanelName(1), "Stage");
    const PageInfo* imported = controller.getPageInfo(1, 10);
    ASSERT_TRUE(imported);
    // Renumbering one id after the other would carry this reference from 1 to 2 and on to 3;
    // finding 2 shows that it moved once.
    EXPECT_EQ(imported->Global->Background->Image->ImageId, 2);
    EXPECT_EQ(imported->Widgets->widgets[0]->design<OnOffButtonWidgetInfo>()->On->Image->ImageId, 3);
    EXPECT_TRUE(controller.isDeviceInProject(0xC0A8000Au)) << "the other project's devices come along";
}

TEST_F(EditingTest, RemovingADeviceUnbindsItsWidgets)
{
    controller.removeDevice(0x7F000002u);
    EXPECT_FALSE(controller.isDeviceInProject(0x7F000002u));
    // The buttons on all three pages were bound to this device, so one binding left behind would
    // still count as use.
    EXPECT_FALSE(controller.isDeviceInUse(0x7F000002u));
    EXPECT_EQ(files.log.count("deviceRemoved 2130706434 DZM-16"), 1u);
    // 300 does not fit into one part of an IPv4 address, so no device is added and 0 comes back.
    // With 30, or 0x1E, the id is the address 0x0A00001E.
    EXPECT_EQ(controller.addDevice("DZM-16", "10.0.0.300", 1), 0u);
    EXPECT_EQ(controller.addDevice("DZM-16", "10.0.0.30", 1), 0x0A00001Eu);
}

TEST_F(EditingTest, TouchPanelControllersNarrowTheWidgetTypes)
{
    controller.addPanel("Touch", "ID_RESSTR_LISTS_CONTROLLERTYPE_QZTOUCH", "", "");
    // The type queries take no panel and answer for the current one, so the test has to jump
    // first. The new panel has no page yet, and the jump still selects it.
    controller.jumpToPage(1, 0);
    EXPECT_EQ(controller.getEffectiveWidgetType("ID_RESSTR_WIDGETTYPE_METER"), "ID_RESSTR_WIDGETTYPE_METER");
    EXPECT_EQ(controller.getEffectiveWidgetType("ID_RESSTR_WIDGETTYPE_DIAL"), "ID_RESSTR_WIDGETTYPE_SLIDER");
    EXPECT_FALSE(controller.isPaletteItemAllowed("Dialer"));
    EXPECT_FALSE(controller.isWidgetTypeSupported("ID_RESSTR_WIDGETTYPE_LINE"));
    // Back on the ordinary panel the same queries give the full answers again, so the narrowing
    // belongs to the current panel and does not stick.
    controller.jumpToPage(0, 0);
    EXPECT_EQ(controller.getEffectiveWidgetType("ID_RESSTR_WIDGETTYPE_DIAL"), "ID_RESSTR_WIDGETTYPE_DIAL");
    EXPECT_TRUE(controller.isWidgetTypeSupported("ID_RESSTR_WIDGETTYPE_LINE"));
}

} // namespace
