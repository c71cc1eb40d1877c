// The border painter rendered offscreen, one row per border style.
#include "WidgetTestSupport.h"

#include "View/Widgets/IPainterBorderDelegate.h"
#include "View/Widgets/PainterBorder.h"

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

// Mid grey differs from the border colour and from the white and black bands, so each of them
// counts as drawn.
const QColor background(128, 128, 128);
const QColor borderColour(200, 30, 30, 255);

// A 100 x 60 rectangle at (20, 20) with a 6-pixel border.
struct BorderInputs : IPainterBorderDelegate
{
    QPainterPath borderPath(PainterBorder*, bool inset) override
    {
        QPainterPath path;
        // The inset outline is one pixel smaller on each side, (21, 21, 98, 58) for the default
        // rectangle. This is why pixel 20 belongs to the border and pixel 21 does not.
        path.addRect(inset ? rect.adjusted(1, 1, -1, -1) : rect);
        return path;
    }
    QColor borderColor(PainterBorder*) override { return borderColour; }
    int borderWidth(PainterBorder*) override { return 6; }
    std::string borderStyle(PainterBorder*) override { return style; }

    QRectF rect {20, 20, 100, 60};
    std::string style;
};

// The colour along the row y = 50 at x, from the left edge outward-in.
struct BorderCase
{
    const char* style;
    QColor outer;  // 5 px outside the edge
    QColor middle; // 3 px outside
    QColor inner;  // the edge's own pixel
    bool draws;
};

void PrintTo(const BorderCase& c, std::ostream* os)
{
    *os << c.style;
}

class BorderStyles : public ::testing::TestWithParam<BorderCase>
{
};

// Takes an existing painter and does not call update(), so a test can repaint the same painter
// after changing its inputs; the caller updates it first. The 140 x 100 image has room for the
// default border, which ends before x = 126 and y = 86.
QImage paintBorder(PainterBorder& painter)
{
    return render({140, 100}, [&](QPainter& p) { painter.paint(&p); }, background);
}

} // namespace

TEST_P(BorderStyles, DrawBandsFromTheFullWidthOutsideToOnePixelInside)
{
    const BorderCase& c = GetParam();
    BorderInputs inputs;
    inputs.style = c.style;
    PainterBorder painter(&inputs);
    painter.update();
    const QImage image = paintBorder(painter);
    // Rows that draw nothing leave their colours invalid, so the test must return before comparing
    // them.
    if (!c.draws) {
        EXPECT_EQ(drawnBounds(image, background), QRect());
        return;
    }
    // The border grows outward by its full width: 20 - 6 = 14 for the left and top, 100 + 12 = 112
    // wide and 60 + 12 = 72 high.
    EXPECT_EQ(drawnBounds(image, background), QRect(14, 14, 112, 72));
    // Row 50 is the rectangle's mid-height, far from the top and bottom borders, so these samples
    // cross the left border alone.
    EXPECT_TRUE(near(image.pixelColor(15, 50), c.outer)) << image.pixelColor(15, 50).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(17, 50), c.middle)) << image.pixelColor(17, 50).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(20, 50), c.inner)) << image.pixelColor(20, 50).name().toStdString();
    EXPECT_EQ(image.pixelColor(21, 50), background) << "nothing further inside";
    EXPECT_EQ(image.pixelColor(70, 50), background);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BorderStyles,
    ::testing::Values(BorderCase {"ID_RESSTR_LISTS_BORDERSTYLE_NONE", {}, {}, {}, false},
                      BorderCase {"ID_RESSTR_LISTS_BORDERSTYLE_THICK", borderColour, borderColour, borderColour, true},
                      BorderCase {"ID_RESSTR_LISTS_BORDERSTYLE_SOLID", borderColour, borderColour, borderColour, true},
                      BorderCase {"ID_RESSTR_LISTS_BORDERSTYLE_THINONWHITE", Qt::white, borderColour, Qt::white, true},
                      BorderCase {"ID_RESSTR_LISTS_BORDERSTYLE_THINONBLACK", Qt::black, borderColour, Qt::black, true},
                      BorderCase {"ID_RESSTR_LISTS_BORDERSTYLE_DOUBLE", {}, {}, {}, false}),
    [](const ::testing::TestParamInfo<BorderCase>& info) {
        // Drops the 28-character prefix, so the rows are named THICK, SOLID and so on; each style
        // in the table must start with it.
        return std::string(info.param.style).substr(std::string("ID_RESSTR_LISTS_BORDERSTYLE_").size());
    });

TEST(PainterBorder, SwitchingToNoneStopsDrawingAndKeepsTheOlderShape)
{
    BorderInputs inputs;
    inputs.style = "ID_RESSTR_LISTS_BORDERSTYLE_THICK";
    PainterBorder painter(&inputs);
    painter.update();
    inputs.style = "ID_RESSTR_LISTS_BORDERSTYLE_NONE";
    // The rectangle moves while the style is NONE, so the later switch to SOLID has to pick up the
    // new place.
    inputs.rect = QRectF(0, 0, 10, 10);
    painter.update();
    EXPECT_EQ(drawnBounds(paintBorder(painter), background), QRect());
    inputs.style = "ID_RESSTR_LISTS_BORDERSTYLE_SOLID";
    painter.update();
    // The border around (0, 0, 10, 10) would start at -6, but the image cuts it at 0; on the right
    // and bottom it reaches 10 + 6 = 16.
    EXPECT_EQ(drawnBounds(paintBorder(painter), background), QRect(0, 0, 16, 16));
}
