/*
 * Checks the in-memory records of a project and their XML form: controllers, pages and the
 * settings hanging below them. A PanelsInfo or PagesInfo holds its records in one list and their
 * ids in a separate order list, and the first tests pin down how lookup, removal and replacement
 * treat the two. The XML tests then read small fragments into records, write records to text and
 * compare the results. Two small builders make records with little more than an id set, so the
 * remaining fields show the defaults.
 */
#include "Model/BadCast.h"
#include "Model/Enumerations.h"
#include "Model/PanelsInfo.h"
#include "tests/Support/XmlRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::int32_t>;

std::unique_ptr<PanelInfo> panel(std::int32_t id)
{
    auto record = std::make_unique<PanelInfo>();
    record->ControllerId = id;
    return record;
}

std::unique_ptr<PageInfo> page(std::int32_t id, const std::string& title = {})
{
    auto record = std::make_unique<PageInfo>();
    record->PageId = id;
    record->Title = title;
    return record;
}

// Collects the ids from the held records in storage order and ignores PageOrder, so a test can
// tell the two lists apart.
Ids pageIds(const PagesInfo& pages)
{
    Ids ids;
    for (const auto& held : pages.pages)
        ids.push_back(held->PageId);
    return ids;
}

TEST(ProjectStructure, NewRecordsCarryTheirDefaults)
{
    const PanelInfo controller;
    EXPECT_EQ(controller.ControllerId, -1);
    EXPECT_EQ(controller.Type, 0);
    const PanelGlobal& global = *controller.Global;
    EXPECT_EQ(global.Width, 1024);
    EXPECT_EQ(global.Height, 768);
    EXPECT_EQ(global.DisplaySize, "12.3");
    EXPECT_TRUE(global.InheritSetupScreenlock);
    EXPECT_EQ(global.ScreenLock->ScreenLockTime, 30);
    EXPECT_FALSE(global.ScreenLock->Enable);
    EXPECT_EQ(global.ScreenLock->Color->Red, 40);
    EXPECT_EQ(global.QZMonitoringServicePortNo, 50081);
    EXPECT_EQ(global.AutoCloseTime, 1);
    EXPECT_TRUE(global.OfflineIndicator);
    EXPECT_TRUE(global.NoAssignIndicator);
    EXPECT_EQ(controller.Pages->HomePage, -1);
    EXPECT_EQ(controller.Pages->FallbackPage, -1);

    const PageInfo newPage;
    EXPECT_EQ(newPage.PageId, -1);
    EXPECT_FALSE(newPage.PowerUserCodeEnable);
    EXPECT_EQ(newPage.Global->Background->Color->Green, 180);
    EXPECT_TRUE(newPage.Global->Grid->Snap);
    EXPECT_EQ(newPage.Global->Grid->CellWidth, 20);
    EXPECT_EQ(newPage.Global->Grid->Color->Alpha, 255);
}

TEST(ProjectStructure, FindAndFirstControllerFollowTheRecordList)
{
    PanelsInfo controllers;
    EXPECT_EQ(controllers.getFirstControllerId(), -1) << "no controller";
    controllers.panels.emplace_back(panel(5));
    controllers.panels.emplace_back(panel(3));
    // The order list disagrees with the storage order: the records are 5, 3 while the order says
    // 3, 5. The answer 5 below shows that the first stored record counts, not the first order
    // entry.
    controllers.ControllerOrder = {3, 5};
    EXPECT_EQ(controllers.getFirstControllerId(), 5);
    EXPECT_EQ(controllers.findPanelInfo(3), controllers.panels[1].get());
    EXPECT_EQ(controllers.findPanelInfo(4), nullptr);
}

