// What the page shows of a KXC receiver whose side answers have odd members,
// through the real controller: the demo's receiver page with the main
// zone's play information, its network list and its tuner favourites,
// against an HTTP peer on its own loopback address that answers from the
// protocol (KxcReceiverAnswers). A member that reads as absent shows
// nothing played and nothing on, a time or index below 0 shows as none,
// only the rows that are objects show, and a text that does not decode
// holds nothing back: the receiver comes online and the rest shows.

#include "Controller/Communications/Manager/DeviceFactory.h"
#include "Controller/ControllerFacade.h"
#include "Controller/IFileObserver.h"
#include "Controller/QZCController.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/EQZCWidgetType.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Link/FacadeControllerLink.h"
#include "View/Widgets/Button.h"
#include "View/Widgets/ButtonControlTrackList.h"
#include "View/Widgets/PlayInfo.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Support/KxcReceiverAnswers.h"
#include "tests/Support/LoopbackHttpPeer.h"
#include "tests/Support/TemporaryFolder.h"
#include "tests/Widgets/WidgetTestSupport.h"
#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoProject.h"
#include "tools/demofile/DemoWidgets.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Members = KxcReceiverAnswers::Members;

struct PageCase
{
    const char* name;
    // Each request path with the members its answer has in place of the
    // healthy ones.
    std::vector<std::pair<std::string, Members>> changes;
    const char* shown; // what the page shows, as shownOnThePage() says it
};

std::ostream& operator<<(std::ostream& out, const PageCase& test)
{
    return out << test.name;
}

const char* const kPlayInfo = "Main Play Info";
const char* const kList = "Main List";
const char* const kFavourites = "Main Favourites";

const PageCase pageCases[] = {
    {"PlayerStateNull",
     {{"netusb/getPlayInfo", {{"playback", "null"}, {"repeat", "null"}, {"shuffle", "3"}}}},
     "stop 0:42 | a,b*,c | FM 87.50 MHz,FM 90.10 MHz"},
    {"PlayTimeNegative", {{"netusb/getPlayInfo", {{"play_time", "-1"}}}},
     "play 0:00 | a,b*,c | FM 87.50 MHz,FM 90.10 MHz"},
    {"TrackLoneSurrogate", {{"netusb/getPlayInfo", {{"track", R"("\ud800x")"}}}},
     "play 0:42 | a,b*,c | FM 87.50 MHz,FM 90.10 MHz"},
    {"ListIndexesNegative", {{"netusb/getListInfo", {{"index", "-1"}, {"playing_index", "-5"}}}},
     "play 0:42 | a,b,c | FM 87.50 MHz,FM 90.10 MHz"},
    {"ListRowsThatAreNoObjects",
     {{"netusb/getListInfo",
       {{"max_line", "2"}, {"playing_index", "-1"},
        {"list_info", R"([1,{"text":"a","attribute":2},"x",{"text":"b","attribute":4}])"}}}},
     "play 0:42 | a,b | FM 87.50 MHz,FM 90.10 MHz"},
    {"TunerFavouriteWithoutNumber",
     {{"tuner/getPresetInfo", {{"preset_info", R"([{"band":"fm","number":87500},{"band":"fm"}])"}}}},
     "play 0:42 | a,b*,c | FM 87.50 MHz,unknown(off)"},
};

class ReceiverOnThePage : public ::testing::TestWithParam<PageCase>, public IFileObserver
{
protected:
    static std::unique_ptr<KxcReceiverAnswers> answers()
    {
        auto answers = std::make_unique<KxcReceiverAnswers>();
        // The model the demo's receiver is bound to.
        const std::string model = DemoDevices::model(DemoDevices::KxcReceiver);
        answers->change("system/getDeviceInfo", {{"model_name", "\"" + model + "\""}});
        for (const auto& [path, members] : GetParam().changes)
            answers->change(path, members);
        return answers;
    }

    void SetUp() override
    {
        // The receiver's HTTP port, which the device factory takes from the
        // environment.
        ::setenv(TRLN_Communications::DeviceFactory::kKxcPortVariable, std::to_string(receiver.port()).c_str(), 1);
        const auto path = folder.path() / "receiver.kqzc";
        const auto demo = DemoProject::build();
        const std::uint32_t demoId = DemoDevices::id(DemoDevices::KxcReceiver);
        for (const auto& page : demo->Controllers->panels.front()->Pages->pages) {
            if (page->PageId == DemoProject::ReceiverPageId)
                addMainZone(*page, demoId);
        }
        DemoProject::moveDevice(*demo, demoId, receiver.hostAddress());
        demo->Controllers->panels.front()->Pages->HomePage = DemoProject::ReceiverPageId;
        int code = 0;
        ASSERT_TRUE(ProjectFile::writeControllerFile(path, *demo, DemoProject::ControllerId,
                                                     DemoProject::FileFormatVersion, false, code))
            << code;
        network->setAdapters({ControllerTest::loopbackAdapter()});
        auto controller = std::make_unique<QZCController>(registry);
        controller->setNetworkAddress(std::make_unique<ControllerTest::FakeNetworkAddress>(network));
        controller->initialize(QZCController::kKioskApplication);
        facade = std::make_unique<ControllerFacade>(std::move(controller));
        facade->setDeviceSpec(ControllerTest::loadSpec());
        facade->setMode(1);
        link = std::make_unique<FacadeControllerLink>(*facade);
        FacadeControllerLink::install(link.get());

        view.setSceneRect(0, 0, 1024, 768);
        view.resize(1024, 768);
        view.show();
        facade->addFileObserver(this);
        ASSERT_TRUE(facade->openProjectFile(DemoProject::PowerUserCode, 2, path.string()));
        ASSERT_TRUE(playInfo && list && favourites) << "the receiver page was shown";
    }

