// The demo's Player page against a simulated card player on its own
// loopback address, through the real controller: the play information
// shows the player's song, the transport row offers the player's buttons,
// and a tap on Play reaches the player, whose answer the panel then shows.

#include "View/Widgets/PainterTransportButtons.h"
#include "View/Widgets/PlayInfo.h"
#include "View/Widgets/SDTransportWidget.h"
#include "View/Widgets/Transport.h"
#include "tests/Widgets/DemoPageOnDevsim.h"
#include "tools/demofile/DemoDevices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// The Player page with the simulator standing in for its matrix card
// player; only that player's play information and transport row are built.
class PlayerPageOnDevsim : public DemoPageOnDevsim
{
protected:
    void SetUp() override
    {
        DemoPageOnDevsim::SetUp();
        for (const auto& widget : widgets) {
            if (auto* info = dynamic_cast<PlayInfo*>(widget.get()))
                playInfo = info;
            if (auto* row = dynamic_cast<Transport*>(widget.get()))
                transport = row;
        }
        ASSERT_TRUE(playInfo && transport);
    }

    std::int32_t pageId() const override { return DemoProject::PlayerPageId; }
    std::uint32_t demoDeviceId() const override { return DemoDevices::id(DemoDevices::QrvPlayer); }
    std::string deviceModel() const override { return DemoDevices::model(DemoDevices::QrvPlayer); }
    bool builds(const std::string& name) const override
    {
        return name == deviceModel() + " Play Info" || name == deviceModel() + " Transport";
    }
    void adjustSimulator(devsim::SimulatorOptions& options) const override
    {
        options.card = devsim::PlayerCard::sample(devsim::PlayerCard::Player::Qrv);
    }

    PlayInfo* playInfo = nullptr;
    Transport* transport = nullptr;
};

TEST_F(PlayerPageOnDevsim, TheSongShowsAndATapOnPlayReachesThePlayer)
{
    ASSERT_TRUE(eventually([&] { return playInfo->isContentAvailable(); })) << "the player came online";
    ASSERT_TRUE(eventually([&] { return playInfo->information1() != QStringLiteral("Information1"); }))
        << "the player's song replaced the initial text";
    // The transport takes its online face on an event of its own, which may
    // come after the play information's.
    SDTransportWidget* face = nullptr;
    ASSERT_TRUE(eventually([&] {
        face = dynamic_cast<SDTransportWidget*>(transport->currentTemplate());
        return face && face->buttons() && !face->buttons()->buttons().empty();
    })) << "the player's buttons";
    const auto& buttons = face->buttons()->buttons();
    const auto play = std::find_if(buttons.begin(), buttons.end(), [](const TransportButton& b) { return b.id == 0; });
    ASSERT_NE(play, buttons.end());
    // The panel's own rectangle (its bounding rectangle also holds its
    // caption and status icon).
    const QRectF panel = transport->shape().boundingRect();
    const double cell = panel.width() / double(buttons.size());
    const QPointF centre = transport->graphicsItem()->mapToScene(
        QPointF(cell * double(play - buttons.begin()) + cell / 2, panel.height() / 2));

    const std::size_t before = linesContaining("AudioPlayerTransport");
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(centre));
    ASSERT_TRUE(eventually([&] { return linesContaining("AudioPlayerTransport") > before; }));
    EXPECT_EQ(linesContaining("operation=play"), 1u);
    EXPECT_TRUE(eventually([&] { return playInfo->playbackStatus() == 2; })) << "the panel shows it playing";
}

} // namespace