TEST(ProjectStructure, RemovalTakesTheFirstRecordAndTheFirstOrderEntry)
{
    PanelsInfo controllers;
    // Id 4 occurs twice. One removal takes a single match from each list, so the records 4, 7, 4
    // become 7, 4 and the order entries shrink the same way.
    for (std::int32_t id : {4, 7, 4})
        controllers.panels.emplace_back(panel(id));
    controllers.ControllerOrder = {4, 7, 4};
    controllers.removePanelInfo(4);
    ASSERT_EQ(controllers.panels.size(), 2u);
    EXPECT_EQ(controllers.panels[0]->ControllerId, 7);
    EXPECT_EQ(controllers.panels[1]->ControllerId, 4);
    EXPECT_EQ(controllers.ControllerOrder, (Ids{7, 4}));

    PagesInfo pages;
    // The two lists are searched independently: 9 stands in the order but has no record, and the
    // reverse case follows with page 2.
    pages.PageOrder = {1, 9};
    pages.removePageInfo(9);
    EXPECT_EQ(pages.PageOrder, Ids{1}) << "an order entry without a record still goes";

    pages.pages.emplace_back(page(2));
    pages.PageOrder.clear();
    pages.removePageInfo(2);
    EXPECT_TRUE(pages.pages.empty()) << "a record without an order entry still goes";
}

TEST(ProjectStructure, ReplacingAPageKeepsItsSlotOrHandsThePageBack)
{
    PagesInfo pages;
    pages.pages.emplace_back(page(1, "one"));
    pages.pages.emplace_back(page(2, "first two"));
    pages.pages.emplace_back(page(2, "second two"));
    pages.PageOrder = {2, 1};

    // The page passed in takes the id given as the second argument even when no slot matches: it
    // goes in with -1 and comes back with 8. The caller owns it again, and the stored pages stay
    // as they were.
    auto unused = pages.replacePageInfo(page(-1, "new"), 8);
    ASSERT_TRUE(unused) << "no page 8: the caller keeps the page";
    EXPECT_EQ(unused->PageId, 8);
    EXPECT_EQ(pageIds(pages), (Ids{1, 2, 2}));

    // Null means the page was taken over. Of the two records with id 2 only the first, at index 1,
    // is swapped, and the order list is not touched.
    EXPECT_EQ(pages.replacePageInfo(page(-1, "replacement"), 2), nullptr);
    EXPECT_EQ(pages.pages[1]->Title, "replacement");
    EXPECT_EQ(pages.pages[2]->Title, "second two");
    EXPECT_EQ(pages.PageOrder, (Ids{2, 1}));
}

TEST(ProjectStructure, ClonesNormaliseEnumerationsAndRecreateMissingChildren)
{
    PanelGlobal global;
    // Cloning does not copy an enumeration number blindly: 9 falls back to 0, while 4 below is
    // kept.
    global.DisplayAspectRatio = 9;
    EXPECT_EQ(global.clone()->DisplayAspectRatio, 0);
    global.DisplayAspectRatio = 4;
    global.AdminCode = "1234";
    auto copy = global.clone();
    EXPECT_EQ(copy->DisplayAspectRatio, 4);
    EXPECT_EQ(copy->AdminCode, "1234");
    // A change to the copy must not reach the source, so a clone needs its own ScreenLock object
    // rather than a shared one.
    copy->ScreenLock->ScreenLockTime = 99;
    EXPECT_EQ(global.ScreenLock->ScreenLockTime, 30);

    PageInfo withoutGlobal;
    // A null Global is accepted by clone: the copy gets a new one with defaults, so code that uses
    // the copy can dereference it.
    withoutGlobal.Global.reset();
    const auto pageCopy = withoutGlobal.clone();
    ASSERT_TRUE(pageCopy->Global);
    EXPECT_EQ(pageCopy->Global->Background->Color->Red, 180) << "the page's own default background";

    PagesInfo pages;
    pages.pages.emplace_back(page(3, "three"));
    auto pagesCopy = pages.clone();
    pagesCopy->pages[0]->Title = "changed";
    EXPECT_EQ(pages.pages[0]->Title, "three");
}

