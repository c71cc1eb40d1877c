// The play-information and transport panels against a recording controller
// link: the player's records through the parameter binding, the phases of
// the scrolling lines on a fake animation clock, font fitting, the buttons
// a record offers, taps and the commands they send, and the offline face.

#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/OfflineTransportWidget.h"
#include "View/Widgets/PainterText.h"
#include "View/Widgets/PainterTransportButtons.h"
#include "View/Widgets/PlayInfo.h"
#include "View/Widgets/SDTransportWidget.h"
#include "View/Widgets/ScrollingTextItem.h"
#include "View/Widgets/Transport.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QAbstractAnimation>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPropertyAnimation>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace WidgetTest;

namespace {

// The tests build a play-information or transport panel from a property dictionary, put it in a
// shown scene and play the device's part by calling the observers registered for this player and
// address "P0". Results are read back from the panel's accessors, from an image it paints, or from
// the calls the link recorded. A panel starts with its offline face, so a test that needs content
// or buttons reports the player online first. Every helper that sends a report drains the queued
// calls before it returns, so an expectation can follow directly.
constexpr std::uint32_t playerId = 7;

// The size field of a font description.
int sizeField(const QString& description)
{
    // Fields count from 0, so "Noto Sans,12,-1" gives 12. A missing or non-numeric field gives 0.
    return description.section(QLatin1Char(','), 1, 1).toInt();
}

// The animation clock of the process while it lives: time moves only when
// the test says.
class FakeAnimationClock : public QAnimationDriver
{
public:
    // Only one driver serves the process at a time. A test declares the clock before its panel, so
    // the panel and its animations are destroyed first and the destructor then hands time back to
    // the default driver.
    FakeAnimationClock() { install(); }
    ~FakeAnimationClock() override { uninstall(); }
    qint64 elapsed() const override { return m_now; }
    // The new time must be stored before advance(), which makes the running animations read
    // elapsed(). Moving to the exact end of a phase lets the panel start its next one within the
    // same call.
    void step(int milliseconds)
    {
        m_now += milliseconds;
        advance();
        // An animation started in this tick joins the clock from the event loop.
        processQueuedCalls();
    }

private:
    qint64 m_now = 0;
};

// Holds the link, scene and view that every panel test shares. The panels are locals of the test
// bodies, so they are gone before these members are destroyed.
class PlayerPanelFixture : public ::testing::Test
{
protected:
    // The scene rectangle is fixed, so it does not grow with the items and scene points keep
    // mapping to the same view points for the simulated mouse.
    PlayerPanelFixture()
    {
        link.deviceModels[playerId] = "QRV-D";
        view.setFixedSize(700, 200);
        view.setSceneRect(0, 0, 700, 200);
    }

    // A panel of the kind at (0, 0), 600 x 100, bound to the player's "P0".
    static DictionaryType properties(const std::string& type, bool bound = true)
    {
        // The defaults of the widget type come first and the size and binding overwrite them.
        // Tests change single entries of the returned copy before they build.
        DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties(type);
        p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 600);
        p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 100);
        // Without these entries the panel has no device and stays without content. The device and
        // address must match what notify() looks up, or no report would reach the panel.
        if (bound) {
            p.set(WIDGET_CONTROL_DEVICEID, 0, int(playerId));
            p.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, std::string("P0"));
            p.set(WIDGET_CONTROL_PARAMETERID, 0, std::string("SD/Player"));
            p.set(WIDGET_CONTROL_COMPONENTLABEL, 0, std::string());
        }
        return p;
    }

    template <class Widget>
    std::unique_ptr<Widget> build(const DictionaryType& p, bool operate = true)
    {
        // Passing operate as false builds the panel as it stands on a design canvas. The cast
        // turns a widget of another type into null, which is why tests assert on the result.
        std::unique_ptr<Widget> widget(dynamic_cast<Widget*>(createWidget(p, operate).release()));
        // The scene also takes ownership of an added item, but an item removes itself from its
        // scene when it is destroyed. The returned pointer may therefore delete the panel while
        // the scene lives on.
        scene.addItem(widget.get());
        view.show();
        processQueuedCalls();
        return widget;
    }

    // Calls every observer of the player's "P0" and then drains the event queue, because a panel
    // may act on a report only in a queued call.
    void notify(const std::function<void(IParamObserver&)>& call)
    {
        link.registry.forEachObserver(playerId, "P0", call);
        processQueuedCalls();
    }

    void online() { notify([](IParamObserver& o) { o.notifyOnline(playerId); }); }

    // Sends a record with repeat on and shuffle off. Of the seven texts the first is the repeat
    // text, the third the input name, the fifth and sixth are the two lines and the last is the
    // time.
    void playInfo(int recordTemplate, int status, const std::string& line1, const std::string& line2,
                  const std::string& time = "01:23")
    {
        notify([&](IParamObserver& o) {
            o.notifyPlayInfo(recordTemplate, true, false, status, {"All", "", "SD card", "sub", line1, line2, time});
        });
    }

    // Flags are numbered from 1 while the array counts from 0: {1, 3} sets elements 0 and 2. A
    // flag must lie between 1 and the size of the array, as nothing checks it here.
    void transport(const std::vector<int>& offered)
    {
        IParamObserver::TransportFlags flags {};
        for (int flag : offered)
            flags[std::size_t(flag - 1)] = true;
        notify([&](IParamObserver& o) { o.notifyTransport(0, flags); });
    }

    // Keeps only the transport commands in the order they were sent, so other calls recorded by
    // the link do not disturb a comparison. Searching backwards from position 0 can match only at
    // the start of the line.
    std::vector<std::string> transportsSent() const
    {
        std::vector<std::string> sent;
        for (const std::string& line : link.events())
            if (line.rfind("transport ", 0) == 0)
                sent.push_back(line);
        return sent;
    }

    RecordingControllerLink link;
    QGraphicsScene scene;
    QGraphicsView view {&scene};
};

