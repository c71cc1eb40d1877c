// Fonts, captions, titles and widget sizes far beyond what a page shows:
// cached layers stay within what the device shows, captions within the
// largest page, the text work of a caption or inner text within what its
// widget shows, font fitting takes a bounded number of measurements and a
// scrolling line's frame costs the same for any title length.

#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/TextWork.h"
#include "View/Widgets/Button.h"
#include "View/Widgets/CachedLabel.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Meter.h"
#include "View/Widgets/PainterTransportButtons.h"
#include "View/Widgets/PlayInfo.h"
#include "View/Widgets/ScrollingTextItem.h"
#include "View/Widgets/Slider.h"
#include "View/Widgets/StaticLayerCache.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

#include <QPropertyAnimation>

#include <climits>
#include <cmath>

using namespace WidgetTest;

namespace {

// ---- Cached layers ----

// The largest difference of one colour channel between two images of one
// size, inside `area` (the whole image unless given).
int largestDifference(const QImage& a, const QImage& b, QRect area = QRect())
{
    if (area.isNull())
        area = a.rect();
    area &= a.rect();
    int largest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// A layer far larger than the device holds only the device's part of it,
// and that part looks as drawn straight, wherever the layer's corner falls.
TEST(LayerBounds, ALayerHoldsOnlyWhatTheDeviceShows)
{
    struct Case
    {
        const char* name;
        QRectF rect;
        QPointF at;
        qreal scale;
    };
    const QSize device(120, 90);
    const Case cases[] = {
        {"reaching far right and down", {0, 0, 40000, 30000}, {10, 10}, 1.0},
        {"reaching far left and up", {-40000, -30000, 40050, 30040}, {10, 10}, 1.0},
        {"around the device", {-20000, -20000, 40000, 40000}, {7.3, 4.6}, 1.5},
        {"scaled down", {-50000, 0, 100000, 60}, {3, 3}, 0.75},
    };
    // Rings every 20 pixels out from the origin: each part of the layer
    // differs from its neighbours.
    const auto rings = [](QPainter& p) {
        p.setPen(QPen(Qt::darkBlue, 1.5));
        p.setBrush(Qt::NoBrush);
        for (int r = 5; r < 400; r += 20)
            p.drawEllipse(QPointF(30, 20), r, r * 0.7);
    };
    for (const Case& c : cases) {
        const auto place = [&](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(c.scale, c.scale);
            p.translate(c.at);
        };
        const QImage straight = render(device, [&](QPainter& p) {
            place(p);
            p.setClipRect(c.rect);
            rings(p);
        });
        StaticLayerCache layer;
        const QImage cached = render(device, [&](QPainter& p) {
            place(p);
            layer.paint(&p, c.rect, rings);
        });
        const QSize held = layer.pixmap().size();
        EXPECT_LE(held.width(), device.width() + 1) << c.name;
        EXPECT_LE(held.height(), device.height() + 1) << c.name;
        EXPECT_LE(largestDifference(cached, straight), 2) << c.name;
        // A part of the layer, as a lit bar shows it.
        StaticLayerCache lit;
        const QRectF part(-5, -5, 60, 40);
        const QImage partly = render(device, [&](QPainter& p) {
            place(p);
            lit.paintPart(&p, c.rect, part, rings);
        });
        const QImage partStraight = render(device, [&](QPainter& p) {
            place(p);
            rings(p);
        });
        EXPECT_LE(lit.pixmap().width(), device.width() + 1) << c.name;
        // Inside the part, off its edges (a part cut between pixels blends
        // its edge pixels).
        QTransform placed;
        placed.scale(c.scale, c.scale);
        placed.translate(c.at.x(), c.at.y());
        const QRect inside = placed.mapRect(part & c.rect).toAlignedRect().adjusted(2, 2, -2, -2);
        EXPECT_LE(largestDifference(partly, partStraight, inside), 2) << c.name << ", a part";
        EXPECT_TRUE(placed.mapRect(part).toAlignedRect().adjusted(-1, -1, 1, 1).contains(drawnBounds(partly)))
            << c.name << ": nothing outside the part";
    }
}

// A layer moved off the device draws nothing; moved back, it shows again.
TEST(LayerBounds, ALayerOffTheDeviceDrawsNothing)
{
    StaticLayerCache layer;
    int draws = 0;
    const auto paintAt = [&](QPointF at) {
        return render(QSize(50, 50), [&](QPainter& p) {
            p.translate(at);
            layer.paint(&p, QRectF(0, 0, 20, 20), [&](QPainter& l) {
                ++draws;
                l.fillRect(QRectF(0, 0, 20, 20), Qt::red);
            });
        });
    };
    paintAt({100, 100});
    EXPECT_EQ(draws, 0);
    const QImage shown = paintAt({10, 10});
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(drawnBounds(shown), QRect(10, 10, 20, 20));
}

class HostileWidgetFixture : public ::testing::Test
{
protected:
    HostileWidgetFixture() { link.deviceModels[7] = "DZM"; }

    // A widget of the type at (300, 200) with every font at `points` and a
    // caption of `caption` characters.
    static DictionaryType properties(const char* type, QSize size, int points, int caption)
    {
        DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties(type);
        p.set(WIDGET_APPEARANCE_POSITIONX, 0, 300);
        p.set(WIDGET_APPEARANCE_POSITIONY, 0, 200);
        p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, size.width());
        p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, size.height());
        const std::string font = "Noto Sans," + std::to_string(points) + ",-1,5,50,0,0,0,0,0";
        for (Key key : {WIDGET_TEXT_FONT, WIDGET_SCALE_VALUEFONTDESCRIPTION, WIDGET_LABEL_FONT, WIDGET_VALUELABEL_FONT})
            p.set(key, 0, font);
        p.set(WIDGET_LABEL_VISIBLE, 0, true);
        p.set(WIDGET_LABEL_TEXT, 0, std::string(std::size_t(caption), 'W'));
        p.set(WIDGET_SCALE_VALUEVISIBLE, 0, true);
        return p;
    }

