// The demo's "Meters" page against a simulated mixer that streams its
// meters, through the real controller: the streamed levels move the
// meters, a change of the channel's on/off state switches its lamp, and a
// device that goes away shows offline.

#include "View/Widgets/Indicator.h"
#include "View/Widgets/Meter.h"
#include "tests/Widgets/DemoPageOnDevsim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace std::chrono_literals;

// The "Meters" page is the first page shown: its meters are named to the
// device by the requests the connect makes.
class MetersPageOnDevsim : public DemoPageOnDevsim
{
protected:
    std::int32_t pageId() const override { return DemoProject::MetersPageId; }
    void adjustSimulator(devsim::SimulatorOptions& options) const override
    {
        options.meters = true;
        options.meterInterval = 20ms;
    }
};

// The connect's requests end with the current scene; the device is told to
// stream the page's meters before it, not at its next keep-alive.
TEST_F(MetersPageOnDevsim, TheFirstPageShownStartsItsMetersWithTheConnect)
{
    ASSERT_TRUE(simulator->waitForLine("sscurrent_ex scene", 10s));
    const auto lines = simulator->receivedLines();
    const auto scene = std::find(lines.begin(), lines.end(), "sscurrent_ex scene");
    for (const char* meter : {"mtrstart DZM:InCh/Level 50", "mtrstart DZM:StLR/Level 50"})
        EXPECT_NE(std::find(lines.begin(), scene, meter), scene) << meter;
}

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