// ---- Play information ----

TEST_F(PlayerPanelFixture, PlayInfoTakesTheRecordAndTheSecondLineTemplateMovesTheFirstLine)
{
    auto panel = build<PlayInfo>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->timeText(), QStringLiteral("00:00")) << "the initial texts until a record comes";
    EXPECT_EQ(panel->information1(), QStringLiteral("Information1"));
    EXPECT_FALSE(panel->isContentAvailable()) << "offline until the device reports";
    // The check goes to the parent item, since hiding a parent in a graphics scene hides its
    // children with it.
    EXPECT_FALSE(panel->line1()->parentItem()->isVisible());

    online();
    EXPECT_TRUE(panel->isContentAvailable());
    playInfo(0, 2, "Title", "Artist");
    EXPECT_EQ(panel->playbackStatus(), 2);
    EXPECT_EQ(panel->timeText(), QStringLiteral("01:23"));
    EXPECT_EQ(panel->information1(), QStringLiteral("Title"));
    EXPECT_EQ(panel->information2(), QStringLiteral("Artist"));
    EXPECT_EQ(panel->inputText(), QStringLiteral("SD card"));
    EXPECT_TRUE(panel->isRepeatOn());
    EXPECT_FALSE(panel->isShuffleOn());
    EXPECT_EQ(panel->repeatText(), QStringLiteral("All"));
    EXPECT_EQ(panel->line1()->toPlainText(), QStringLiteral("Title"));
    EXPECT_EQ(panel->box(PlayInfo::Box::StatusIcon).top(), 0);

    // With this template the record's first line lands in the second line, its own second line is
    // not shown, and the first line becomes empty.
    playInfo(PlayInfo::secondLineTemplate, 1, "Moved", "Dropped");
    EXPECT_EQ(panel->information1(), QString());
    EXPECT_EQ(panel->information2(), QStringLiteral("Moved"));
    EXPECT_EQ(panel->box(PlayInfo::Box::StatusIcon).top(), 35) << "the status icon stands over the time";

    notify([](IParamObserver& o) { o.notifyOffline(playerId); });
    EXPECT_FALSE(panel->isContentAvailable());
    EXPECT_FALSE(panel->line2()->parentItem()->isVisible());
    const QImage image = render(QSize(600, 100), [&](QPainter& p) { panel->paint(&p, nullptr, nullptr); });
    EXPECT_TRUE(drawnBounds(image, QColor(36, 37, 41)).isValid()) << "\"Play information unavailable\" is drawn";
}

