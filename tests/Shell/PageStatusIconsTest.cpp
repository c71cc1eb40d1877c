// The status icons of a page's widgets on the kiosk's page: an icon stays in
// sight over a neighbouring widget, whether that neighbour is stacked above
// the icon's widget by the page's order or raised while the operator
// touches it; a widget hidden by its visible property leaves no icon.
#include "ShellTestSupport.h"

#include "Model/PropertyKeys.h"
#include "View/Page/ControllerArea.h"
#include "View/Page/Page.h"
#include "View/Page/UserInputEventsFilter.h"
#include "View/Shell/CentralWidget.h"
#include "View/Shell/ControlArea.h"
#include "View/Shell/MainWindow.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetBase.h"

#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

using namespace ShellTest;

namespace {

// A device id the project does not hold: its widgets stay offline whatever
// runs on the loopback network.
constexpr int kAbsentDevice = 0x7F00FFFE;

struct StackingCase
{
    const char* name;
    // The neighbour comes after the icon's widget in the page's order.
    bool neighbourStackedAbove;
    // The operator touches the neighbour, which raises it.
    bool neighbourTouched;
};

void PrintTo(const StackingCase& row, std::ostream* out)
{
    *out << row.name;
}

// The kiosk's main window on the demo, whose page the tests build anew.
class PageRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.written);
        answerAuthentication(2, QString::fromLatin1(DemoProject::PowerUserCode));
        window = std::make_unique<MainWindow>(QStringList{QStringLiteral("kiosk"), rig.demoPath});
        window->resize(1280, 840);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override { window.reset(); }

    ControllerArea& area() const { return *window->centralArea()->controlArea()->controllerArea(); }

    // A button of the demo's switcher page, named `name`, bound to a device
    // the project does not hold, at `place` and stacked at `zOrder`.
    DictionaryType button(const std::string& name, const QRect& place, int zOrder) const
    {
        const DictionaryType page = switcherPage();
        for (const DictionaryType& widget : anyCastDictionaryListOrEmpty(page.get(PAGE_WIDGETS))) {
            if (anyCastStringOrEmpty(widget.get(WIDGET_GENERAL_NAME)) != name)
                continue;
            DictionaryType moved = widget;
            moved.set(WIDGET_CONTROL_DEVICEID, 0, kAbsentDevice);
            moved.set(WIDGET_APPEARANCE_POSITIONX, 0, place.x());
            moved.set(WIDGET_APPEARANCE_POSITIONY, 0, place.y());
            moved.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, place.width());
            moved.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, place.height());
            moved.set(WIDGET_GENERAL_ZORDER, 0, zOrder);
            return moved;
        }
        ADD_FAILURE() << "the switcher page has no " << name;
        return DictionaryType();
    }

    DictionaryType switcherPage() const
    {
        return rig.facade.getPageProperties(rig.facade.getCurrentPanelAndPage().first, DemoProject::SwitcherPageId);
    }

    // The page's widget named `name`.
    WidgetBase* widgetNamed(const std::string& name) const
    {
        for (QGraphicsItem* item : area().page()->items()) {
            auto* widget = dynamic_cast<WidgetBase*>(item);
            if (widget && anyCastStringOrEmpty(widget->value(WIDGET_GENERAL_NAME)) == name)
                return widget;
        }
        return nullptr;
    }

    // The pixels of the page's `rect` as the page draws them.
    QImage render(const QRectF& rect) const
    {
        QImage image(rect.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        area().page()->render(&painter, QRectF(QPointF(0, 0), rect.size()), rect);
        return image;
    }

    // Where the widget's icon stands on the page.
    static QRectF iconArea(WidgetBase& widget)
    {
        const StatusIndicator& indicator = *widget.statusIndicator();
        return widget.mapRectToScene(
            QRectF(indicator.position(), QSizeF(StatusIndicator::iconSide, StatusIndicator::iconSide)));
    }

    // The icon's own pixels over `area`, drawn alone.
    static QImage iconAlone(WidgetBase& widget, const QRectF& area)
    {
        QImage alone(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        QPainter painter(&alone);
        painter.translate(-area.topLeft());
        painter.setTransform(widget.sceneTransform(), true);
        widget.statusIndicator()->paint(&painter);
        return alone;
    }

    ShellRig rig;
    std::unique_ptr<MainWindow> window;
};

class PageStatusIcons : public PageRig, public ::testing::WithParamInterface<StackingCase>
{
};

bool processUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Until the widget's offline icon would show.
bool waitForOfflineIcon(WidgetBase& widget)
{
    StatusIndicator& indicator = *widget.statusIndicator();
    return processUntil(
        [&] { return indicator.deviceStatus() == StatusIndicator::Offline && !indicator.isHidden(); });
}

} // namespace