TEST(ProjectStructureXml, OrderListsAndRepeatedElements)
{
    const PanelsInfo controllers = readRecord<PanelsInfo>("<Controllers><ControllerOrder>3,1,2</ControllerOrder></Controllers>");
    EXPECT_EQ(controllers.ControllerOrder, (Ids{3, 1, 2}));
    EXPECT_TRUE(controllers.panels.empty());

    // Repeated PageOrder elements add up instead of replacing each other: 1,2 followed by 3 gives
    // 1, 2, 3. An absent FallbackPage element leaves the default -1.
    const PagesInfo pages = readRecord<PagesInfo>(
        "<Pages><PageOrder>1,2</PageOrder><PageOrder>3</PageOrder><HomePage PageId=\"2\"/></Pages>");
    EXPECT_EQ(pages.PageOrder, (Ids{1, 2, 3}));
    EXPECT_EQ(pages.HomePage, 2);
    EXPECT_EQ(pages.FallbackPage, -1);

    // The two elements are not merged. The second names only a width, so the height is the default
    // 768, and the comment and the width of 1 from the first are gone.
    const PageInfo twoGlobals = readRecord<PageInfo>(
        "<Page><Global><Comment>first</Comment><Size Width=\"1\"/></Global><Global><Size Width=\"800\"/></Global></Page>");
    EXPECT_EQ(twoGlobals.Global->Comment, "") << "the second Global replaces the first";
    EXPECT_EQ(twoGlobals.Global->Width, 800);
    EXPECT_EQ(twoGlobals.Global->Height, 768);
}