// The boxes of a 610 x 107 panel: the left fifth holds status and time over
// the repeat and shuffle indicators, the rest the two lines over the input
// line; every coordinate truncated.
TEST_F(PlayerPanelFixture, PlayInfoLaysOutItsBoxesByFractionsOfItsSize)
{
    // The odd height shows up truncation: 70 percent of 107 is 74.9 and 85 percent is 90.95, where
    // rounding would give 75 and 91 instead of the expected 74 and 90.
    DictionaryType p = properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO");
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 610);
    p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 107);
    auto panel = build<PlayInfo>(p);
    online();
    using Box = PlayInfo::Box;
    // The lines and the input keep 10 pixels free on both sides of their part: the left fifth ends
    // at 122, so they start at 132 and, being 468 wide, end at 600 of 610.
    const struct
    {
        Box box;
        const char* name;
        QRect expected;
    } boxes[] = {
        {Box::StatusIcon, "status icon", {0, 0, 122, 37}},   {Box::Time, "time", {0, 37, 122, 37}},
        {Box::RepeatIcon, "repeat icon", {0, 74, 61, 16}},   {Box::RepeatText, "repeat text", {0, 90, 61, 16}},
        {Box::ShuffleIcon, "shuffle icon", {61, 74, 61, 16}}, {Box::ShuffleText, "shuffle text", {61, 90, 61, 16}},
        {Box::Line1, "line 1", {132, 0, 468, 37}},           {Box::Line2, "line 2", {132, 37, 468, 37}},
        {Box::Input, "input", {132, 74, 468, 32}},           {Box::Unavailable, "unavailable", {0, 0, 488, 32}},
        {Box::Placeholder, "placeholder", {0, 0, 610, 37}},
    };
    for (const auto& row : boxes)
        EXPECT_EQ(panel->box(row.box), row.expected) << row.name;
    // The other template moves the status icon down to the rectangle the time had above, while the
    // input box stays where it was.
    playInfo(PlayInfo::secondLineTemplate, 2, "a", "b");
    EXPECT_EQ(panel->box(Box::StatusIcon), QRect(0, 37, 122, 37)) << "the second-line template";
    EXPECT_EQ(panel->box(Box::Input), QRect(132, 74, 468, 32));
}