    void TearDown() override
    {
        if (facade)
            facade->removeFileObserver(this);
        widgets.clear();
        FacadeControllerLink::install(nullptr);
        link.reset();
        if (facade)
            facade->setMode(1);
        facade.reset();
        ::unsetenv(TRLN_Communications::DeviceFactory::kKxcPortVariable);
    }

    // The main zone's play information, network list and tuner favourites,
    // bound to the receiver.
    static void addMainZone(PageInfo& page, std::uint32_t id)
    {
        auto info = DemoWidgets::make(WIDGETTYPE_PLAYINFO, kPlayInfo, {20, 400, 600, 80}, DemoWidgets::nextZOrder(page));
        DemoWidgets::bind(*info, {id, "Main.PlayInfo", 0, -1, "@KXCMainPlayInfo:"});
        page.Widgets->append(std::move(info));
        auto rows = DemoWidgets::make(WIDGETTYPE_TRACKLISTBUTTON, kList, {640, 400, 150, 70},
                                      DemoWidgets::nextZOrder(page));
        DemoWidgets::bind(*rows, {id, "Main.ListInfo", 0, -1, "@KXCMainListInfo:"});
        page.Widgets->append(std::move(rows));
        auto presets = DemoWidgets::make(WIDGETTYPE_TRACKLISTBUTTON, kFavourites, {820, 400, 150, 70},
                                         DemoWidgets::nextZOrder(page));
        DemoWidgets::bind(*presets, {id, "Main.TunerPreset", 0, -1, "@KXCMainTunerPreset:"});
        page.Widgets->append(std::move(presets));
    }

    // The page's widgets that show the main zone, when the controller shows
    // the page; then, as a page does once it is built, the receiver's state
    // is asked for.
    void pageChanged(int, int page) override
    {
        if (page != DemoProject::ReceiverPageId || !widgets.empty())
            return;
        const DictionaryType properties = facade->getPageProperties(DemoProject::ControllerId, page);
        for (const DictionaryType& widgetProperties : anyCastDictionaryListOrEmpty(properties.get(PAGE_WIDGETS))) {
            const std::string name = anyCastStringOrEmpty(widgetProperties.get(WIDGET_GENERAL_NAME));
            if (name != kPlayInfo && name != kList && name != kFavourites)
                continue;
            std::unique_ptr<IWidget> widget = createWidget(widgetProperties, true);
            ASSERT_TRUE(widget) << name;
            scene.addItem(widget->graphicsItem());
            if (name == kPlayInfo)
                playInfo = dynamic_cast<PlayInfo*>(widget.get());
            else if (auto* button = dynamic_cast<Button*>(widget.get()))
                (name == kList ? list : favourites) = dynamic_cast<ButtonControlTrackList*>(button->widgetControl());
            widgets.push_back(std::move(widget));
        }
        facade->getDeviceState(receiver.hostAddress());
    }

    // "stop", "pause" or "play" with " repeat" and " shuffle" where they are
    // on, and the time ("offline" while the panel has nothing); then the
    // list's rows, "*" after the one playing; then the favourites, "(off)"
    // after one that offers nothing.
    std::string shownOnThePage() const
    {
        static const char* const states[] = {"stop", "pause", "play"};
        std::string shown = "offline";
        if (playInfo->isContentAvailable()) {
            const int status = playInfo->playbackStatus();
            shown = status >= 0 && status <= 2 ? states[status] : std::to_string(status);
            shown += std::string(playInfo->isRepeatOn() ? " repeat" : "") + (playInfo->isShuffleOn() ? " shuffle" : "")
                     + " " + playInfo->timeText().toStdString();
        }
        const auto rowsOf = [](const ButtonControlTrackList& control) {
            std::string rows;
            for (int row = 0; row < control.itemCount(); ++row)
                rows += (row == 0 ? "" : ",") + control.itemName(row) + (control.isCurrentItem(row) ? "*" : "")
                        + (control.isItemDisabled(row) ? "(off)" : "");
            return rows;
        };
        return shown + " | " + rowsOf(*list) + " | " + rowsOf(*favourites);
    }

    TemporaryFolder folder{"receiver_page"};
    LoopbackHttpPeer receiver{answers()};
    TRLN_Communications::DataManager registry;
    std::shared_ptr<ControllerTest::FakeNetwork> network = std::make_shared<ControllerTest::FakeNetwork>();
    std::unique_ptr<ControllerFacade> facade;
    std::unique_ptr<FacadeControllerLink> link;
    QGraphicsScene scene;
    QGraphicsView view{&scene};
    std::vector<std::unique_ptr<IWidget>> widgets;
    PlayInfo* playInfo = nullptr;
    ButtonControlTrackList* list = nullptr;
    ButtonControlTrackList* favourites = nullptr;
};

TEST_P(ReceiverOnThePage, ShowsAnOddMemberAsAbsentAndTheRestAsAnswered)
{
    const std::string expected = GetParam().shown;
    const bool settled = WidgetTest::processUntil([&] { return shownOnThePage() == expected; },
                                                  std::chrono::seconds(10));
    EXPECT_TRUE(settled) << "the page shows \"" << shownOnThePage() << "\", not \"" << expected << "\"";
}

INSTANTIATE_TEST_SUITE_P(Kxc, ReceiverOnThePage, ::testing::ValuesIn(pageCases),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

} // namespace