    using Key = DictionaryType::Key;
    RecordingControllerLink link;
};

// The cached layers of a button, a meter and a slider, for fonts up to
// 10,000 points and captions up to 100,000 characters, are never larger than
// the device shows (a 1024 x 768 page) nor than what the widget draws there:
// a button's look covers its frame, a meter's or slider's layer its body
// with the band its scale texts take.
TEST_F(HostileWidgetFixture, LayersAreBoundedByWhatTheWidgetShows)
{
    struct Kind
    {
        const char* type;
        QSize size;
    };
    const Kind kinds[] = {{"ID_RESSTR_WIDGETTYPE_ONOFFBUTTON", {120, 60}},
                          {"ID_RESSTR_WIDGETTYPE_METER", {40, 200}},
                          {"ID_RESSTR_WIDGETTYPE_SLIDER", {60, 300}}};
    const int fonts[] = {10, 3000, 10000};
    const int captions[] = {12, 100000};
    const QSize page(1024, 768);
    for (const Kind& kind : kinds) {
        for (int points : fonts) {
            for (int caption : captions) {
                const DictionaryType p = properties(kind.type, kind.size, points, caption);
                std::unique_ptr<IWidget> widget = createWidget(p, true);
                ASSERT_TRUE(widget) << kind.type;
                QGraphicsItem* item = widget->graphicsItem();
                QStyleOptionGraphicsItem option;
                render(page, [&](QPainter& painter) {
                    painter.translate(item->pos());
                    item->paint(&painter, &option, nullptr);
                });
                QSize layer;
                QRectF drawn;
                if (auto* button = dynamic_cast<Button*>(item)) {
                    layer = button->lookPixmap().size();
                    // The frame with its border and a pixel of antialiasing.
                    const int b = p.contains(WIDGET_APPEARANCE_BORDERWIDTH)
                                      ? anyCastIntOrZero(p.get(WIDGET_APPEARANCE_BORDERWIDTH)) + 1
                                      : 1;
                    drawn = QRectF(QPointF(-b, -b), QSizeF(kind.size) + QSizeF(2 * b, 2 * b));
                } else if (auto* meter = dynamic_cast<Meter*>(item)) {
                    layer = meter->staticLayer().pixmap().size();
                    drawn = item->boundingRect();
                } else if (auto* slider = dynamic_cast<Slider*>(item)) {
                    layer = slider->staticLayer().pixmap().size();
                    drawn = item->boundingRect();
                }
                const std::string name = std::string(kind.type) + " at " + std::to_string(points) + " pt, caption of " +
                                         std::to_string(caption);
                ASSERT_FALSE(layer.isEmpty()) << name;
                EXPECT_LE(layer.width(), page.width() + 1) << name;
                EXPECT_LE(layer.height(), page.height() + 1) << name;
                EXPECT_LE(layer.width(), int(std::ceil(drawn.width())) + 1) << name;
                EXPECT_LE(layer.height(), int(std::ceil(drawn.height())) + 1) << name;
            }
        }
    }
}

