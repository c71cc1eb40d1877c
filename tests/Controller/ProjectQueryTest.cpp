/*
 * Checks the controller's project getters and setters without files: a project is built in memory
 * and handed over with replaceProject. The first test changes the network lists of the live
 * project and compares them with the adapters of a fake network. The second goes through setters
 * and reads the values back, including the answers without a project and for a panel that does not
 * exist.
 */
#include "tests/Controller/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ControllerTest;

TEST(ProjectQueries, NetworkSettingsAnswerByTheAddressList)
{
    Rig rig;
    QZCController& controller = *rig.controller;
    auto project = loopbackProject({});
    ProjectGlobal& global = *project->Config->Global;
    // The MAC list keeps one entry while the address list is empty. The number of settings follows
    // the addresses, so the count is 0 and the MAC is not given out.
    global.IPAddress.clear();
    global.MACAddress = {"00:00:00:00:00:00"};
    controller.replaceProject(std::move(project), "", 1);
    EXPECT_EQ(controller.getNetworkAddressCount(), 0);
    EXPECT_FALSE(controller.hasNetworkSetting());
    EXPECT_FALSE(controller.networkSettingsMatchAdapters());
    EXPECT_EQ(controller.getNetworkMACAddress(0), "") << "a MAC beyond the address list is no setting";

    // Written straight into the live project and not through a setter, so these changes do not
    // mark it as modified. The last check of the test relies on that.
    controller.getProjectGlobal()->IPAddress = {""};
    EXPECT_FALSE(controller.hasNetworkSetting()) << "one empty address";
    controller.getProjectGlobal()->IPAddress = {"127.0.0.1"};
    EXPECT_TRUE(controller.hasNetworkSetting());
    EXPECT_TRUE(controller.networkSettingsMatchAdapters());
    // The first address still has its adapter, so one setting without a match is enough to fail
    // the whole comparison.
    controller.getProjectGlobal()->IPAddress = {"127.0.0.1", "10.1.1.1"};
    EXPECT_FALSE(controller.networkSettingsMatchAdapters()) << "the second setting has no adapter";
    rig.network->listFails = true;
    EXPECT_TRUE(controller.networkSettingsMatchAdapters()) << "adapters that cannot be listed are not held against it";
    rig.network->listFails = false;

    const std::vector<Network::AdapterEntry> adapters{loopbackAdapter()};
    // The subnet mask has to match as well as the address; an empty mask does not stand for any
    // mask.
    EXPECT_TRUE(QZCController::hasAdapter(adapters, "127.0.0.1", "255.0.0.0"));
    EXPECT_FALSE(QZCController::hasAdapter(adapters, "127.0.0.1", ""));
    EXPECT_FALSE(QZCController::hasAdapter({}, "127.0.0.1", "255.0.0.0"));

    // Clearing the lists does not mark the project as modified, unlike the setters in the next
    // test.
    controller.clearNetworkLists();
    EXPECT_EQ(controller.getNetworkAddressCount(), 0);
    EXPECT_FALSE(controller.isModified());
}

TEST(ProjectQueries, SettersChangeTheProjectAndMarkIt)
{
    Rig rig;
    QZCController& controller = *rig.controller;
    // Without a project the setter must return quietly and must not leave a modified mark behind.
    controller.setScreenLockTime(60);
    EXPECT_FALSE(controller.isModified()) << "nothing to change without a project";
    auto project = loopbackProject({});
    ProjectFixture::addController(*project->Config, 4, "Main");
    controller.replaceProject(std::move(project), "", 1);

    // The image id also switches the image: 7 enables it, and -1 means no image and disables it.
    controller.setScreenLockImageId(7);
    EXPECT_EQ(controller.getScreenLockImageId(), 7);
    EXPECT_TRUE(controller.getScreenLockInfo()->Image->Enable);
    controller.setScreenLockImageId(-1);
    EXPECT_FALSE(controller.getScreenLockInfo()->Image->Enable);
    EXPECT_TRUE(controller.isModified());

    // The list values travel as resource ids and not as translated text, so what was set comes
    // back the same in any language.
    controller.setPanelAspectRatioText(4, "ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_16X9");
    EXPECT_EQ(controller.getPanelAspectRatioText(4), "ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_16X9");
    controller.setPanelMonitoringServiceDestinationText(
        4, "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_OTHERPC");
    EXPECT_EQ(controller.getPanelMonitoringServiceDestinationText(4),
              "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_OTHERPC");
    // The test never sets the type, so 0 is what the added controller starts with, and its text is
    // the one for the simple type.
    EXPECT_EQ(controller.getControllerType(4), 0);
    EXPECT_EQ(controller.getControllerTypeText(4), "ID_RESSTR_LISTS_CONTROLLERTYPE_SIMPLE");
    // There is no panel 99, so the setter has no effect. The fallback differs by getter: the width
    // answers -1, while the port answers the usable number 50081.
    controller.setPanelWidth(99, 10);
    EXPECT_EQ(controller.getPanelWidth(99), -1);
    EXPECT_EQ(controller.getPanelMonitoringServicePortNo(99), 50081);
}

} // namespace