TEST(ProjectStructureXml, ControllerSettingsValueRules)
{
    // Two spellings give 1, the English text and its resource id, and the comparison is
    // case-sensitive. The unmatched texts here give 0 without an exception, the same value as the
    // project pass code.
    const struct
    {
        const char* text;
        int value;
    } passCodes[] = {
        {"Use Controller Pass Code", 1},
        {"use controller pass code", 0},
        {"Use Project Pass Code", 0},
        {"ID_RESSTR_LISTS_PASSCODESETTINGTYPE_CONTROLLER", 1},
        {"something else", 0},
    };
    for (const auto& c : passCodes) {
        const PanelGlobal global =
            readRecord<PanelGlobal>(std::string("<Global InheritSetupPassword=\"") + c.text + "\"/>");
        EXPECT_EQ(global.InheritSetupPassword, c.value) << c.text;
    }
    PanelGlobal own;
    own.InheritSetupPassword = 1;
    // The field holds only the number, so writing has to settle on one spelling: the resource id.
    EXPECT_NE(writeRecord(own, "Global").find("InheritSetupPassword=\"ID_RESSTR_LISTS_PASSCODESETTINGTYPE_CONTROLLER\""),
              std::string::npos);

    // A capital T is not taken as true, and it raises no exception, unlike the empty integer on
    // the next line.
    EXPECT_FALSE(readRecord<PanelGlobal>("<Global FullScreenStyle=\"True\"/>").FullScreenStyle);
    EXPECT_THROW(readRecord<PanelGlobal>("<Global AutoCloseTime=\"\"/>"), BadCast);
    // The field is unsigned with 32 bits, so -1 wraps round to 4294967295. The next value,
    // 3232235530, lies above the signed limit of 2147483647 and must come through unchanged.
    EXPECT_EQ(readRecord<PanelGlobal>("<Global MonitorDevId=\"-1\"/>").MonitorDevId,
              std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(readRecord<PanelGlobal>("<Global MonitorDevId=\"3232235530\"/>").MonitorDevId, 3232235530u);

    // Reading a Color element does not start from the page's own background of 180: green is
    // absent here and becomes 0.
    const PageGlobal background = readRecord<PageGlobal>("<Global><Background><Color Red=\"10\"/></Background></Global>");
    EXPECT_EQ(background.Background->Color->Red, 10);
    EXPECT_EQ(background.Background->Color->Green, 0) << "a read colour starts from the colour defaults";
}

TEST(ProjectStructureXml, SectionWriters)
{
    PanelsInfo controllers;
    auto controller = panel(4);
    controller->Title = "Main";
    controller->Pages->PageOrder = {1};
    controller->Pages->pages.emplace_back(page(1, "Home"));
    controllers.panels.emplace_back(std::move(controller));

    BaseXML::Tree nothing;
    controllers.writePanel(nothing, 9);
    EXPECT_TRUE(nothing.empty());
    EXPECT_EQ(writeXmlText(nothing), xmlDeclaration) << "an absent controller gives the declaration alone";

    BaseXML::Tree section;
    controllers.writePanel(section, 4);
    const std::string text = writeXmlText(section);
    // The space after Page matters: without it the search would also hit the Pages and PageOrder
    // elements, which this section does contain.
    EXPECT_EQ(text.find("<Page "), std::string::npos) << "pages are stored in their own sections";
    EXPECT_NE(text.find("<Pages><PageOrder>1</PageOrder><HomePage PageId=\"-1\"/><FallbackPage PageId=\"-1\"/></Pages>"),
              std::string::npos);

    BaseXML::Tree pageSection;
    controllers.panels[0]->Pages->writePage(pageSection, 1);
    // The whole text is compared, so element order, attribute order and the lack of white space
    // between elements are fixed here. Changing a page default, such as the width of 1024, changes
    // this string too.
    EXPECT_EQ(writeXmlText(pageSection),
              xmlDeclaration
                  + R"(<Page PageId="1" PowerUserCodeEnable="false"><Title>Home</Title><Global><Size Height="768" Width="1024"/>)"
                    R"(<DisplayAspectRatio>ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X2</DisplayAspectRatio><DisplaySize>12.3</DisplaySize>)"
                    R"(<Background><Color Red="180" Green="180" Blue="180" Alpha="255"/><Image Enable="false" ImageId="-1">)"
                    R"(<ImageType>ID_RESSTR_LISTS_IMAGETYPE_SETTINGS</ImageType><ExpansionMode>ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT</ExpansionMode>)"
                    R"(</Image></Background><Grid Snap="true" CellWidth="20"><Color Red="0" Green="0" Blue="0" Alpha="255"/></Grid>)"
                    R"(<Comment/></Global><Widgets/></Page>)");
}

TEST(ProjectStructureXml, ControllerRoundTrip)
{
    PanelInfo controller;
    controller.ControllerId = 12;
    // Angle brackets and the ampersand are markup in XML, so they must be escaped on writing and
    // restored on reading.
    controller.Title = "Stage <left> & right";
    controller.Type = CONTROLLERTYPE_TILE;
    PanelGlobal& global = *controller.Global;
    global.FullScreenStyle = true;
    global.InheritSetupPassword = 1;
    global.AdminCode = "2468";
    global.QZMonitoringServiceIPAddress = "127.0.0.2";
    global.MonitorDevId = 0xC0A8000Au;
    global.ScreenLock->Enable = true;
    global.Comment = " spaced ";
    controller.Pages->PageOrder = {2, 1};
    controller.Pages->HomePage = 2;
    // The records are stored as 1, 2 while the order says 2, 1, and the round trip must not sort
    // either list to match the other. Unlike writePanel, this path writes the pages inside the
    // controller, as the ids read back at the end show.
    controller.Pages->pages.emplace_back(page(1, "one"));
    controller.Pages->pages.emplace_back(page(2, "two"));

    const std::string text = writeRecord(controller, "Controller");
    EXPECT_EQ(rewriteRecord<PanelInfo>(text, "Controller"), text);
    const PanelInfo read = readRecord<PanelInfo>(text);
    EXPECT_EQ(read.Title, controller.Title);
    EXPECT_EQ(read.Global->Comment, " spaced ");
    EXPECT_EQ(read.Global->MonitorDevId, 0xC0A8000Au);
    EXPECT_EQ(pageIds(*read.Pages), (Ids{1, 2}));
}

} // namespace