// The input line: the note icon centred in the input box narrowed by the
// text's width, the text from 1.5 icon sides and 5 pixels right of the
// icon's left edge, at the top of the input box.
TEST_F(PlayerPanelFixture, PlayInfoDrawsTheInputBehindItsNote)
{
    auto panel = build<PlayInfo>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO"));
    online();
    playInfo(0, 2, "Title", "Artist");
    ASSERT_EQ(panel->inputText(), QStringLiteral("SD card"));
    const QRect input = panel->box(PlayInfo::Box::Input);
    // The icon is as high and wide as the font's real pixel size. It is asked of QFontInfo because
    // a font set in points reports no pixel size itself.
    const int side = QFontInfo(panel->inputFont()).pixelSize();
    const int textWidth = QFontMetrics(panel->inputFont()).boundingRect(panel->inputText()).width();
    ASSERT_GT(side, 4);
    ASSERT_GT(input.width(), textWidth);
    const int narrowed = input.width() - textWidth;
    // For example, in a box at x 130 that is 460 wide, a 40-pixel text and a 20-pixel icon leave
    // 420 pixels; the icon then starts at 130 + 200 = 330 and the text at 330 + 30 + 5 = 365.
    const int iconLeft = input.x() + (narrowed - side) / 2;
    const int textLeft = int(input.x() + (narrowed - side) / 2 + 1.5 * side + 5);

    const QImage image = render(QSize(600, 100), [&](QPainter& painter) { panel->paint(&painter, nullptr, nullptr); });
    // The sample comes from the upper right corner of the box, beyond the end of the centred icon
    // and text, so it holds plain background.
    const QColor background = image.pixelColor(input.right() - 2, input.top() + 2);
    // The columns of the input box with ink, and the rows.
    std::vector<int> columns;
    // The top starts below the last row, so the first inked pixel replaces it.
    int top = image.height(), bottom = -1;
    // The scan stops short of the right edge and at row 95, so a frame along the lower edge of the
    // 100-pixel panel does not count as ink. Columns are collected from left to right, which the
    // searches below and columns.back() rely on.
    for (int x = input.left(); x < input.right() - 4; ++x) {
        bool inked = false;
        for (int y = input.top(); y < std::min(input.bottom(), 95); ++y) {
            if (!near(image.pixelColor(x, y), background, 24)) {
                inked = true;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (inked)
            columns.push_back(x);
    }
    ASSERT_FALSE(columns.empty());
    // The range is half open: the column at "to" is no longer part of it.
    const auto inkBetween = [&](int from, int to) {
        return std::any_of(columns.begin(), columns.end(), [&](int x) { return x >= from && x < to; });
    };
    EXPECT_FALSE(inkBetween(input.left(), iconLeft - 1)) << "nothing left of the note";
    EXPECT_TRUE(inkBetween(iconLeft, iconLeft + side)) << "the note";
    // One pixel on either side is left to smoothed edges. With the icon at 330, 20 wide, and the
    // text at 365, columns 351 to 363 must be empty.
    EXPECT_FALSE(inkBetween(iconLeft + side + 1, textLeft - 1)) << "the gap between note and text";
    const auto firstTextColumn = std::find_if(columns.begin(), columns.end(), [&](int x) { return x >= textLeft - 1; });
    ASSERT_NE(firstTextColumn, columns.end());
    // A glyph may begin a little right of its origin, hence the three pixels of tolerance.
    EXPECT_LE(*firstTextColumn, textLeft + 3) << "the text starts where its box starts";
    EXPECT_GE(columns.back(), textLeft + textWidth / 2) << "the whole text is drawn";
    EXPECT_LE(top, input.top() + side / 2) << "the text stands at the top of the input box";
}

// The panel describes its parameter as every bound widget does; without a
// device it has nothing to describe.
TEST_F(PlayerPanelFixture, PlayInfoDescribesItsParameterAsAnyWidget)
{
    auto bound = build<PlayInfo>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO"));
    EXPECT_FALSE(bound->parameterDescription().isEmpty());
    // The qualified name calls the base class directly and bypasses any override, so the two
    // answers are equal only if the panel does not describe itself differently.
    EXPECT_EQ(bound->parameterDescription(), bound->WidgetBase::parameterDescription());
    auto unbound = build<PlayInfo>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO", false));
    EXPECT_TRUE(unbound->parameterDescription().isEmpty());
}

// An icon is centred in its box on whole pixels: the status icon of a 600 x
// 100 panel (a 120-pixel box, a 35-pixel icon) stands at x = 85 / 2 = 42,
// its pixels those of the tinted picture.
TEST_F(PlayerPanelFixture, PlayInfoCentresItsIconsOnWholePixels)
{
    DictionaryType p = properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO");
    // Without a border the compared area holds nothing but background and icon, as the expected
    // image does.
    p.set(WIDGET_APPEARANCE_BORDERSTYLE, 0, std::string("ID_RESSTR_LISTS_BORDERSTYLE_NONE"));
    auto panel = build<PlayInfo>(p);
    online();
    // Playback status 0 shows the Stop picture, the one the expected image is drawn from.
    playInfo(0, 0, "Title", "Artist");
    const QRect box = panel->box(PlayInfo::Box::StatusIcon);
    const int side = box.height();
    ASSERT_EQ(box, QRect(0, 0, 120, 35));
    const QImage image = render(QSize(600, 100), [&](QPainter& painter) { panel->paint(&painter, nullptr, nullptr); });
    const QColor background = image.pixelColor(5, 20);
    const QImage expected = render(QSize(600, 100), [&](QPainter& painter) {
        painter.drawPixmap(QPoint((box.width() - side) / 2, 0),
                           PainterTransportButtons::renderTintedSvg(":/images/widget_device_icon/transport/Stop.svg",
                                                                    QSizeF(side, side), QColor(213, 213, 213)));
    }, background);
    int differing = 0;
    // The window of columns 30 to 89 holds the whole icon, which covers 42 to 76, with background
    // on both sides. An icon shifted by even part of a pixel would differ along its edges.
    for (int y = 2; y < side - 2; ++y)
        for (int x = 30; x < 90; ++x)
            differing += !near(image.pixelColor(x, y), expected.pixelColor(x, y), 4);
    EXPECT_EQ(differing, 0);
    // Two blank images would also be equal, so the expected one must be shown to contain the
    // picture.
    EXPECT_NE(drawnBounds(expected.copy(30, 2, 60, side - 4), background), QRect()) << "the icon has ink";
}

// A panel in operation without a device has no content, while one on a canvas counts as having
// content without any report. On a canvas line1() and widgetControl() are null, so code that uses
// them must allow for that.
TEST_F(PlayerPanelFixture, PlayInfoWithoutDeviceShowsNoContentAndOnACanvasOnlyItsPlaceholder)
{
    auto unbound = build<PlayInfo>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO", false));
    EXPECT_FALSE(unbound->isContentAvailable());
    auto design = build<PlayInfo>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO"), false);
    EXPECT_TRUE(design->isContentAvailable());
    EXPECT_EQ(design->line1(), nullptr) << "no scrolling lines on a canvas";
    EXPECT_EQ(design->widgetControl(), nullptr);
}

// Follows one full round of rest, scroll out and scroll in. The phases are told apart by the
// duration of the line's animation, and each step ends exactly on a phase's end so that the next
// one starts at time zero.
TEST_F(PlayerPanelFixture, ALongLineRestsScrollsOutAndScrollsInOnTheAnimationClock)
{
    FakeAnimationClock clock;
    auto panel = build<PlayInfo>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO"));
    online();
    const std::string longLine(120, 'M');
    playInfo(0, 2, longLine, "Fits");
    const QRect box = panel->box(PlayInfo::Box::Line1);
    ScrollingTextItem* line = panel->line1();
    const double textWidth = line->textWidth();
    ASSERT_GT(textWidth, box.width());
    // Both scrolls move at one speed, a box width per scrollInMs. A text 920 wide in a box of 460
    // needs twice scrollInMs to leave, with fractions of a millisecond cut off.
    const int outMs = int(textWidth / box.width() * ScrollingTextItem::scrollInMs);

    EXPECT_TRUE(line->isScrolling());
    EXPECT_EQ(line->animation()->duration(), ScrollingTextItem::restMs) << "the rest phase first";
    EXPECT_DOUBLE_EQ(line->x(), box.x());
    EXPECT_DOUBLE_EQ(line->y(), box.y());
    clock.step(ScrollingTextItem::restMs - 10);
    EXPECT_DOUBLE_EQ(line->x(), box.x()) << "resting";
    clock.step(10);
    ASSERT_EQ(line->animation()->duration(), outMs) << "the next phase starts when the rest ends";
    clock.step(outMs / 2);
    EXPECT_NEAR(line->x(), box.x() - textWidth / 2, 2) << "half way out to the left";
    // Subtracting the first half keeps the sum exact for an odd duration: 1001 is split into 500
    // and 501.
    clock.step(outMs - outMs / 2);
    ASSERT_EQ(line->animation()->duration(), ScrollingTextItem::scrollInMs);
    // The line enters from the right edge and has one box width to travel, so this phase does not
    // depend on the text's length. The two halves add up to the whole phase only while scrollInMs
    // is even.
    clock.step(ScrollingTextItem::scrollInMs / 2);
    EXPECT_NEAR(line->x(), box.x() + box.width() / 2.0, 2) << "half way in from the right edge";
    clock.step(ScrollingTextItem::scrollInMs / 2);
    EXPECT_EQ(line->animation()->duration(), ScrollingTextItem::restMs) << "and resting again";
    EXPECT_DOUBLE_EQ(line->x(), box.x());

    // The line that fits stays at its box's corner; the same long line again
    // does not restart, a new one rests first.
    EXPECT_FALSE(panel->line2()->isScrolling());
    EXPECT_EQ(panel->line2()->pos(), QPointF(panel->box(PlayInfo::Box::Line2).topLeft()));
    // This stays inside the rest phase, so a restart would show as a current time of 0 instead of
    // 1000.
    clock.step(1000);
    playInfo(0, 2, longLine, "Fits");
    EXPECT_EQ(line->animation()->currentTime(), 1000) << "same text, same phase";
    playInfo(0, 2, longLine + "!", "Fits");
    EXPECT_EQ(line->animation()->duration(), ScrollingTextItem::restMs);
    EXPECT_EQ(line->animation()->currentTime(), 0);
}

// A line too wide from the start scrolls out at once; it rests only after
// scrolling back in.
TEST_F(PlayerPanelFixture, AFreshLineTooWideForItsBoxStartsByScrollingOut)
{
    FakeAnimationClock clock;
    DictionaryType p = properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO");
    // At 150 pixels the left fifth takes 30 and the two margins 20, which leaves a line box of
    // 100, too narrow for the initial text. No record is sent, as a new text would begin with a
    // rest.
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 150);
    auto panel = build<PlayInfo>(p);
    online();
    ScrollingTextItem* line = panel->line1();
    const QRect box = panel->box(PlayInfo::Box::Line1);
    ASSERT_EQ(line->toPlainText(), QStringLiteral("Information1"));
    const double textWidth = line->textWidth();
    ASSERT_GT(textWidth, box.width());
    ASSERT_TRUE(line->isScrolling());
    const int outMs = int(textWidth / box.width() * ScrollingTextItem::scrollInMs);
    EXPECT_EQ(line->animation()->duration(), outMs) << "no rest first";
    EXPECT_DOUBLE_EQ(line->animation()->startValue().toDouble(), box.x());
    EXPECT_DOUBLE_EQ(line->animation()->endValue().toDouble(), box.x() - textWidth);
    clock.step(outMs);
    EXPECT_EQ(line->animation()->duration(), ScrollingTextItem::scrollInMs);
    clock.step(ScrollingTextItem::scrollInMs);
    EXPECT_EQ(line->animation()->duration(), ScrollingTextItem::restMs) << "back in, then resting";
}

// At 20 pixels the left fifth and the margins take 24, so the line box has no positive width. The
// scroll-out time is a ratio to that width, so the line must stay still however long its text is.
TEST_F(PlayerPanelFixture, APanelTooNarrowForItsLinesNeverScrolls)
{
    DictionaryType p = properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO");
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 20);
    auto panel = build<PlayInfo>(p);
    online();
    playInfo(0, 2, "A title wider than nothing", "x");
    EXPECT_LE(panel->box(PlayInfo::Box::Line1).width(), 0);
    EXPECT_FALSE(panel->line1()->isScrolling());
    EXPECT_EQ(panel->line1()->animation()->state(), QAbstractAnimation::Stopped);
}

