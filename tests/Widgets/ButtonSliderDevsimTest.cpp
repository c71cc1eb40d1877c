// The demo's first page against a simulated mixer on its own loopback
// address, through the real controller: pressing the on/off button sends
// the set line and the device's echo turns the button on; dragging the
// fader sends values at the drag's pace and the final position at the
// release.

#include "Controller/ControllerFacade.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Link/FacadeControllerLink.h"
#include "View/Widgets/Button.h"
#include "View/Widgets/Slider.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/TemporaryFolder.h"
#include "tests/Widgets/WidgetTestSupport.h"
#include "tools/demofile/DemoProject.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// The demo project with its mixer moved to `deviceId`.
std::unique_ptr<ProjectConfig> demoAt(std::uint32_t deviceId)
{
    auto config = DemoProject::build();
    config->Devices->devices.front()->DevId = deviceId;
    config->Devices->DeviceOrder.front() = deviceId;
    for (const auto& panel : config->Controllers->panels)
        for (const auto& page : panel->Pages->pages)
            for (const auto& widget : page->Widgets->widgets)
                for (std::size_t s = 0; widget->Parameter && s < WidgetParamInfo::SlotCount; ++s)
                    if (widget->Parameter->slot(s).DeviceId == DemoProject::DeviceId)
                        widget->Parameter->slot(s).DeviceId = deviceId;
    return config;
}

class DemoPageOnDevsim : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string address = randomLoopbackAddress();
        deviceId = hostOrderAddress(address);
        devsim::SimulatorOptions options;
        options.address = address;
        options.productName = DemoProject::DeviceModel;
        simulator = std::make_unique<devsim::DeviceSimulator>(options);
        ASSERT_TRUE(simulator->start()) << simulator->lastError();

        const auto path = folder.path() / "demo.kqzc";
        int code = 0;
        ASSERT_TRUE(ProjectFile::writeControllerFile(path, *demoAt(deviceId), DemoProject::ControllerId,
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
        const DictionaryType page = facade->getPageProperties(DemoProject::ControllerId, DemoProject::MixerPageId);
        for (const DictionaryType& properties : anyCastDictionaryListOrEmpty(page.get(PAGE_WIDGETS))) {
            std::unique_ptr<IWidget> widget = createWidget(properties, true);
            ASSERT_TRUE(widget) << anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_TYPE));
            scene.addItem(widget->graphicsItem());
            widgets.push_back(std::move(widget));
        }
        // As a page does once it is built: the device's state reaches the
        // widgets that registered after it connected.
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

    template <class Kind>
    Kind& widgetNamed(const std::string& name)
    {
        return WidgetTest::widgetNamed<Kind>(widgets, name);
    }

    // Processes events until the condition holds (device round trips).
    static bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s)
    {
        return WidgetTest::processUntil(done, timeout);
    }

    std::size_t linesStartingWith(const std::string& prefix) const
    {
        const auto lines = simulator->receivedLines();
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind(prefix, 0) == 0;
        }));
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
};

TEST_F(DemoPageOnDevsim, OnOffPressReachesTheDeviceAndItsEchoTurnsTheButtonOn)
{
    Button& button = widgetNamed<Button>("Ch 1 On");
    ASSERT_TRUE(eventually([&] { return button.statusIndicator()->deviceStatus() == StatusIndicator::Normal; }));
    ASSERT_TRUE(eventually([&] { return button.touchState() == "OffReleased"; })) << button.touchState();
    const QPoint centre = view.mapFromScene(button.mapToScene(QPointF(80, 40)));
    const std::string setOn = std::string("set ") + DemoProject::ChannelOnAddress + " 1";
    // One press: a press that does not reach the device is a fault.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(eventually([&] { return simulator->waitForExactLine(setOn, 1ms); }))
        << ::testing::PrintToString(simulator->receivedLines()) << " state " << button.touchState();
    EXPECT_TRUE(eventually([&] { return button.touchState() == "OnReleased"; })) << button.touchState();
}

TEST_F(DemoPageOnDevsim, FaderDragSendsAtItsPaceAndTheFinalPositionAtTheRelease)
{
    Slider& fader = widgetNamed<Slider>("Ch 1 Level");
    ASSERT_TRUE(eventually([&] { return fader.statusIndicator()->deviceStatus() == StatusIndicator::Normal; }));
    ASSERT_FALSE(fader.rangeValues().empty());
    const std::string setLevel = std::string("set ") + DemoProject::ChannelLevelAddress + " ";
    const std::size_t before = linesStartingWith(setLevel);
    const QRectF box = fader.mapRectToScene(QRectF(0, 0, 100, 560));
    const auto at = [&](double fromBottom) {
        return view.mapFromScene(QPointF(box.center().x(), box.bottom() - fromBottom));
    };
    const int knobAt = fader.knobPosition();
    const Slider::Clock::time_point instant = Slider::Clock::now();
    fader.setClock([instant] { return instant; });
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(knobAt));
    // A burst of moves up to the top within one instant: the first is sent,
    // the rest fall in its 50-ms window; the release sends where the pointer
    // rests.
    for (int step = 1; step <= 10; ++step)
        WidgetTest::dragTo(view.viewport(), at(knobAt + step * 60));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(knobAt + 600));
    EXPECT_TRUE(simulator->waitForExactLine(setLevel + "1000", 5s)) << "the top of the range, 10 dB";
    EXPECT_TRUE(eventually([&] { return fader.rangeValues()[std::size_t(fader.currentIndex())] == 1000; }))
        << "the device's answer moves the knob";
    // The refresh of a page change reads the value and its text again; the
    // text reply carries the raw value 0, which must not move the knob. The
    // recorder registers after the fader's binding under the same
    // behaviour, so it hears each value after the binding has passed it on.
    const std::string behavior = facade->getBehavior(DemoProject::DeviceModel, DemoProject::channelOneKey(DemoProject::ChannelLevelId));
    ControllerTest::ParamRecorder recorder;
    facade->registerParameter(deviceId, DemoProject::ChannelLevelAddress, behavior, &recorder);
    facade->controller().refreshAllDevices();
    ASSERT_TRUE(eventually([&] {
        const auto calls = recorder.log.calls();
        return std::any_of(calls.begin(), calls.end(), [](const std::string& call) { return call.rfind("raw 2 ", 0) == 0; });
    })) << ::testing::PrintToString(recorder.log.calls());
    QCoreApplication::processEvents();
    facade->unregisterParameter(deviceId, DemoProject::ChannelLevelAddress, behavior, &recorder);
    EXPECT_EQ(fader.rangeValues()[std::size_t(fader.currentIndex())], 1000) << "the text reply left the knob alone";
    EXPECT_EQ(linesStartingWith(setLevel) - before, 2u) << "one value per 50 ms, then the release";
}

} // namespace
