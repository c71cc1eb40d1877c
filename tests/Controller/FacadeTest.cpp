#include "Controller/ControllerFacade.h"
#include "Model/PropertyKeys.h"
#include "tests/Controller/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ControllerTest;

// A facade around a kiosk controller with a fake network watcher.
struct FacadeRig
{
    FacadeRig()
        : network(std::make_shared<FakeNetwork>())
    {
        ensureQtApplication();
        network->setAdapters({loopbackAdapter()});
        auto controller = std::make_unique<QZCController>(registry);
        controller->setNetworkAddress(std::make_unique<FakeNetworkAddress>(network));
        controller->initialize(QZCController::kKioskApplication);
        facade = std::make_unique<ControllerFacade>(std::move(controller));
    }
    ~FacadeRig() { facade.reset(); }

    TRLN_Communications::DataManager registry;
    std::shared_ptr<FakeNetwork> network;
    std::unique_ptr<ControllerFacade> facade;
};

TEST(Facade, AnswersFixedDefaultsWithoutProject)
{
    FacadeRig rig;
    ControllerFacade& facade = *rig.facade;
    EXPECT_EQ(facade.getMonitoringServicePortNo(), 50081);
    EXPECT_EQ(facade.getScreenLockTime(), -1);
    EXPECT_EQ(facade.getScreenLockImageId(), -1);
    EXPECT_FALSE(facade.isScreenLockEnabled());
    EXPECT_EQ(facade.getPanelMonitoringServicePortNo(7), 50081);
    EXPECT_TRUE(facade.isPanelInheritSetupScreenLock(7));
    EXPECT_EQ(facade.getFallbackPageId(7), -1);
    EXPECT_TRUE(facade.getPageProperties(1, 1).valueCount(PAGE_WIDGETS) == 0);
    int red = 7;
    int green = 7;
    int blue = 7;
    int alpha = 7;
    facade.getScreenLockColor(red, green, blue, alpha);
    EXPECT_EQ(red + green + blue + alpha, 28) << "the outputs stay untouched";
    EXPECT_EQ(facade.getNotAvailableText(), "N/A");
}

} // namespace