TEST(PlayInfoFonts, FittingGivesAPixelSizeForEveryBox)
{
    QFont points(QStringLiteral("Noto Sans"));
    points.setPointSize(12);
    const int widgetHeight = 100;
    // The natural height is the font's own height plus 16 percent of the widget's, here 16 pixels.
    // A box exactly that high keeps the font's size.
    const int natural = int(0.16 * widgetHeight + QFontMetrics(points).height());
    struct Row
    {
        const char* name;
        QSize box;
        QString reference;
        int expected; // -2: the font's measured pixel size
    };
    // An empty reference gives 0, and a very low box gives 8 whatever the font. The last box has
    // width 0, so at the natural height the width plays no part.
    const Row rows[] = {
        {"empty reference", {100, 40}, QString(), 0},
        {"box of 11 pixels or less", {100, 9}, QStringLiteral("Off"), 8},
        {"box exactly the natural height", {0, natural}, QStringLiteral("Off"), -2},
    };
    for (const Row& row : rows) {
        const int size = PlayInfo::fitPixelSize(points, row.box, row.reference, widgetHeight);
        EXPECT_EQ(size, row.expected == -2 ? QFontInfo(points).pixelSize() : row.expected) << row.name;
    }
    EXPECT_GT(PlayInfo::fitPixelSize(points, {0, natural}, QStringLiteral("Off"), widgetHeight), 0)
        << "a font in points never gets pixel size -1";
    QFont fitted = points;
    const int tall = PlayInfo::fitPixelSize(points, {1000, 60}, QStringLiteral("Off"), widgetHeight);
    fitted.setPixelSize(tall);
    EXPECT_LE(QFontMetrics(fitted).height(), 60) << "a fitted font fits its box";
    // The width is judged by "-Shuffle-" and not by the time itself. A result of 10 is accepted
    // even if that text is still too wide.
    const int marked = PlayInfo::fitPixelSize(points, {60, 60}, QStringLiteral("00:00"), widgetHeight);
    fitted.setPixelSize(marked);
    EXPECT_TRUE(marked == 10 || QFontMetrics(fitted).horizontalAdvance(QStringLiteral("-Shuffle-")) < 60)
        << "a time text also fits the box's width";
}

