// The demo's Player page against a simulated card player on its own
// loopback address, through the real controller: the play information
// shows the player's song, the transport row offers the player's buttons,
// and a tap on Play reaches the player, whose answer the panel then shows.

#include "Controller/ControllerFacade.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Link/FacadeControllerLink.h"
#include "View/Widgets/PainterTransportButtons.h"
#include "View/Widgets/PlayInfo.h"
#include "View/Widgets/SDTransportWidget.h"
#include "View/Widgets/Transport.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/TemporaryFolder.h"
#include "tests/Widgets/WidgetTestSupport.h"
#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoProject.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// The demo project with its matrix card player moved to `deviceId`.
std::unique_ptr<ProjectConfig> demoWithPlayerAt(std::uint32_t deviceId)
{
    const std::uint32_t demoId = DemoDevices::id(DemoDevices::QrvPlayer);
    auto config = DemoProject::build();
    for (const auto& device : config->Devices->devices)
        if (device->DevId == demoId)
            device->DevId = deviceId;
    std::replace(config->Devices->DeviceOrder.begin(), config->Devices->DeviceOrder.end(), demoId, deviceId);
    for (const auto& panel : config->Controllers->panels)
        for (const auto& page : panel->Pages->pages)
            for (const auto& widget : page->Widgets->widgets)
                for (std::size_t s = 0; widget->Parameter && s < WidgetParamInfo::SlotCount; ++s)
                    if (widget->Parameter->slot(s).DeviceId == demoId)
                        widget->Parameter->slot(s).DeviceId = deviceId;
    return config;
}

class PlayerPageOnDevsim : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string address = randomLoopbackAddress();
        deviceId = hostOrderAddress(address);
        devsim::SimulatorOptions options;
        options.address = address;
        options.productName = DemoDevices::model(DemoDevices::QrvPlayer);
        options.card = devsim::PlayerCard::sample(devsim::PlayerCard::Player::Qrv);
        simulator = std::make_unique<devsim::DeviceSimulator>(options);
        ASSERT_TRUE(simulator->start()) << simulator->lastError();

        const auto path = folder.path() / "demo.kqzc";
        int code = 0;
        ASSERT_TRUE(ProjectFile::writeControllerFile(path, *demoWithPlayerAt(deviceId), DemoProject::ControllerId,
                                                     DemoProject::FileFormatVersion, false, code))
            << code;
        network->setAdapters({ControllerTest::loopbackAdapter()});
        auto controller = std::make_unique<QZCController>(registry);
        controller->setNetworkAddress(std::make_unique<ControllerTest::FakeNetworkAddress>(network));
        controller->initialize(QZCController::kKioskApplication);
        facade = std::make_unique<ControllerFacade>(std::move(controller));
        facade->setDeviceSpec(ControllerTest::loadSpec());
        facade->setMode(1);
        ASSERT_TRUE(facade->openProjectFile(DemoProject::PowerUserCode, 2, path.string()));
        link = std::make_unique<FacadeControllerLink>(*facade);
        ControllerLink::install(link.get());

        view.setSceneRect(0, 0, 1024, 768);
        view.resize(1024, 768);
        view.show();
        const DictionaryType page = facade->getPageProperties(DemoProject::ControllerId, DemoProject::PlayerPageId);
        for (const DictionaryType& properties : anyCastDictionaryListOrEmpty(page.get(PAGE_WIDGETS))) {
            const std::string model = DemoDevices::model(DemoDevices::QrvPlayer);
            const std::string name = anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_NAME));
            if (name != model + " Play Info" && name != model + " Transport")
                continue;
            std::unique_ptr<IWidget> widget = createWidget(properties, true);
            ASSERT_TRUE(widget) << name;
            scene.addItem(widget->graphicsItem());
            if (auto* info = dynamic_cast<PlayInfo*>(widget.get()))
                playInfo = info;
            if (auto* row = dynamic_cast<Transport*>(widget.get()))
                transport = row;
            widgets.push_back(std::move(widget));
        }
        ASSERT_TRUE(playInfo && transport);
        // As the shell does once a page is built: its devices' values are read.
        facade->jumpToPage(DemoProject::ControllerId, DemoProject::PlayerPageId);
        facade->getDeviceState(deviceId);
    }

    void TearDown() override
    {
        widgets.clear();
        ControllerLink::install(nullptr);
        link.reset();
        if (facade)
            facade->setMode(1);
        facade.reset();
    }

    static bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            QTest::qWait(5);
        }
        return true;
    }

    std::size_t linesContaining(const std::string& part) const
    {
        const auto lines = simulator->receivedLines();
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

    std::uint32_t deviceId = 0;
    std::unique_ptr<devsim::DeviceSimulator> simulator;
    TemporaryFolder folder;
    TRLN_Communications::DataManager registry;
    std::shared_ptr<ControllerTest::FakeNetwork> network = std::make_shared<ControllerTest::FakeNetwork>();
    std::unique_ptr<ControllerFacade> facade;
    std::unique_ptr<FacadeControllerLink> link;
    QGraphicsScene scene;
    QGraphicsView view {&scene};
    std::vector<std::unique_ptr<IWidget>> widgets;
    PlayInfo* playInfo = nullptr;
    Transport* transport = nullptr;
};

TEST_F(PlayerPageOnDevsim, TheSongShowsAndATapOnPlayReachesThePlayer)
{
    ASSERT_TRUE(eventually([&] { return playInfo->isContentAvailable(); })) << "the player came online";
    ASSERT_TRUE(eventually([&] { return playInfo->information1() != QStringLiteral("Information1"); }))
        << "the player's song replaced the initial text";
    auto* face = dynamic_cast<SDTransportWidget*>(transport->currentTemplate());
    ASSERT_TRUE(face);
    ASSERT_TRUE(eventually([&] { return face->buttons() && !face->buttons()->buttons().empty(); }))
        << "the player's buttons";
    const auto& buttons = face->buttons()->buttons();
    const auto play = std::find_if(buttons.begin(), buttons.end(), [](const TransportButton& b) { return b.id == 0; });
    ASSERT_NE(play, buttons.end());
    const double cell = transport->boundingRect().width() / double(buttons.size());
    const QPointF centre = transport->graphicsItem()->mapToScene(
        QPointF(cell * double(play - buttons.begin()) + cell / 2, transport->boundingRect().height() / 2));

    const std::size_t before = linesContaining("AudioPlayerTransport");
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(centre));
    ASSERT_TRUE(eventually([&] { return linesContaining("AudioPlayerTransport") > before; }));
    EXPECT_EQ(linesContaining("operation=play"), 1u);
    EXPECT_TRUE(eventually([&] { return playInfo->playbackStatus() == 2; })) << "the panel shows it playing";
}

} // namespace
