#pragma once

// A demo page built from the demo project against a simulated device on
// its own loopback address, through the real controller. The page is the
// first one the opened project shows, built when the controller tells the
// page change, as the shell builds it: before the device connects. A test
// fixture picks the page, the demo device the simulator stands in for, the
// widgets it builds, and may adjust the simulator, start a peer of its own
// in the simulator's place, and change the project.

#include "Controller/ControllerFacade.h"
#include "Controller/IFileObserver.h"
#include "Controller/QZCController.h"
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

class DemoPageOnDevsim : public ::testing::Test, public IFileObserver
{
protected:
    void SetUp() override
    {
        const std::string address = randomLoopbackAddress();
        deviceId = hostOrderAddress(address);
        startDevice(address);
        if (HasFatalFailure())
            return;

        const auto path = folder.path() / "demo.kqzc";
        int code = 0;
        const auto demo = DemoProject::build();
        adjustProject(*demo);
        DemoProject::moveDevice(*demo, demoDeviceId(), deviceId);
        demo->Controllers->panels.front()->Pages->HomePage = pageId();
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
        ASSERT_FALSE(widgets.empty()) << "the opened project showed page " << pageId();
    }

    // The page's widgets (those the fixture builds), when the controller
    // shows the page; then, as a page does once it is built, the device's
    // state is asked for.
    void pageChanged(int, int page) override
    {
        if (page != pageId() || !widgets.empty())
            return;
        const DictionaryType properties = facade->getPageProperties(DemoProject::ControllerId, page);
        for (const DictionaryType& widgetProperties : anyCastDictionaryListOrEmpty(properties.get(PAGE_WIDGETS))) {
            if (!builds(anyCastStringOrEmpty(widgetProperties.get(WIDGET_GENERAL_NAME))))
                continue;
            std::unique_ptr<IWidget> widget = createWidget(widgetProperties, true);
            ASSERT_TRUE(widget) << anyCastStringOrEmpty(widgetProperties.get(WIDGET_GENERAL_TYPE));
            scene.addItem(widget->graphicsItem());
            widgets.push_back(std::move(widget));
        }
        facade->getDeviceState(deviceId);
    }

    // The demo page the test builds, the demo device the simulator stands
    // in for, the widgets of the page it builds, and the simulator's options.
    virtual std::int32_t pageId() const { return DemoProject::MixerPageId; }
    virtual std::uint32_t demoDeviceId() const { return DemoProject::DeviceId; }
    virtual std::string deviceModel() const { return DemoProject::DeviceModel; }
    virtual bool builds(const std::string& /*widgetName*/) const { return true; }
    virtual void adjustSimulator(devsim::SimulatorOptions&) const {}
    // Starts what plays the demo device at the address: by default the
    // device simulator, with the options above.
    virtual void startDevice(const std::string& address)
    {
        devsim::SimulatorOptions options;
        options.address = address;
        options.productName = deviceModel();
        adjustSimulator(options);
        simulator = std::make_unique<devsim::DeviceSimulator>(options);
        ASSERT_TRUE(simulator->start()) << simulator->lastError();
    }
    // Changes the demo project before it is written, its devices still at
    // their demo ids.
    virtual void adjustProject(ProjectConfig&) {}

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
    }

    template <class Kind>
    Kind& widgetNamed(const std::string& name)
    {
        return WidgetTest::widgetNamed<Kind>(widgets, name);
    }

    // Processes events until the condition holds (device round trips).
    static bool eventually(const std::function<bool()>& done,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10))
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
};