// A transport or play-information icon is rendered at its own size up to a
// bound larger than any screen's height, and never larger, however large the
// widget that shows it.
TEST(IconBounds, AnIconsPixmapNeverExceedsTheLargestSide)
{
    const int largest = PainterTransportButtons::largestIconSide;
    struct Row
    {
        double side;
        int pixels;
    };
    for (const Row& row : {Row {24, 24}, Row {double(largest), largest}, Row {largest + 1.0, largest},
                           Row {20000, largest}, Row {double(INT_MAX), largest}, Row {1e12, largest}}) {
        const QPixmap icon = PainterTransportButtons::renderTintedSvg(":/images/widgets/icon_call_made.svg",
                                                                      QSizeF(row.side, row.side), Qt::red);
        EXPECT_EQ(icon.size(), QSize(row.pixels, row.pixels)) << row.side;
    }
}

// A caption is laid out no wider and no higher than the largest page; one
// that fits is placed as measured.
TEST(CaptionBounds, ACaptionBlockNeverExceedsTheLargestPage)
{
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(13);
    const int at = QFontMetrics(font).horizontalAdvance(QLatin1Char('@'));
    struct Case
    {
        const char* name;
        QSize text;
        QSizeF expected;
    };
    const int largest = CachedLabel::largestShown;
    const Case cases[] = {
        {"fits", {200, 18}, {200.0 + at, 18}},
        {"a 100,000-character line", {1300000, 18}, {double(largest + at), 18}},
        {"100,000 lines", {200, 1800000}, {200.0 + at, double(largest)}},
    };
    for (const Case& c : cases) {
        CachedLabel label;
        CachedLabel::Inputs in;
        in.text = QString(c.text.width() / 13, QLatin1Char('W'));
        in.position = "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM";
        in.alignment = "ID_RESSTR_LISTS_HALIGNMENT_CENTER";
        in.anchor = QRect(0, 0, 100, 40);
        label.place(in, font, c.text);
        EXPECT_EQ(label.rect().size(), c.expected) << c.name;
        // Centred under the anchor by the size it has.
        EXPECT_EQ(label.rect().left(), (100 - std::min(c.text.width(), largest)) / 2) << c.name;
    }
}

