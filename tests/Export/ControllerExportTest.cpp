/*
 * Exports controller 7 of a three-controller project as a touch panel file and checks the XML
 * inside. A transfer into memory must fail until the export is installed; afterwards its
 * descrambled text is searched for the expected elements. The same panel is then exported to disk,
 * read back and compared with that text, so both routes have to agree. A text snapshot of the
 * configuration is compared after the transfer and again after the file export, which shows that
 * neither touches the project.
 */
#include "Export/Conversion/ControllerExportQueries.h"
#include "Export/Conversion/PanelExport.h"
#include "Export/Panel/TouchPanelFile.h"
#include "Model/Enumerations.h"
#include "PanelTestSupport.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace QZTExport;

namespace {

constexpr int kTouchController = 7;

// The fixture project with controller 7 made a portrait touch panel.
std::unique_ptr<ProjectRoot> touchProject()
{
    auto root = ProjectFixture::threeControllers();
    PanelInfo* panel = root->Config->Controllers->findPanelInfo(kTouchController);
    panel->Type = CONTROLLERTYPE_QZTOUCH;
    // The 3:4 ratio is why the test expects a height of 1024 and a width of 768.
    panel->Global->DisplayAspectRatio = ASPECTRATIO_3X4;
    return root;
}

std::string projectText(QZCController& controller)
{
    // Held until the tree is written, so that the text shows one state of the project.
    std::lock_guard<std::recursive_mutex> lock(controller.projectLock());
    BaseXML::Tree tree;
    controller.project()->Config->write(tree);
    return writeXmlText(tree);
}

} // namespace

TEST(ControllerExport, TheControllerExportsThroughTheInstalledExportWithoutChangingTheProject)
{
    ControllerTest::Rig rig;
    QZCController& controller = *rig.controller;
    std::vector<unsigned char> bytes;
    controller.replaceProject(touchProject(), "", 1);
    controller.setMode(ControllerMode::Edit);
    EXPECT_FALSE(controller.transferFile(kTouchController, bytes, 16)); // nothing installed yet

    installTouchPanelExport(controller);
    // Has to be taken before the first successful export, or a change made by it would go
    // unnoticed.
    const std::string before = projectText(controller);
    ASSERT_TRUE(controller.transferFile(kTouchController, bytes, 16));
    const std::string xml = PanelTest::descrambled(bytes);
    EXPECT_NE(xml.find(R"(<PanelConfig Version="16"><Global><Size Height="1024" Width="768"/>)"), std::string::npos);
    // Controller 7 keeps its own pass codes and inherits the project's lock.
    EXPECT_NE(xml.find("<AdminCode>7777</AdminCode>"), std::string::npos);
    EXPECT_NE(xml.find("<ScreenUnlockCode>9999</ScreenUnlockCode>"), std::string::npos);
    EXPECT_NE(xml.find(R"(<Image ImageId="2">)"), std::string::npos);
    EXPECT_NE(xml.find(R"(<Image ImageId="3">)"), std::string::npos); // the project's lock image
    // Image 1 must be absent: the file carries the images this panel needs, such as 2 and 3, not
    // the project's whole stock.
    EXPECT_EQ(xml.find(R"(<Image ImageId="1">)"), std::string::npos);
    EXPECT_NE(xml.find(R"(<Device DevId="3232235530">)"), std::string::npos);
    EXPECT_EQ(projectText(controller), before);
    EXPECT_FALSE(controller.isModified());

    TemporaryFolder folder("controller_export");
    const auto path = folder.path() / "lobby.kqztk";
    ASSERT_TRUE(controller.exportPanel(kTouchController, path.string(), 16));
    const std::string stored = TemporaryFolder::readFile(path);
    const auto read = TouchPanelFile::read(std::vector<unsigned char>(stored.begin(), stored.end()));
    ASSERT_TRUE(read);
    // Equal text means that storing to disk and reading back lose nothing compared with the
    // transfer in memory.
    EXPECT_EQ(TouchPanelFile::xmlText(*read), xml);
    EXPECT_EQ(projectText(controller), before);
    controller.setMode(ControllerMode::NoFile);
}
