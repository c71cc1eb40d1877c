// What a page view paints of widgets that cover each other: only what
// shows. A widget wholly covered by opaque widgets above it is neither
// drawn into its layer nor copied; one partly covered draws and copies only
// what shows of it; a press on a widget costs what it costs with nothing
// beneath it.

#include "Model/PropertyKeys.h"
#include "View/Page/PageView.h"
#include "View/Widgets/Button.h"
#include "View/Widgets/ButtonState.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/StaticLayerCache.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Widgets/OwnBudget.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QCoreApplication>
#include <QGraphicsScene>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace WidgetTest;

namespace {

// An on/off button at `place` showing its ON face in `colour` inside a solid
// dark border 2 pixels wide, with rounded corners, without a caption or a
// status icon.
std::unique_ptr<IWidget> button(const QRect& place, const QColor& colour)
{
    DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties("ID_RESSTR_WIDGETTYPE_ONOFFBUTTON");
    p.set(WIDGET_APPEARANCE_POSITIONX, 0, place.x());
    p.set(WIDGET_APPEARANCE_POSITIONY, 0, place.y());
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, place.width());
    p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, place.height());
    p.set(WIDGET_APPEARANCE_ONCOLOR, 0,
          DefaultWidgetProperties::colorProperties(colour.red(), colour.green(), colour.blue(), colour.alpha()));
    p.set(WIDGET_APPEARANCE_BORDERSTYLE, 0, std::string("ID_RESSTR_LISTS_BORDERSTYLE_SOLID"));
    p.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, 2);
    p.set(WIDGET_APPEARANCE_CORNERRADIUS, 0, 10);
    p.set(WIDGET_LABEL_VISIBLE, 0, false);
    p.set(WIDGET_BUTTONSTATE, 0, std::string(ButtonTouchState::OnReleased));
    std::unique_ptr<IWidget> made = createWidget(p, false);
    if (auto* shown = dynamic_cast<Button*>(made.get()))
        shown->setStatusIndicatorHidden(true);
    return made;
}

// A page of buttons in a page view at its own size, with a budget of its
// own that keeps every layer.
class ButtonPage
{
public:
    explicit ButtonPage(const QSize& size)
        : scene(0, 0, size.width(), size.height())
        , view(&scene)
    {
        view.setFrameShape(QFrame::NoFrame);
        view.setBackgroundBrush(Qt::lightGray);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFixedSize(size);
    }
    ~ButtonPage()
    {
        for (auto& made : buttons)
            scene.removeItem(made->graphicsItem());
    }

    Button& add(const QRect& place, const QColor& colour)
    {
        buttons.push_back(button(place, colour));
        scene.addItem(buttons.back()->graphicsItem());
        return dynamic_cast<Button&>(*buttons.back());
    }
    // The whole view painted, as a frame of the screen.
    QImage frame() { return view.viewport()->grab().toImage(); }
    // The button pressed, and the rectangle its press repaints painted
    // through the viewport's own paint, as the view widens it; the pixels
    // the layers copied for it.
    std::uint64_t press(Button& pressed)
    {
        const std::uint64_t before = StaticLayerCache::pixelsCopied();
        pressed.propertyChanged(WIDGET_BUTTONSTATE, 0, std::string(ButtonTouchState::OnPressed));
        view.viewport()->repaint(view.mapFromScene(pressed.sceneBoundingRect()).boundingRect().adjusted(-2, -2, 2, 2));
        return StaticLayerCache::pixelsCopied() - before;
    }

    OwnBudget own{std::size_t(256) << 20};
    QGraphicsScene scene;
    PageView view;
    std::vector<std::unique_ptr<IWidget>> buttons;
};

} // namespace

// A press on the top of a stack of opaque buttons copies as many pixels as
// the same press with nothing beneath, and the buttons beneath are never
// drawn, not by the page's first frame either.
TEST(PageOcclusion, APressOnAStackCopiesWhatItCopiesWithNothingBeneath)
{
    const QRect place(20, 20, 300, 200);
    std::uint64_t alone = 0;
    for (const int beneath : {0, 1, 40}) {
        SCOPED_TRACE(std::to_string(beneath) + " beneath");
        ButtonPage page(QSize(400, 300));
        for (int index = 0; index < beneath; ++index)
            page.add(place, QColor(30 + index, 90, 160));
        Button& top = page.add(place, QColor(200, 60, 40));
        page.view.show();
        QCoreApplication::processEvents();
        page.frame();
        const std::uint64_t copied = page.press(top);
        if (beneath == 0)
            alone = copied;
        EXPECT_GT(copied, 0u);
        EXPECT_EQ(copied, alone) << "pixels copied for the press";
        for (int index = 0; index < beneath; ++index)
            EXPECT_TRUE(dynamic_cast<Button&>(*page.buttons[std::size_t(index)]).lookPixmap().isNull())
                << "button " << index << " beneath was drawn";
        EXPECT_FALSE(top.lookPixmap().isNull());
    }
}

namespace {

struct CoverCase
{
    const char* label;
    // The alpha of the button above.
    int alpha;
    // Whether the button beneath is drawn whole.
    bool whole;
};

const CoverCase coverCases[] = {
    {"an opaque button above hides its part", 255, false},
    {"a translucent one hides nothing", 128, true},
};

} // namespace

// A button partly under another draws and copies only what shows of it
// when the one above is opaque (its layer no wider than its part in sight,
// and each shows its own colour); under a translucent one, all of it.
TEST(PageOcclusion, APartlyCoveredButtonDrawsOnlyWhatShows)
{
    for (const CoverCase& c : coverCases) {
        SCOPED_TRACE(c.label);
        ButtonPage page(QSize(400, 200));
        Button& beneath = page.add(QRect(20, 20, 200, 150), QColor(200, 60, 40));
        page.add(QRect(140, 20, 200, 150), QColor(40, 90, 200, c.alpha));
        page.view.show();
        QCoreApplication::processEvents();
        const QImage shown = page.frame();
        const int drawn = beneath.lookPixmap().width();
        if (c.whole) {
            EXPECT_GE(drawn, 200);
        } else {
            // Its 120 pixels in sight with its frame, and beside them the
            // edge and the rounded corners of the one above: far from the 206
            // of all of it.
            EXPECT_LE(drawn, 120 + 3 + 4 + 12);
        }
        EXPECT_TRUE(near(shown.pixelColor(80, 95), QColor(200, 60, 40), 2))
            << qPrintable(shown.pixelColor(80, 95).name());
        if (!c.whole) {
            EXPECT_TRUE(near(shown.pixelColor(200, 95), QColor(40, 90, 200), 2))
                << qPrintable(shown.pixelColor(200, 95).name());
        }
    }
}
