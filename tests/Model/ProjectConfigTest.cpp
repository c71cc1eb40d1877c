/*
 * Exercises the in-memory project model: parsing network settings from XML, clearing references to
 * an image, and writing a whole project. Records go through readRecord and writeRecord, while
 * whole documents pass through a BaseXML::Tree and its text. The larger tests start from the
 * ProjectFixture project and change it in place before checking.
 */
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/ProjectRoot.h"
#include "tests/Support/ProjectFixture.h"
#include "tests/Support/XmlRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

TEST(ProjectGlobalXml, NetworkEntriesKeepDocumentOrderAndEverySuffixTheWriterUses)
{
    // Position in the document decides the order, not the suffix, so IPAddress3 comes first.
    // Suffix 1 and the zero-padded 02 are skipped, because the first entry has no suffix and later
    // ones count 2, 3, up to two digits such as 12.
    const ProjectGlobal global = readRecord<ProjectGlobal>(
        "<Global><Network><IPAddress3>c</IPAddress3><IPAddress>a</IPAddress><IPAddress1>x</IPAddress1>"
        "<MACAddress>m</MACAddress><IPAddress02>y</IPAddress02><IPAddress12>l</IPAddress12></Network></Global>");
    EXPECT_EQ(global.IPAddress, (Texts{"c", "a", "l"}));
    EXPECT_EQ(global.MACAddress, Texts{"m"});
    EXPECT_EQ(global.getMACAddress(1), "") << "a missing MAC address reads as empty";
    EXPECT_EQ(global.getIPAddress(7), "");

    ProjectGlobal nine;
    for (int i = 1; i <= 9; ++i) {
        nine.IPAddress.push_back("127.0.0." + std::to_string(i));
        nine.MACAddress.push_back("00:00:00:00:00:0" + std::to_string(i));
    }
    const std::string text = writeRecord(nine, "Global");
    EXPECT_NE(text.find("<IPAddress9>127.0.0.9</IPAddress9>"), std::string::npos);
    const ProjectGlobal read = readRecord<ProjectGlobal>(text);
    EXPECT_EQ(read.IPAddress, nine.IPAddress) << "a ninth setting written is a ninth setting read";
    EXPECT_EQ(read.MACAddress, nine.MACAddress);
}

TEST(ProjectConfig, DetachingASettingsImageResetsEveryReferenceButTheMasterStyle)
{
    auto root = ProjectFixture::threeControllers();
    ProjectConfig& config = *root->Config;
    PageInfo& home = *config.Controllers->findPanelInfo(3)->Pages->findPageInfo(10);
    home.Global->Background->Image->ImageId = 7;
    PanelGlobal& lobby = *config.Controllers->findPanelInfo(7)->Global;
    lobby.ScreenLock->Image->ImageId = 7;
    auto* button = config.Controllers->findPanelInfo(7)->Pages->pages[0]->Widgets->getWidgetInfo(0)
                       ->design<OnOffButtonWidgetInfo>();
    button->On->Image->ImageId = 7;
    button->Off->Image->ImageId = 7;
    // Off now carries id 7 as a preset, a separate numbering from the project's own images, so the
    // detach must look at the type as well as the id.
    button->Off->Image->ImageType = IMAGETYPE_PRESET;
    auto styled = std::make_unique<WidgetInfo>(WIDGETTYPE_ONOFFBUTTON);
    styled->design<OnOffButtonWidgetInfo>()->On->Image->ImageId = 7;
    config.Global->MasterStyle->Widgets->append(std::move(styled));

    // Since -1 is also the value a detached reference gets, this call must leave real references
    // alone.
    config.detachImageIdFromAllSettingsImages(-1);
    EXPECT_EQ(home.Global->Background->Image->ImageId, 7) << "-1 names no image";

    config.detachImageIdFromAllSettingsImages(7);
    EXPECT_EQ(home.Global->Background->Image->ImageId, -1);
    EXPECT_EQ(lobby.ScreenLock->Image->ImageId, -1);
    EXPECT_EQ(button->On->Image->ImageId, -1);
    EXPECT_EQ(button->Off->Image->ImageId, 7) << "a preset image with the same id stays";
    EXPECT_EQ(config.Global->MasterStyle->Widgets->getWidgetInfo(0)->design<OnOffButtonWidgetInfo>()->On->Image->ImageId,
              7);
    // The project's own screen lock uses image 3, which shows that other ids survive the detach.
    EXPECT_EQ(config.Global->ScreenLock->Image->ImageId, 3);
}

TEST(ProjectConfig, WholeDocumentRoundTrip)
{
    const auto root = ProjectFixture::threeControllers();
    BaseXML::Tree tree;
    root->write(tree);
    const std::string text = writeXmlText(tree);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    ASSERT_EQ(text.rfind(xmlDeclaration + "<Root><Config FileFormatVersion=\"10\">", 0), 0u);

    ProjectRoot read;
    read.read(readXmlText(text).get_child("Root"));
    BaseXML::Tree again;
    read.write(again);
    // Comparing the second text with the first catches a written value that reading drops or
    // reorders, without naming fields.
    EXPECT_EQ(writeXmlText(again), text);
    EXPECT_EQ(read.Config->Controllers->getFirstControllerId(), 3);

    // The header form leaves out images and devices and reduces the controllers to their order
    // list.
    BaseXML::Tree header;
    root->Config->writeHeader(header);
    const std::string section = writeXmlText(header);
    EXPECT_EQ(section.find("<Images"), std::string::npos);
    EXPECT_EQ(section.find("<Devices"), std::string::npos);
    EXPECT_NE(section.find("<Controllers><ControllerOrder>3,1,7</ControllerOrder></Controllers>"), std::string::npos);
}

} // namespace
