// The demo's "Meters" page against a simulated mixer that streams its
// meters, through the real controller: the streamed levels move the
// meters, a change of the channel's on/off state switches its lamp, and a
// device that goes away shows offline.

#include "View/Widgets/Indicator.h"
#include "View/Widgets/Meter.h"
#include "tests/Widgets/DemoPageOnDevsim.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace std::chrono_literals;

class MetersPageOnDevsim : public DemoPageOnDevsim
{
protected:
    void SetUp() override
    {
        DemoPageOnDevsim::SetUp();
        // As the shell does when it shows the page: the device is asked for
        // the page's values, which names the meters it is to stream.
        if (facade)
            facade->jumpToPage(DemoProject::ControllerId, DemoProject::MetersPageId);
    }
    std::int32_t pageId() const override { return DemoProject::MetersPageId; }
    void adjustSimulator(devsim::SimulatorOptions& options) const override
    {
        options.meters = true;
        options.meterInterval = 20ms;
    }
};

TEST_F(MetersPageOnDevsim, StreamedLevelsMoveTheMeters)
{
    Meter& meter = widgetNamed<Meter>("Ch 1 Meter");
    Meter& stereo = widgetNamed<Meter>("Stereo R");
    ASSERT_TRUE(eventually([&] { return meter.statusIndicator()->deviceStatus() == StatusIndicator::Normal; }));
    ASSERT_EQ(meter.deviceValues().size(), 128u) << "the demo meter table";
    std::set<int> levels;
    std::set<int> stereoLevels;
    EXPECT_TRUE(eventually([&] {
        levels.insert(meter.level());
        stereoLevels.insert(stereo.level());
        return levels.size() >= 3 && stereoLevels.size() >= 3;
    })) << levels.size() << " levels on channel 1, " << stereoLevels.size() << " on the right stereo meter";
}

TEST_F(MetersPageOnDevsim, TheOnOffStateSwitchesItsLampAndALostDeviceShowsOffline)
{
    Indicator& lamp = widgetNamed<Indicator>("Ch 1 On");
    ASSERT_TRUE(eventually([&] { return lamp.statusIndicator()->deviceStatus() == StatusIndicator::Normal; }));
    const std::string state = std::string("NOTIFY set ") + DemoProject::ChannelOnAddress;
    simulator->notify(state + " 0");
    EXPECT_TRUE(eventually([&] { return lamp.currentZone() == 0; }));
    simulator->notify(state + " 1");
    EXPECT_TRUE(eventually([&] { return lamp.currentZone() == 1; })) << "the lamp lights";

    Meter& meter = widgetNamed<Meter>("Ch 1 Meter");
    simulator->stop();
    EXPECT_TRUE(eventually([&] {
        return meter.statusIndicator()->deviceStatus() == StatusIndicator::Offline &&
               lamp.statusIndicator()->deviceStatus() == StatusIndicator::Offline;
    })) << meter.statusIndicator()->deviceStatus();
}

} // namespace