// ---- Transport ----

TEST_F(PlayerPanelFixture, TheRecordOffersTheButtonsInRowOrder)
{
    auto panel = build<Transport>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRANSPORT"));
    online();
    auto* buttons = dynamic_cast<SDTransportWidget*>(panel->currentTemplate());
    ASSERT_TRUE(buttons) << "the buttons face once online";
    // The list is null until a record arrives, whereas a record that offers nothing leaves an
    // empty list, as the last row below shows.
    EXPECT_EQ(buttons->buttons(), nullptr) << "no buttons before the first record";
    struct Row
    {
        std::vector<int> flags; // 1 play, 2 pause, 3 stop, 4 prev, 5 next, 6 repeat, 7 shuffle
        std::vector<int> ids;
    };
    // Flags and button ids are numbered differently: flags 1, 3, 4 and 5 give the ids 3, 0, 2, 4,
    // which are Prev, Play, Stop and Next in their order on the row.
    const Row rows[] = {
        {{1, 3, 4, 5}, {3, 0, 2, 4}},
        {{1, 2, 3, 4, 5, 6, 7}, {7, 3, 0, 1, 2, 4, 8}},
        {{}, {}},
    };
    for (const Row& row : rows) {
        transport(row.flags);
        std::vector<int> ids;
        for (const TransportButton& button : buttons->buttons()->buttons())
            ids.push_back(button.id);
        EXPECT_EQ(ids, row.ids);
    }
    // Flags left out are false, so this offers two buttons. The row before left none, and the next
    // check needs some that a wrongly accepted record could remove.
    notify([](IParamObserver& o) { o.notifyTransport(0, {true, true}); });
    EXPECT_EQ(buttons->buttons()->buttons().size(), 2u);
    panel->transportInfoChanged(1, DictionaryType());
    EXPECT_EQ(buttons->buttons()->buttons().size(), 2u) << "a record for index 1 changes nothing";
}