// Widgets of every kind with a caption and inner texts of 10,000 characters
// cost as much text work as with 50,000: each measures and lays out only
// what its caption's block (no larger than the largest page) and its inner
// text's lines can show, a few times the characters that room holds.
TEST_F(HostileWidgetFixture, TextWorkIsBoundedByWhatTheWidgetShows)
{
    struct Kind
    {
        const char* type;
        QSize size;
    };
    const Kind kinds[] = {{"ID_RESSTR_WIDGETTYPE_ONOFFBUTTON", {120, 60}},
                          {"ID_RESSTR_WIDGETTYPE_METER", {40, 200}},
                          {"ID_RESSTR_WIDGETTYPE_SLIDER", {60, 300}},
                          {"ID_RESSTR_WIDGETTYPE_DIAL", {100, 100}},
                          {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE", {160, 50}},
                          {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT", {160, 50}},
                          {"ID_RESSTR_WIDGETTYPE_INDICATOR", {100, 60}},
                          {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO", {300, 100}},
                          {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRANSPORT", {300, 100}}};
    const std::string words = "Stage left microphone feed for the main hall ";
    const QFontMetrics metrics(Common::fontFromString(QStringLiteral("Noto Sans,12,-1,5,50,0,0,0,0,0")));
    // What a caption's block holds of the caption's W's, and an inner text's
    // lines of the narrowest character of its words, three times over.
    const int wide = metrics.horizontalAdvance(QLatin1Char('W'));
    const int narrow =
        std::min(metrics.horizontalAdvance(QLatin1Char(' ')), metrics.horizontalAdvance(QLatin1Char('l')));
    qint64 room = 0;
    for (const Kind& kind : kinds)
        room += 3 * ((CachedLabel::largestShown + 2 * metrics.height()) / wide +
                     kind.size.width() * kind.size.height() / (metrics.height() * narrow) + 64);
    std::map<int, TextWork::Totals> work;
    for (const int length : {10000, 50000}) {
        // Texts of their own (labels share the lines of equal texts).
        const std::string first = std::to_string(length) + " ";
        std::string text = first;
        while (int(text.size()) < length)
            text += words;
        const TextWork::Totals before = TextWork::totals();
        for (const Kind& kind : kinds) {
            DictionaryType p = properties(kind.type, kind.size, 12, length);
            p.set(WIDGET_LABEL_TEXT, 0, first + std::string(std::size_t(length), 'W'));
            for (Key key : {WIDGET_TEXT_ONTEXT, WIDGET_TEXT_OFFTEXT})
                p.set(key, 0, text);
            for (Key key : {WIDGET_TEXT_ONVISIBLE, WIDGET_TEXT_OFFVISIBLE, WIDGET_VALUELABEL_VISIBLE})
                p.set(key, 0, true);
            std::unique_ptr<IWidget> widget = createWidget(p, true);
            ASSERT_TRUE(widget) << kind.type;
            QGraphicsItem* item = widget->graphicsItem();
            QStyleOptionGraphicsItem option;
            render(QSize(1024, 768), [&](QPainter& painter) {
                painter.translate(item->pos());
                item->paint(&painter, &option, nullptr);
            });
        }
        const TextWork::Totals& after = TextWork::totals();
        work[length] = {after.measuredCharacters - before.measuredCharacters, after.layouts - before.layouts,
                        after.laidOutCharacters - before.laidOutCharacters};
    }
    EXPECT_EQ(work[50000].measuredCharacters, work[10000].measuredCharacters);
    EXPECT_EQ(work[50000].layouts, work[10000].layouts);
    EXPECT_EQ(work[50000].laidOutCharacters, work[10000].laidOutCharacters);
    EXPECT_LE(work[10000].layouts, qint64(3 * std::size(kinds)));
    EXPECT_LE(work[10000].laidOutCharacters, room);
    EXPECT_LE(work[10000].measuredCharacters, 2 * room);
}

// ---- Font fitting ----

// The fitting as a search through every size, for comparing.
int fitOneByOne(const QFont& font, const QSize& box, const QString& reference, int widgetHeight)
{
    if (reference.isEmpty())
        return 0;
    QFont f = font;
    const auto height = [&](int size) {
        f.setPixelSize(size);
        return QFontMetrics(f).height();
    };
    const bool marked = reference.contains(QLatin1String("00:00")) || reference.contains(QLatin1String("Shuffle"));
    const int H = box.height();
    const int W = box.width();
    int c = int(0.16 * widgetHeight + QFontMetrics(font).height());
    if (c > H) {
        if (H - 1 <= 10) {
            c = H - 1;
        } else {
            c = 10;
            for (int size = H - 1; size > 10; --size) {
                if (height(size) < H) {
                    c = size;
                    break;
                }
            }
        }
    } else if (c < H) {
        int size = c + 1;
        for (; size < H; ++size) {
            if (height(size) > H)
                break;
        }
        c = size < H ? size - 1 : H;
    } else {
        c = QFontInfo(font).pixelSize();
    }
    if (W > 0 && marked) {
        while (c > 10) {
            f.setPixelSize(c);
            if (QFontMetrics(f).horizontalAdvance(QStringLiteral("-Shuffle-")) < W)
                break;
            --c;
        }
    }
    return c;
}

// Measures of the font that count each measurement.
PlayInfo::FontMeasures counted(const QFont& font, int& count)
{
    const PlayInfo::FontMeasures real = PlayInfo::measuresOf(font);
    return {[real, &count](int size) {
                ++count;
                return real.height(size);
            },
            [real, &count](int size) {
                ++count;
                return real.markWidth(size);
            }};
}

TEST(FontFitting, HalvingGivesTheSizeEverySizeInTurnGives)
{
    QFont pixels(QStringLiteral("Noto Sans"));
    pixels.setPixelSize(12);
    QFont points(QStringLiteral("Noto Sans"));
    points.setPointSize(30);
    const QString references[] = {QStringLiteral("00:00"), QStringLiteral("Off"), QStringLiteral("Shuffle"),
                                  QStringLiteral("Play Info"), QString()};
    struct Case
    {
        QSize box;
        int widgetHeight;
    };
    // Boxes lower and higher than the font's natural size, narrow and wide.
    const Case cases[] = {{{100, 9}, 100},   {{60, 35}, 100},   {{0, 35}, 100},    {{300, 70}, 200},
                          {{40, 150}, 1000}, {{600, 350}, 1000}, {{2000, 700}, 2000}, {{90, 30}, 500}};
    for (const QFont& font : {pixels, points}) {
        for (const Case& c : cases) {
            for (const QString& reference : references) {
                int measured = 0;
                const int fitted =
                    PlayInfo::fitPixelSize(font, c.box, reference, c.widgetHeight, counted(font, measured));
                EXPECT_EQ(fitted, fitOneByOne(font, c.box, reference, c.widgetHeight))
                    << c.box.width() << "x" << c.box.height() << " in " << c.widgetHeight << ", "
                    << reference.toStdString() << ", " << font.toString().toStdString();
                EXPECT_LE(measured, 2 * 33) << "two searches by halving";
            }
        }
    }
}

// Widgets of any height, up to the largest int, are fitted in a few dozen
// measurements: two searches halving a range of int sizes.
TEST(FontFitting, AnyHeightTakesABoundedNumberOfMeasurements)
{
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(12);
    const int heights[] = {20000, 200000, 1000000000, INT_MAX};
    for (int height : heights) {
        for (const QString& reference : {QStringLiteral("00:00"), QStringLiteral("Play Info")}) {
            for (double share : {0.35, 0.15}) {
                const QSize box(500, int(share * height));
                int measured = 0;
                const int fitted = PlayInfo::fitPixelSize(font, box, reference, height, counted(font, measured));
                EXPECT_LE(measured, 2 * 33) << height << " " << reference.toStdString();
                EXPECT_GT(fitted, 0) << height;
                EXPECT_LE(fitted, box.height()) << height;
            }
        }
    }
}

// ---- Scrolling lines ----

class ScrollingFixture : public ::testing::Test
{
protected:
    ScrollingFixture()
    {
        clip = new QGraphicsRectItem(box);
        clip->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
        clip->setPen(Qt::NoPen);
        scene.addItem(clip);
        line = new ScrollingTextItem(clip);
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(20);
        line->setFont(font);
        line->setDefaultTextColor(Qt::black);
    }

    // The scene painted with the line's text at `x`; the glyphs drawn.
    QImage paintAt(const QString& text, qreal x)
    {
        const double needed = QFontMetrics(line->font()).boundingRect(text + QLatin1Char('W')).width();
        line->setTextWidth(needed);
        line->show(text, box, needed);
        line->animation()->stop();
        line->setX(x);
        return render(QSize(400, 100), [&](QPainter& p) { scene.render(&p, QRectF(0, 0, 400, 100), QRectF(0, 0, 400, 100)); });
    }

    const QRectF box {50, 20, 300, 40};
    QGraphicsScene scene;
    QGraphicsRectItem* clip = nullptr;
    ScrollingTextItem* line = nullptr;
};

// A frame of a scrolling line draws the glyphs its box shows, whether the
// title has 200 characters or 60,000: the frames of both cost alike.
TEST_F(ScrollingFixture, AFrameDrawsOnlyWhatTheBoxShows)
{
    const QString words = QStringLiteral("Moving titles scroll sideways ");
    const QString shortTitle = words.repeated(200 / words.size() + 1).left(200);
    const QString longTitle = words.repeated(60000 / words.size() + 1).left(60000);
    // Every glyph's advance is at least that of a space; a box shows at most
    // its width in spaces, and the piece on either edge, on each of the
    // lines it crosses (a line is as high as the font).
    const QFontMetrics metrics(line->font());
    const int lines = int(box.height() / metrics.height()) + 1;
    const int boxShows = lines * (int(box.width() / metrics.horizontalAdvance(QLatin1Char(' '))) + 2 * 32);
    // Both bounded by the box, whatever the title's length.
    for (const QString& title : {shortTitle, longTitle}) {
        // Half way out to the left: the box shows the middle of the text.
        const qreal x = box.left() - 1000;
        const QImage frame = paintAt(title, x);
        const int glyphs = line->glyphsLastPainted();
        EXPECT_GT(glyphs, 0) << title.size() << " characters";
        EXPECT_LE(glyphs, boxShows) << title.size() << " characters";
        EXPECT_TRUE(drawnBounds(frame).isValid()) << "the text shows";
        EXPECT_TRUE(box.toAlignedRect().contains(drawnBounds(frame))) << "and only inside its box";
    }
}

// Drawn in pieces, the line looks as the whole text drawn at once, at the
// rest position and scrolled.
TEST_F(ScrollingFixture, PiecesLookAsTheWholeText)
{
    const QString title = QStringLiteral("A title wider than its box, in pieces of glyphs: éàü ÆØÅ 12345");
    for (qreal x : {box.left(), box.left() - 137.5, box.left() + 80.25}) {
        const QImage pieces = paintAt(title, x);
        QStyleOptionGraphicsItem option;
        option.exposedRect = line->boundingRect();
        const QImage whole = render(QSize(400, 100), [&](QPainter& p) {
            p.setClipRect(box);
            p.translate(line->pos());
            line->QGraphicsTextItem::paint(&p, &option, nullptr);
        });
        EXPECT_LE(largestDifference(pieces, whole), 2) << "at " << x;
    }
    // A new text is shaped anew.
    const QImage first = paintAt(QStringLiteral("First text"), box.left());
    const QImage second = paintAt(QStringLiteral("Other text"), box.left());
    EXPECT_NE(first, second);
}

} // namespace
