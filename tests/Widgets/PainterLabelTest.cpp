// The caption and value-label painters: placement by position and
// alignment, one-line measuring of the value label, a caption beside a
// shadowed widget.
#include "WidgetTestSupport.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Styles/GraphicsDropShadowEffectEx.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Widgets/ButtonFactoryOnOff.h"
#include "View/Widgets/IPainterLabelDelegate.h"
#include "View/Widgets/CachedLabel.h"
#include "View/Widgets/IPainterValueLabelDelegate.h"
#include "View/Widgets/PainterLabel.h"
#include "View/Widgets/PainterValueLabel.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

#include <QFontMetrics>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QTextOption>

#include <iterator>

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

const QString fontText = QStringLiteral("Noto Sans,12,-1,5,50,0,0,0,0,0");

struct LabelInputs
{
    bool visible = true;
    int margin = 4;
    QRect anchor {10, 20, 100, 40};
    QString text = QStringLiteral("A\nBBB");
    std::string position = "ID_RESSTR_LISTS_LABELPOSITION_TOP";
    std::string alignment = "ID_RESSTR_LISTS_HALIGNMENT_CENTER";
};

// A graphics item that answers for its own caption.
struct CaptionedItem : QGraphicsRectItem, IPainterLabelDelegate
{
    bool isLabelVisible(PainterLabel*) override { return in.visible; }
    int labelMargin(PainterLabel*) override { return in.margin; }
    QRect labelRect(PainterLabel*) override { return in.anchor; }
    QString labelFont(PainterLabel*) override { return fontText; }
    QString labelText(PainterLabel*) override { return in.text; }
    QColor labelColor(PainterLabel*) override { return Qt::black; }
    std::string labelPosition(PainterLabel*) override { return in.position; }
    std::string labelAlignment(PainterLabel*) override { return in.alignment; }

    LabelInputs in;
};

struct ValueInputs : IPainterValueLabelDelegate
{
    bool isValueLabelVisible(PainterValueLabel*) override { return in.visible; }
    int valueLabelMargin(PainterValueLabel*) override { return in.margin; }
    QRect valueLabelRect(PainterValueLabel*) override { return in.anchor; }
    QString valueLabelFont(PainterValueLabel*) override { return fontText; }
    QString valueLabelText(PainterValueLabel*) override { return in.text; }
    QColor valueLabelColor(PainterValueLabel*) override { return Qt::black; }
    std::string valueLabelPosition(PainterValueLabel*) override { return in.position; }
    std::string valueLabelAlignment(PainterValueLabel*) override { return in.alignment; }

    LabelInputs in;
};

QFontMetrics metrics()
{
    return QFontMetrics(Common::fontFromString(fontText));
}

struct PlacementCase
{
    const char* name;
    std::string position;
    std::string alignment;
    int margin;
    // Top-left expected from the anchor (10, 20, 100, 40), the text's width
    // W and height H.
    std::function<QPoint(int W, int H)> expected;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class LabelPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

} // namespace