// A command goes out only if the press and the release fall on the same button and the pointer did
// not leave it in between. Coming back to the button does not revive the tap.
TEST_F(PlayerPanelFixture, ATapSendsItsButtonsCommandAndACancelledTapSendsNothing)
{
    auto panel = build<Transport>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRANSPORT"));
    online();
    transport({1, 3, 4, 5}); // Prev, Play, Stop, Next in cells of 150 pixels
    // Four buttons share 600 pixels, so cell 1, which is Play, has its centre at x = 225.
    const auto at = [&](int cell) { return view.mapFromScene(QPointF(150 * cell + 75, 50)); };
    const QPoint between = view.mapFromScene(QPointF(599.5, 99.5));
    struct Gesture
    {
        const char* name;
        std::vector<QPoint> path; // press at the first, move through the middle, release at the last
        std::vector<std::string> sent;
    };
    // The link records a command as the button's id followed by the device, so Play on this player
    // reads "transport 0 7".
    const std::string device = " " + std::to_string(playerId);
    const Gesture gestures[] = {
        {"press and release on Play", {at(1), at(1)}, {"transport 0" + device}},
        {"on Next", {at(3), at(3)}, {"transport 4" + device}},
        {"out to Stop and back to Play", {at(1), at(2), at(1), at(1)}, {}},
        {"press on Play, release on Next", {at(1), at(3)}, {}},
        {"a tap off every button", {between, between}, {}},
    };
    for (const Gesture& gesture : gestures) {
        link.clearEvents();
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, gesture.path.front());
        // Adding 1 to i avoids subtracting from an unsigned size. A path of two points sends no
        // move at all, so in the Play to Next case the release position alone must cancel the tap.
        for (std::size_t i = 1; i + 1 < gesture.path.size(); ++i)
            dragTo(view.viewport(), gesture.path[i]);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, gesture.path.back());
        EXPECT_EQ(transportsSent(), gesture.sent) << gesture.name;
    }
}

TEST_F(PlayerPanelFixture, OfflineAndEmergencyShowTheOfflineFaceAndKeepTheRecordForLater)
{
    auto panel = build<Transport>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRANSPORT"));
    EXPECT_TRUE(dynamic_cast<OfflineTransportWidget*>(panel->currentTemplate())) << "offline until reported";
    transport({1, 2}); // arrives before the device is reported online
    online();
    auto* buttons = dynamic_cast<SDTransportWidget*>(panel->currentTemplate());
    ASSERT_TRUE(buttons);
    ASSERT_TRUE(buttons->buttons()) << "the first record was kept";
    EXPECT_EQ(buttons->buttons()->buttons().size(), 2u);

    notify([](IParamObserver& o) { o.notifyEmergency(playerId); });
    EXPECT_TRUE(dynamic_cast<OfflineTransportWidget*>(panel->currentTemplate()));
    EXPECT_EQ(panel->statusIndicator()->deviceStatus(), StatusIndicator::Emergency);
    link.clearEvents();
    // With two buttons each cell is 300 wide and x = 150 is the centre of the first, so this click
    // would send a command if the buttons were still showing.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(150, 50)));
    EXPECT_TRUE(transportsSent().empty()) << "the offline face takes no taps";
    notify([](IParamObserver& o) { o.notifyEmergencyCleared(playerId); });
    // The same object returns: the face is kept through the emergency together with its buttons,
    // not built anew.
    EXPECT_EQ(panel->currentTemplate(), buttons);
    EXPECT_EQ(panel->statusIndicator()->deviceStatus(), StatusIndicator::Normal);
}

