// The transport-buttons painter: geometry, hit tests, tinting and states.
#include "WidgetTestSupport.h"

#include "View/Widgets/IPainterTransportButtonsDelegate.h"
#include "View/Widgets/PainterTransportButtons.h"

#include <QTemporaryDir>

#include <fstream>

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

// The colour and rectangle the painter asks for. A test may change them later, but a new colour
// shows only after the painter's update().
struct RowInputs : IPainterTransportButtonsDelegate
{
    QColor transportButtonsColor(PainterTransportButtons*) override { return color; }
    QRectF transportButtonsRect() override { return rect; }

    // Differs from both the icon's black fill and the white background, so a matching pixel proves
    // the tint.
    QColor color {0, 160, 0};
    QRectF rect {0, 0, 500, 100};
};

class TransportButtons : public ::testing::Test
{
protected:
    TransportButtons()
    {
        // The black square fills the whole icon, so the drawn bounds equal the icon's bounds and
        // each inner pixel shows the plain tint. The temporary stream closes at the end of its
        // statement, before a painter reads the file.
        iconPath = folder.filePath(QStringLiteral("square.svg")).toStdString();
        std::ofstream(iconPath) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                   "<rect width='10' height='10' fill='black'/></svg>";
    }

    std::vector<TransportButton> fiveButtons() const
    {
        std::vector<TransportButton> buttons;
        // Ids start at 10 so that an id can't be mistaken for a position: the middle button is 12,
        // not 2.
        for (int id = 10; id < 15; ++id)
            buttons.emplace_back(id, 0, iconPath);
        return buttons;
    }

    QTemporaryDir folder;
    std::string iconPath;
    RowInputs inputs;
};

} // namespace

// Five buttons in 500 x 100: cells of 100, icons of 65, a touch band of
// half an icon's height across the middle, a 10-pixel margin at each side.
TEST_F(TransportButtons, HitsTheButtonWhoseTouchBandHoldsThePoint)
{
    PainterTransportButtons painter(&inputs, fiveButtons());
    painter.update();
    EXPECT_FLOAT_EQ(painter.iconSide(), 65);
    // The band is 32.5 high around y = 50, from 33.75 to 66.25, so 40 and 66 hit while 30 and 68
    // miss. Sideways, 15 hits just left of the first icon, but 205 lies in cell 2 and still
    // misses.
    const std::vector<std::pair<QPointF, int>> rows = {
        {{250, 40}, 12}, {{205, 50}, -1}, {{250, 30}, -1}, {{250, 66}, 12}, {{250, 68}, -1},
        {{15, 50}, 10},  {{-5, 50}, -1},  {{499, 50}, -1}, {{480, 50}, 14}, {{600, 50}, -1},
    };
    for (const auto& [point, id] : rows)
        EXPECT_EQ(painter.buttonAt(point), id) << point.x() << "," << point.y();
}

TEST_F(TransportButtons, DrawsTintedIconsCentredInTheirCellsDarkerWhenPressed)
{
    PainterTransportButtons painter(&inputs, fiveButtons());
    painter.update();
    // The state is set after update() and still shows in the next paint.
    ASSERT_TRUE(painter.setButtonState(12, 1));
    const QImage image = render({500, 100}, [&](QPainter& p) { painter.paint(&p); });
    // Each icon starts (100 - 65) / 2 = 17.5 into its cell, drawn at 17. The last one starts at
    // 417 and ends before 482, which is 17 + 465.
    EXPECT_EQ(drawnBounds(image), QRect(17, 17, 465, 65));
    // darker(130) divides the brightness by 1.3, so green 160 becomes about 123.
    const QColor pressed = inputs.color.darker(130);
    EXPECT_TRUE(near(image.pixelColor(250, 50), pressed, 1));
    EXPECT_TRUE(near(image.pixelColor(50, 50), inputs.color, 1));
    EXPECT_TRUE(near(image.pixelColor(217, 17), pressed, 1)) << "cell 2's icon starts at (217, 17)";
    EXPECT_EQ(image.pixelColor(216, 50), QColor(Qt::white));

    // Releasing the button needs no update() either, so the next image shows the old green at
    // normal brightness.
    painter.clearPressed();
    inputs.color = Qt::blue;
    const QImage stale = render({500, 100}, [&](QPainter& p) { painter.paint(&p); });
    EXPECT_TRUE(near(stale.pixelColor(250, 50), QColor(0, 160, 0), 1)) << "a new colour needs an update";
    EXPECT_FALSE(painter.setButtonState(99, 1));
}

TEST_F(TransportButtons, ARowWithoutButtonsOrWidthDrawsAndHitsNothing)
{
    PainterTransportButtons empty(&inputs, {});
    empty.update();
    EXPECT_EQ(empty.buttonAt({10, 50}), -1);
    EXPECT_EQ(drawnBounds(render({500, 100}, [&](QPainter& p) { empty.paint(&p); })), QRect());

    // With no width, a point on the rectangle's own left edge must not hit a button.
    inputs.rect = QRectF(0, 0, 0, 100);
    PainterTransportButtons narrow(&inputs, fiveButtons());
    narrow.update();
    EXPECT_EQ(narrow.buttonAt({0, 50}), -1);
    EXPECT_EQ(drawnBounds(render({500, 100}, [&](QPainter& p) { narrow.paint(&p); })), QRect());
}