TEST_P(LabelPlacement, PutsTheTextBlockBesideTheAnchor)
{
    const PlacementCase& c = GetParam();
    CaptionedItem item;
    item.in.position = c.position;
    item.in.alignment = c.alignment;
    item.in.margin = c.margin;
    PainterLabel painter(&item);
    painter.update();
    const int W = metrics().horizontalAdvance(QStringLiteral("BBB"));
    const int H = 2 * metrics().height();
    const int A = metrics().horizontalAdvance(QLatin1Char('@'));
    EXPECT_EQ(painter.label().rect(), QRectF(c.expected(W, H), QSizeF(W + A, H)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LabelPlacement,
    ::testing::Values(
        PlacementCase {"TopCentre", "ID_RESSTR_LISTS_LABELPOSITION_TOP", "ID_RESSTR_LISTS_HALIGNMENT_CENTER", 4,
                       [](int W, int H) { return QPoint(10 + (100 - W) / 2, 20 - H - 4); }},
        PlacementCase {"BottomRight", "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM", "ID_RESSTR_LISTS_HALIGNMENT_RIGHT", 4,
                       [](int W, int) { return QPoint(100 + 10 - W, 20 + 40 + 4); }},
        PlacementCase {"BottomLeft", "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM", "ID_RESSTR_LISTS_HALIGNMENT_LEFT", 2,
                       [](int, int) { return QPoint(10, 62); }},
        PlacementCase {"LeftWithoutGap", "ID_RESSTR_LISTS_LABELPOSITION_LEFT", "ID_RESSTR_LISTS_VALIGNMENT_TOP", 0,
                       [](int W, int) { return QPoint(10 - W, 20); }},
        PlacementCase {"RightBottom", "ID_RESSTR_LISTS_LABELPOSITION_RIGHT", "ID_RESSTR_LISTS_VALIGNMENT_BOTTOM", 3,
                       [](int, int H) { return QPoint(113, 40 + 20 - H); }},
        PlacementCase {"RightCentre", "ID_RESSTR_LISTS_LABELPOSITION_RIGHT", "ID_RESSTR_LISTS_VALIGNMENT_CENTER", 3,
                       [](int, int H) { return QPoint(113, 20 + (40 - H) / 2); }},
        PlacementCase {"Centre", "ID_RESSTR_LISTS_LABELPOSITION_CENTER", "", 9,
                       [](int W, int H) { return QPoint((100 - W) / 2 + 10, (40 - H) / 2 + 20); }},
        PlacementCase {"UnknownPosition", "ID_RESSTR_LISTS_LABELPOSITION_OUTSIDE", "", 4,
                       [](int, int) { return QPoint(0, 0); }}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST(PainterLabel, DrawsTheTextInItsRectangleOnlyWhileVisible)
{
    CaptionedItem item;
    item.in.anchor = QRect(10, 60, 100, 40);
    PainterLabel painter(&item);
    painter.update();
    const auto paint = [&] { return render({140, 120}, [&](QPainter& p) { painter.paint(&p); }); };
    const QRect drawn = drawnBounds(paint());
    EXPECT_TRUE(painter.label().rect().toAlignedRect().adjusted(-1, -1, 1, 1).contains(drawn)) << "drawn inside";
    EXPECT_GT(drawn.height(), metrics().height()) << "two lines";
    item.in.visible = false;
    painter.update();
    EXPECT_EQ(drawnBounds(paint()), QRect());
    EXPECT_FALSE(painter.label().text().isEmpty()) << "the older text stays cached";
}

// A widget with a drop shadow is drawn through the shadow, which keeps only
// what lies inside the widget's bounds and the shadow's margins: a caption
// far outside the button, on any side, still shows in the scene.
class ShadowedCaption : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ShadowedCaption, ShowsBesideTheButton)
{
    DictionaryType p = ButtonFactoryOnOff::instance().defaultProperties(0);
    p.set(WIDGET_APPEARANCE_POSITIONX, 0, 260);
    p.set(WIDGET_APPEARANCE_POSITIONY, 0, 280);
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 80);
    p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 40);
    p.set(WIDGET_LABEL_VISIBLE, 0, true);
    p.set(WIDGET_LABEL_TEXT, 0, std::string("Caption"));
    p.set(WIDGET_LABEL_POSITION, 0, std::string(GetParam()));
    p.set(WIDGET_LABEL_MARGIN, 0, 120);
    p.set(WIDGET_APPEARANCE_EFFECTTYPE, 0, std::string("ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT"));
    std::unique_ptr<IWidget> button = createWidget(p, false);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(dynamic_cast<Common::GraphicsDropShadowEffectEx*>(button->graphicsItem()->graphicsEffect()), nullptr);
    QGraphicsScene scene(0, 0, 600, 600);
    scene.addItem(button->graphicsItem());
    const QImage image = render({600, 600}, [&](QPainter& painter) { scene.render(&painter); });
    scene.removeItem(button->graphicsItem());
    // Everything outside the button and a wide band around it for its
    // border, its shadow and its status icon: only the caption draws there.
    QImage outside = image;
    QPainter blank(&outside);
    blank.fillRect(QRect(160, 180, 280, 240), Qt::white);
    blank.end();
    EXPECT_NE(drawnBounds(outside), QRect()) << "the caption is drawn outside the button";
}

INSTANTIATE_TEST_SUITE_P(Sides, ShadowedCaption,
                         ::testing::Values("ID_RESSTR_LISTS_LABELPOSITION_TOP", "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM",
                                           "ID_RESSTR_LISTS_LABELPOSITION_LEFT",
                                           "ID_RESSTR_LISTS_LABELPOSITION_RIGHT"));

TEST(PainterValueLabel, MeasuresItsTextAsOneLine)
{
    ValueInputs inputs;
    inputs.in.text = QStringLiteral("-10.0\ndB");
    inputs.in.position = "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM";
    inputs.in.alignment = "ID_RESSTR_LISTS_HALIGNMENT_LEFT";
    PainterValueLabel painter(&inputs);
    painter.update();
    EXPECT_EQ(painter.label().rect().height(), metrics().height());
    EXPECT_EQ(painter.label().rect().topLeft(), QPointF(10, 64));
}

// A value read-out follows each new value (updateText) but keeps what the
// last full update read: the same block as a full update of that text.
TEST(PainterValueLabel, ANewTextKeepsTheOtherInputsUntilTheNextUpdate)
{
    ValueInputs inputs;
    inputs.in.text = QStringLiteral("-10.0 dB");
    PainterValueLabel painter(&inputs);
    painter.update();
    inputs.in.text = QStringLiteral("-100.0 dB");
    inputs.in.margin = 30;
    painter.updateText();
    ValueInputs expected;
    expected.in.text = QStringLiteral("-100.0 dB");
    PainterValueLabel fresh(&expected);
    fresh.update();
    EXPECT_EQ(painter.label().text(), QStringLiteral("-100.0 dB"));
    EXPECT_EQ(painter.label().rect(), fresh.label().rect()) << "the margin waits for a full update";
    painter.update();
    EXPECT_NE(painter.label().rect(), fresh.label().rect());
}

// Renders on an image of 144 dots per inch, where a font's points are more
// pixels than on the screen.
QImage onDenserImage(const std::function<void(QPainter&)>& draw)
{
    QImage image(QSize(220, 120), QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(5669);
    image.setDotsPerMeterY(5669);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

// A label keeps its text's layout between paints: what it draws, from the
// first paint and from the kept layout, is what QPainter::drawText draws
// for the same text, font and rectangle, on plain and transformed painters,
// for texts that fit, wrap, reach past the rectangle or run right to left.
TEST(CachedLabel, DrawsWhatDrawTextDraws)
{
    struct Case
    {
        const char* name;
        QString font;
        QString text;
        QSize size; // the measure handed to place(); the rectangle is one "@" wider
    };
    const QString small = QStringLiteral("DejaVu Serif,9,-1,5,75,1,0,0,0,0");
    const QString large = QStringLiteral("Noto Sans,20,-1,5,50,0,0,0,0,0");
    const Case cases[] = {
        {"value", fontText, QStringLiteral("-12.34 dB"), {}},
        {"kerning and ligatures", large, QStringLiteral("AV To ffi"), {}},
        {"trailing space", fontText, QStringLiteral("10 "), {}},
        {"underlined", QStringLiteral("Noto Sans,14,-1,5,50,0,1,1,0,0"), QStringLiteral("-3.5 dB"), {}},
        {"accents", small, QStringLiteral("\u00c5ngstr\u00f6m \u2153 caf\u00e9"), {}},
        {"right to left", fontText, QStringLiteral("\u05e9\u05dc\u05d5\u05dd 42"), {}},
        // The same text and font as one line, then in a rectangle too narrow
        // for it: the line another label shaped is not drawn unwrapped.
        {"whole", large, QStringLiteral("two words"), {}},
        {"wraps", large, QStringLiteral("two words"), {10, 60}},
        {"cut at the bottom", large, QStringLiteral("tall"), {60, 8}},
        {"lines", fontText, QStringLiteral("A\nBBB"), {40, 40}},
        // drawText lays a text with a default option out in the direction of
        // its first strong character, whatever the painter's direction.
        {"right to left first", fontText, QStringLiteral("\u05e9\u05dc\u05d5\u05dd abc 42"), {}},
        {"lines with a return and a tab", fontText, QStringLiteral("A\r\nB\tC\nDD"), {90, 60}},
        {"lines that wrap", large, QStringLiteral("two words\nand three more"), {60, 200}},
        {"lines cut at the bottom", fontText, QStringLiteral("one\ntwo\nthree\nfour"), {60, 30}},
    };
    const std::function<void(QPainter&)> painters[] = {
        [](QPainter&) {},
        [](QPainter& p) { p.translate(0.5, 0.25); },
        [](QPainter& p) { p.scale(1.5, 1.5); },
    };
    for (const Case& c : cases) {
        const QFont font = Common::fontFromString(c.font);
        CachedLabel label;
        // Measured as a value label measures its text: the layout made for
        // the measure is the one painted.
        const QSize size = c.size.isEmpty() ? QSize(label.lineWidth(c.text, font, QFontMetrics(font)),
                                                     QFontMetrics(font).height())
                                            : c.size;
        CachedLabel::Inputs in;
        in.text = c.text;
        in.color = Qt::darkBlue;
        in.position = "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM";
        in.alignment = "ID_RESSTR_LISTS_HALIGNMENT_LEFT";
        in.anchor = QRect(7, 3, 40, 10);
        label.setVisible(true);
        label.place(in, font, size);
        for (std::size_t p = 0; p < std::size(painters); ++p) {
            const auto expected = render(QSize(220, 120), [&](QPainter& painter) {
                painters[p](painter);
                painter.setPen(Qt::darkBlue);
                painter.setFont(font);
                painter.drawText(label.rect(), c.text, QTextOption());
            });
            for (const char* paint : {"first", "kept"}) {
                const auto shown = render(QSize(220, 120), [&](QPainter& painter) {
                    painters[p](painter);
                    label.paint(&painter);
                });
                EXPECT_EQ(shown, expected) << c.name << ", painter " << p << ", " << paint << " paint";
            }
        }
        // On a device of another resolution.
        EXPECT_EQ(onDenserImage([&](QPainter& painter) { label.paint(&painter); }),
                  onDenserImage([&](QPainter& painter) {
                      painter.setPen(Qt::darkBlue);
                      painter.setFont(font);
                      painter.drawText(label.rect(), c.text, QTextOption());
                  }))
            << c.name << ", at 144 dpi";
        // Placed again with another text: the kept layout is not used.
        in.text = c.text + QStringLiteral("7");
        label.place(in, font, size);
        const auto expected = render(QSize(220, 120), [&](QPainter& painter) {
            painter.setPen(Qt::darkBlue);
            painter.setFont(font);
            painter.drawText(label.rect(), in.text, QTextOption());
        });
        EXPECT_EQ(render(QSize(220, 120), [&](QPainter& painter) { label.paint(&painter); }), expected)
            << c.name << ", placed again";
    }
}

// A text kept for a rectangle and an option (an inner text's alignment,
// wrap mode and direction) draws what drawText draws with that option, at
// the first paint and from the kept layout, upright and turned.
TEST(CachedLabel, DrawsWhatDrawTextDrawsWithAnOption)
{
    const QFont font = Common::fontFromString(fontText);
    const QString texts[] = {
        QStringLiteral("Stage"),
        QStringLiteral("one two three four five six seven"),
        QStringLiteral("Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"),
        QStringLiteral("A\nBBB\ncc cc cc cc cc cc cc cc"),
        QStringLiteral("tab\there  "),
        QStringLiteral("\u05e9\u05dc\u05d5\u05dd abc \u05e2\u05d5\u05dc\u05dd def"),
    };
    // Every alignment, both wrap modes, the application's direction and
    // right to left.
    std::vector<QTextOption> options;
    for (const Qt::Alignment horizontal : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
        for (const Qt::Alignment vertical : {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom}) {
            for (const auto wrap : {QTextOption::WordWrap, QTextOption::WrapAtWordBoundaryOrAnywhere}) {
                QTextOption option(horizontal | vertical);
                option.setWrapMode(wrap);
                options.push_back(option);
                option.setTextDirection(Qt::RightToLeft);
                options.push_back(option);
            }
        }
    }
    const QRectF rects[] = {{10, 5, 150, 70}, {10, 5, 70, 30}};
    const std::function<void(QPainter&)> painters[] = {
        [](QPainter&) {},
        [](QPainter& p) {
            p.translate(100, 50);
            p.rotate(90);
            p.translate(-100, -50);
        },
    };
    for (const QString& text : texts) {
        for (const QTextOption& option : options) {
            for (const QRectF& rect : rects) {
                CachedLabel label;
                label.setVisible(true);
                label.show(rect, text, font, Qt::darkBlue, option);
                for (std::size_t p = 0; p < std::size(painters); ++p) {
                    const auto expected = render(QSize(200, 100), [&](QPainter& painter) {
                        painters[p](painter);
                        painter.setPen(Qt::darkBlue);
                        painter.setFont(font);
                        painter.drawText(rect, text, option);
                    });
                    for (const char* paint : {"first", "kept"}) {
                        const auto shown = render(QSize(200, 100), [&](QPainter& painter) {
                            painters[p](painter);
                            label.paint(&painter);
                        });
                        EXPECT_EQ(shown, expected)
                            << text.toStdString() << ", alignment " << int(option.alignment()) << ", wrap "
                            << option.wrapMode() << ", direction " << option.textDirection() << ", "
                            << rect.width() << " wide, painter " << p << ", " << paint << " paint";
                    }
                }
            }
        }
    }
}

// A line is measured as the font's metrics measure it, whether the label
// shapes it for its layout or leaves it to the metrics.
TEST(CachedLabel, MeasuresALineAsTheFontMetricsDo)
{
    const QString texts[] = {
        QStringLiteral("-12.34 dB"), QStringLiteral("-inf"), QStringLiteral("1,000.5 kHz"), QStringLiteral("W"),
        QStringLiteral("AV To ffi Wa"), QStringLiteral("\u00c5\u00c4\u00d6 \u00e9"), QStringLiteral("\u05e9\u05dc\u05d5\u05dd 42"),
        QStringLiteral("abc \u05e9\u05dc\u05d5\u05dd def"), QStringLiteral(" lead"), QStringLiteral("trail  "),
        QStringLiteral("a\tb"), QStringLiteral("x\ny"), QString(),
    };
    const QString fonts[] = {fontText, QStringLiteral("DejaVu Serif,9,-1,5,75,1,0,0,0,0"),
                             QStringLiteral("Noto Sans,-1,13,5,50,0,0,0,0,0")};
    for (const QString& description : fonts) {
        const QFont font = Common::fontFromString(description);
        const QFontMetrics metrics(font);
        for (const QString& text : texts) {
            CachedLabel label;
            EXPECT_EQ(label.lineWidth(text, font, metrics), metrics.horizontalAdvance(text))
                << description.toStdString() << ": \"" << text.toStdString() << "\"";
        }
    }
}

// A font given in points is as many pixels as the device's resolution
// makes it: a label measured for the screen draws on a denser device what
// drawText draws there.
TEST(CachedLabel, AFontInPointsIsLaidOutForTheDevice)
{
    QFont font(QStringLiteral("Noto Sans"));
    font.setPointSize(11);
    const QString text = QStringLiteral("-12.34 dB");
    CachedLabel label;
    CachedLabel::Inputs in;
    in.text = text;
    in.color = Qt::darkBlue;
    in.position = "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM";
    in.alignment = "ID_RESSTR_LISTS_HALIGNMENT_LEFT";
    in.anchor = QRect(7, 3, 40, 10);
    label.setVisible(true);
    label.place(in, font, QSize(label.lineWidth(text, font, QFontMetrics(font)), QFontMetrics(font).height()));
    const QImage expected = onDenserImage([&](QPainter& painter) {
        painter.setPen(Qt::darkBlue);
        painter.setFont(font);
        painter.drawText(label.rect(), text, QTextOption());
    });
    EXPECT_EQ(onDenserImage([&](QPainter& painter) { label.paint(&painter); }), expected);
}