// The icon of a widget whose device is offline stands above its top-right
// corner; a neighbouring button there covers none of its pixels.
TEST_P(PageStatusIcons, AnOfflineIconStaysAboveTheNeighbourItStandsOver)
{
    const StackingCase& row = GetParam();
    const std::string owner = "VVS-84 In 1 Out 1";
    const std::string neighbour = "VVS-84 In 2 Out 1";
    // The owner's icon stands right of x 210 and above y 200: the
    // neighbour's face lies under most of it.
    const int ownerZ = row.neighbourStackedAbove ? 1 : 2;
    const int neighbourZ = row.neighbourStackedAbove ? 2 : 1;
    DictionaryType page = switcherPage();
    page.set(PAGE_WIDGETS, 0,
             DictionaryTypeList{button(owner, QRect(100, 200, 110, 56), ownerZ),
                                button(neighbour, QRect(214, 150, 110, 50), neighbourZ)});
    area().page()->build(page);
    WidgetBase* icons = widgetNamed(owner);
    WidgetBase* other = widgetNamed(neighbour);
    ASSERT_TRUE(icons && other);
    ASSERT_TRUE(waitForOfflineIcon(*icons)) << "the offline icon shows";
    const QRectF iconArea = PageRig::iconArea(*icons);
    const QRectF otherFace = other->mapRectToScene(other->shape().boundingRect());
    ASSERT_TRUE(otherFace.intersects(iconArea)) << "the neighbour lies under the icon";

    // The icon's own pixels, drawn alone: those it covers fully.
    const QImage alone = iconAlone(*icons, iconArea);

    if (row.neighbourTouched) {
        QGraphicsView& view = *area().view();
        const QPoint centre = view.mapFromScene(otherFace.center());
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        ASSERT_EQ(other->zValue(), UserInputEventsFilter::kSelectedZValue) << "the touched neighbour is raised";
    }
    const QImage shown = render(iconArea);
    int covered = 0;
    int checked = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x) {
            if (qAlpha(alone.pixel(x, y)) < 255 || !otherFace.contains(iconArea.topLeft() + QPointF(x + 0.5, y + 0.5)))
                continue;
            ++checked;
            covered += shown.pixel(x, y) != alone.pixel(x, y) ? 1 : 0;
        }
    EXPECT_GT(checked, 100) << "opaque icon pixels over the neighbour";
    EXPECT_EQ(covered, 0) << "of " << checked << " icon pixels over the neighbour";
}

INSTANTIATE_TEST_SUITE_P(Stacking, PageStatusIcons,
                         ::testing::Values(StackingCase{"NeighbourAboveInThePagesOrder", true, false},
                                           StackingCase{"NeighbourBelowButTouched", false, true},
                                           StackingCase{"NeighbourAboveAndTouched", true, true}),
                         [](const ::testing::TestParamInfo<StackingCase>& info) { return info.param.name; });

struct VisibilityCase
{
    const char* name;
    // The widget's visible property.
    bool visible;
};

void PrintTo(const VisibilityCase& row, std::ostream* out)
{
    *out << row.name;
}

class PageStatusIconVisibility : public PageRig, public ::testing::WithParamInterface<VisibilityCase>
{
};

// The page draws its widgets' icons itself, above every widget: the icon of
// a widget its visible property hides stays off the page with the widget,
// while a shown widget's icon is drawn whole.
TEST_P(PageStatusIconVisibility, TheOfflineIconShowsOnlyWithItsWidget)
{
    const VisibilityCase& row = GetParam();
    DictionaryType widget = button("VVS-84 In 1 Out 1", QRect(100, 200, 110, 56), 1);
    widget.set(WIDGET_GENERAL_VISIBLE, 0, row.visible);
    DictionaryType page = switcherPage();
    page.set(PAGE_WIDGETS, 0, DictionaryTypeList{widget});
    area().page()->build(page);
    WidgetBase* icons = widgetNamed("VVS-84 In 1 Out 1");
    ASSERT_TRUE(icons);
    ASSERT_EQ(icons->isVisible(), row.visible) << "the visible property";
    ASSERT_TRUE(waitForOfflineIcon(*icons)) << "the offline icon would show";
    const QRectF place = iconArea(*icons);
    const QImage alone = iconAlone(*icons, place);
    const QImage shown = render(place);
    // The same place of the page without the widget.
    page.set(PAGE_WIDGETS, 0, DictionaryTypeList());
    area().page()->build(page);
    const QImage bare = render(place);

    // The icon's opaque pixels that differ from the bare page: how many of
    // them the page shows as the icon.
    int telling = 0;
    int drawn = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x) {
            if (qAlpha(alone.pixel(x, y)) < 255 || alone.pixel(x, y) == bare.pixel(x, y))
                continue;
            ++telling;
            drawn += shown.pixel(x, y) == alone.pixel(x, y) ? 1 : 0;
        }
    EXPECT_GT(telling, 100) << "opaque icon pixels unlike the bare page";
    EXPECT_EQ(drawn, row.visible ? telling : 0) << "of " << telling << " icon pixels";
}

INSTANTIATE_TEST_SUITE_P(Visibility, PageStatusIconVisibility,
                         ::testing::Values(VisibilityCase{"Shown", true}, VisibilityCase{"HiddenByItsProperty", false}),
                         [](const ::testing::TestParamInfo<VisibilityCase>& info) { return info.param.name; });
