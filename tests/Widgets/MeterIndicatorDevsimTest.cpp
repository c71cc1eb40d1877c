// The demo's "Meters" page against a simulated mixer that streams its
// meters, through the real controller: the streamed levels move the
// meters, a change of the channel's on/off state switches its lamp, and a
// device that goes away shows offline.

#include "View/Widgets/Indicator.h"
#include "View/Widgets/Meter.h"
#include "View/Widgets/WidgetKeys.h"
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

// The page's three-zone meters against the demo specification, whose meter
// table has no input unit: fully lit, each is red above -6 dB, yellow from
// -18 dB up to -6 dB and green below.
TEST_F(MetersPageOnDevsim, TheThreeZoneMetersTurnYellowAndRedAtTheLevelsTheirThresholdsName)
{
    const auto hue = [](const QColor& c) {
        const bool r = c.red() > 160, g = c.green() > 160, b = c.blue() > 160;
        return r && g && !b ? "yellow" : r && !g && !b ? "red" : !r && g && !b ? "green" : "other";
    };
    int checked = 0;
    for (const auto& widget : widgets) {
        auto* meter = dynamic_cast<Meter*>(widget.get());
        if (!meter || meter->textValue(WIDGET_APPEARANCE_COLORSTYLE) != "ID_RESSTR_LISTS_COLORSTYLE_TRI")
            continue;
        const std::string name = meter->textValue(WIDGET_GENERAL_NAME);
        ASSERT_TRUE(eventually([&] { return meter->statusIndicator()->deviceStatus() == StatusIndicator::Normal; }))
            << name;
        const std::vector<std::string> texts = link->physicalValues(
            link->deviceModelText(deviceId), meter->textValue(WIDGET_CONTROL_PARAMETERID));
        const std::vector<int>& values = meter->deviceValues();
        ASSERT_EQ(texts.size(), values.size()) << name;
        ASSERT_TRUE(link->inputUnit(link->deviceModelText(deviceId), meter->textValue(WIDGET_CONTROL_PARAMETERID))
                        .empty())
            << "the meter table has no input unit";
        // Full scale, as the control hands a device value over.
        meter->propertyChanged(WidgetKey::Value, 0, values.back());
        const QRectF box = meter->boundingRect();
        const QImage image = WidgetTest::render(box.size().toSize(), [&](QPainter& painter) {
            painter.translate(-box.topLeft());
            meter->paint(&painter, nullptr, nullptr);
        });
        const QRectF bar = meter->barArea();
        const bool vertical = bar.height() > bar.width();
        struct Row
        {
            const char* level;
            const char* colour;
        };
        for (const Row& row : {Row {"-3.0", "red"}, Row {"-12.0", "yellow"}, Row {"-30.0", "green"}}) {
            const auto at = std::find(texts.begin(), texts.end(), row.level);
            ASSERT_NE(at, texts.end()) << row.level;
            // The entry's place on the bar, from the maximum end.
            const int offset = meter->levelOffsetOfValue(values[std::size_t(at - texts.begin())]);
            const bool maximumRight = meter->textValue(WIDGET_APPEARANCE_DIRECTION) ==
                                      "ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES";
            const QPointF point = vertical ? QPointF(bar.center().x(), bar.top() + offset)
                                  : maximumRight ? QPointF(bar.right() - offset, bar.center().y())
                                                 : QPointF(bar.left() + offset, bar.center().y());
            const QColor colour = image.pixelColor((point - box.topLeft()).toPoint());
            EXPECT_STREQ(hue(colour), row.colour) << name << " at " << row.level << " dB: "
                                                  << colour.name().toStdString();
        }
        ++checked;
    }
    EXPECT_GT(checked, 0) << "the page has three-zone meters";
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