// Neither panel is reported online, so both keep the offline face. The text size follows the width
// by a ratio that each panel takes from its first usable width.
TEST_F(PlayerPanelFixture, TheOfflineTextGrowsWithItsOwnPanelAndAPanelWithoutWidthIsHarmless)
{
    auto wide = build<Transport>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRANSPORT"));
    auto* face = dynamic_cast<OfflineTransportWidget*>(wide->currentTemplate());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->text(nullptr), QStringLiteral("Device is offline"));
    const int first = sizeField(face->textFont(nullptr));
    EXPECT_GT(first, 0);
    // The height doubles as well, so the larger text still has room and is not reduced to fit. One
    // unit of tolerance covers the conversion to a whole size.
    wide->setGeometry(QRect(0, 0, 1200, 200));
    EXPECT_NEAR(sizeField(face->textFont(nullptr)), 2 * first, 1) << "the size keeps its ratio to the width";

    DictionaryType p = properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRANSPORT");
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 0);
    auto empty = build<Transport>(p);
    auto* emptyFace = dynamic_cast<OfflineTransportWidget*>(empty->currentTemplate());
    ASSERT_TRUE(emptyFace);
    EXPECT_EQ(sizeField(emptyFace->textFont(nullptr)), 0) << "no width, no size, and no ratio taken from it";
    // Had the ratio been fixed at width 0, the text could not get a proper size now. It must match
    // the first panel, which had this size from the start.
    empty->setGeometry(QRect(0, 0, 600, 100));
    EXPECT_EQ(sizeField(emptyFace->textFont(nullptr)), first) << "each panel fixes its own ratio";
}

// A panel whose message does not fit at the size its width gives gets the
// largest size at which "Device is offline" fits one line inside the text
// margins, instead of a cut message; a panel where it fits keeps the size.
TEST_F(PlayerPanelFixture, TheOfflineTextShrinksToFitItsRow)
{
    // Measures the message at a candidate size, written into the field that sizeField() reads,
    // against the text rectangle less its margin on all four sides.
    const auto fits = [](OfflineTransportWidget& face, int size) {
        const QFontMetricsF metrics(Common::fontFromString(
            QStringLiteral("Noto Sans CJK JP Regular,%1,-1,5,50,0,0,0,0,0").arg(size)));
        const QRectF inner = face.textRect(nullptr).adjusted(PainterText::InnerMargin, PainterText::InnerMargin,
                                                             -PainterText::InnerMargin, -PainterText::InnerMargin);
        return metrics.horizontalAdvance(face.text(nullptr)) <= inner.width() && metrics.height() <= inner.height();
    };
    const auto sizeOf = [&](int width, int height) {
        DictionaryType p = properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRANSPORT");
        p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, width);
        p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, height);
        auto panel = build<Transport>(p);
        auto* face = dynamic_cast<OfflineTransportWidget*>(panel->currentTemplate());
        EXPECT_TRUE(face);
        // A fatal assertion cannot be used in a lambda that returns a value, so a missing face is
        // reported above and answered with a pair that fails the later checks.
        if (!face)
            return std::make_pair(-1, false);
        const int size = sizeField(face->textFont(nullptr));
        // The size must fit and the next larger one must not; a size that merely fits could be
        // needlessly small.
        const bool largestThatFits = fits(*face, size) && !fits(*face, size + 1);
        return std::make_pair(size, largestThatFits);
    };
    // Each panel takes its ratio from its own first width: the size its
    // width gives is the same for all of them.
    const int given = sizeOf(600, 100).first;
    ASSERT_GT(given, 1);
    const struct
    {
        // The last case has the full width of 600 and so the same given size; only its height of
        // 20 can force a smaller text. The other three are narrower as well as lower.
        int width;
        int height;
    } narrow[] = {{120, 40}, {160, 60}, {240, 50}, {600, 20}};
    for (const auto& n : narrow) {
        SCOPED_TRACE(std::to_string(n.width) + "x" + std::to_string(n.height));
        const auto [size, largestThatFits] = sizeOf(n.width, n.height);
        EXPECT_LT(size, given);
        EXPECT_TRUE(largestThatFits) << "size " << size;
    }
}

} // namespace
