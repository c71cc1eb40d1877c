// Captions, value read-outs and inner texts far longer than what shows of
// them: only what their room can show is kept, and what is drawn is exactly
// what the whole text draws, for words and unbroken runs, right to left and
// mixed, joined scripts, combining marks, tabs, wrapped and many lines.

#include "View/Utility/Geometry/GeometryFunctions.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Widgets/CachedLabel.h"
#include "View/Widgets/IPainterLabelDelegate.h"
#include "View/Widgets/IPainterTextDelegate.h"
#include "View/Widgets/IPainterValueLabelDelegate.h"
#include "View/Widgets/PainterLabel.h"
#include "View/Widgets/PainterText.h"
#include "View/Widgets/PainterValueLabel.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextOption>

#include <gtest/gtest.h>

#include <algorithm>

using namespace WidgetTest;

namespace {

const QString fontText = QStringLiteral("Noto Sans,12,-1,5,50,0,0,0,0,0");

QString repeated(const QString& piece, int length)
{
    return piece.repeated(length / piece.size() + 1).left(length);
}

// The lines `line` makes, `count` of them.
QString lines(const std::function<QString(int)>& line, int count)
{
    QStringList all;
    for (int i = 0; i < count; ++i)
        all << line(i);
    return all.join(QLatin1Char('\n'));
}

struct LongText
{
    const char* name;
    QString text;
};

// Texts of every kind a page may hold, each far longer than a line of the
// largest page shows.
std::vector<LongText> longTexts()
{
    const QString hebrew = QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd ");
    return {
        {"words", repeated(QStringLiteral("Stage left microphone feed for the main hall "), 10000)},
        {"one unbroken word", QString(10000, QLatin1Char('W'))},
        {"right-to-left words", repeated(hebrew, 10000)},
        {"right to left first, then left-to-right words",
         QStringLiteral("\u05e9\u05dc\u05d5\u05dd First ") + repeated(hebrew + QStringLiteral("Mic 12 input "), 10000)},
        {"joined script",
         repeated(QStringLiteral("\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "), 10000)},
        {"combining marks", repeated(QStringLiteral("e\u0301a\u0300o\u0308 u\u0303\u0323 "), 10000)},
        {"conjuncts",
         repeated(QStringLiteral("\u0928\u092e\u0938\u094d\u0924\u0947 \u0915\u094d\u0937\u093f "), 10000)},
        {"ideographs without spaces", repeated(QStringLiteral("\u6f22\u5b57\u4eee\u540d"), 10000)},
        {"tabs", repeated(QStringLiteral("Ch\t1\tgain "), 10000)},
        {"spaces wider than the page between words",
         QStringLiteral("Main") + QString(3000, QLatin1Char(' ')) + repeated(QStringLiteral("Hall "), 10000)},
        {"more lines than the largest page holds",
         lines([](int i) { return QStringLiteral("Line %1 of the list").arg(i % 100); }, 3000)},
        {"long lines among short ones",
         lines([](int i) { return i % 10 == 3 ? repeated(QStringLiteral("long line words "), 20000)
                                              : QStringLiteral("short %1").arg(i); },
               60)},
    };
}

// ---- Captions ----

struct CaptionInputs : IPainterLabelDelegate
{
    bool isLabelVisible(PainterLabel*) override { return true; }
    int labelMargin(PainterLabel*) override { return 3; }
    QRect labelRect(PainterLabel*) override { return anchor; }
    QString labelFont(PainterLabel*) override { return fontText; }
    QString labelText(PainterLabel*) override { return text; }
    QColor labelColor(PainterLabel*) override { return Qt::darkBlue; }
    std::string labelPosition(PainterLabel*) override { return "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM"; }
    std::string labelAlignment(PainterLabel*) override { return alignment; }

    QRect anchor {0, 0, 300, 40};
    QString text;
    std::string alignment = "ID_RESSTR_LISTS_HALIGNMENT_LEFT";
};

// The caption's block as the whole text measures it: as high as its lines
// and as wide as the widest, each side at most the largest page, one "@"
// wider.
QRectF wholeBlock(const CaptionInputs& inputs)
{
    const QFontMetrics metrics(Common::fontFromString(fontText));
    const QStringList all = inputs.text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : all)
        width = std::max(width, metrics.horizontalAdvance(line));
    const QSize shown(std::min(width, CachedLabel::largestShown),
                      std::min(int(all.size()) * metrics.height(), CachedLabel::largestShown));
    CachedLabel::Inputs in;
    in.position = "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM";
    in.alignment = inputs.alignment;
    in.anchor = inputs.anchor;
    in.margin = 3;
    return QRectF(CachedLabel::topLeft(in, shown),
                  QSizeF(shown.width() + metrics.horizontalAdvance(QLatin1Char('@')), shown.height()));
}

// What drawText draws of `text` in `rect`, on an image just around it.
QImage drawnText(const QRectF& rect, const QString& text, const QTextOption& option = QTextOption())
{
    return render(rect.size().toSize() + QSize(2, 2), [&](QPainter& painter) {
        painter.translate(-rect.topLeft());
        painter.setPen(Qt::darkBlue);
        painter.setFont(Common::fontFromString(fontText));
        painter.drawText(rect, text, option);
    });
}

} // namespace

// A caption keeps only a part of a long text, yet its block is placed and
// drawn as the whole text's, for every alignment of the block.
TEST(LongCaptions, ShowWhatTheWholeTextShows)
{
    for (const LongText& c : longTexts()) {
        for (const char* alignment : {"ID_RESSTR_LISTS_HALIGNMENT_LEFT", "ID_RESSTR_LISTS_HALIGNMENT_CENTER"}) {
            CaptionInputs inputs;
            inputs.text = c.text;
            inputs.alignment = alignment;
            PainterLabel painter(&inputs);
            painter.update();
            const QRectF block = wholeBlock(inputs);
            EXPECT_EQ(painter.label().rect(), block) << c.name << ", " << alignment;
            EXPECT_LT(painter.label().text().size(), c.text.size()) << c.name << ": cut";
            const QImage shown = render(block.size().toSize() + QSize(2, 2), [&](QPainter& p) {
                p.translate(-block.topLeft());
                painter.paint(&p);
            });
            EXPECT_TRUE(shown == drawnText(block, c.text)) << c.name << ", " << alignment;
        }
    }
}

// The lines below all a caption's block can show are neither measured nor
// kept: a caption taller than the largest page is as wide as the lines it
// shows, and a wider line further down does not widen it.
TEST(LongCaptions, ACaptionTallerThanThePageIsAsWideAsTheLinesItShows)
{
    CaptionInputs inputs;
    inputs.text =
        lines([](int i) { return i < 2000 ? QStringLiteral("short") : QStringLiteral("a wider line"); }, 2001);
    PainterLabel painter(&inputs);
    painter.update();
    const QFontMetrics metrics(Common::fontFromString(fontText));
    EXPECT_EQ(painter.label().rect().width(),
              metrics.horizontalAdvance(QStringLiteral("short")) + metrics.horizontalAdvance(QLatin1Char('@')));
    EXPECT_EQ(painter.label().rect().height(), CachedLabel::largestShown);
    EXPECT_FALSE(painter.label().text().contains(QStringLiteral("wider")));
}

TEST(LongCaptions, AShortCaptionIsKeptWhole)
{
    CaptionInputs inputs;
    inputs.text = QStringLiteral("Main\nHall");
    PainterLabel painter(&inputs);
    painter.update();
    EXPECT_EQ(painter.label().text(), inputs.text);
    EXPECT_EQ(painter.label().rect(), wholeBlock(inputs));
}

// ---- Value read-outs ----

struct ValueInputs : IPainterValueLabelDelegate
{
    bool isValueLabelVisible(PainterValueLabel*) override { return true; }
    int valueLabelMargin(PainterValueLabel*) override { return 3; }
    QRect valueLabelRect(PainterValueLabel*) override { return {0, 0, 300, 40}; }
    QString valueLabelFont(PainterValueLabel*) override { return fontText; }
    QString valueLabelText(PainterValueLabel*) override { return text; }
    QColor valueLabelColor(PainterValueLabel*) override { return Qt::darkBlue; }
    std::string valueLabelPosition(PainterValueLabel*) override { return "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM"; }
    std::string valueLabelAlignment(PainterValueLabel*) override { return "ID_RESSTR_LISTS_HALIGNMENT_CENTER"; }

    QString text;
};

// A read-out measured as one line (a new-line counting as a character)
// keeps a part of a long text and shows what the whole shows.
TEST(LongCaptions, AValueReadOutShowsWhatTheWholeTextShows)
{
    const QFontMetrics metrics(Common::fontFromString(fontText));
    for (const LongText& c : longTexts()) {
        ValueInputs inputs;
        inputs.text = c.text;
        PainterValueLabel painter(&inputs);
        painter.update();
        const int width = std::min(metrics.horizontalAdvance(c.text), CachedLabel::largestShown);
        const QRectF block(CachedLabel::alignedX({0, 0, 300, 40}, "ID_RESSTR_LISTS_HALIGNMENT_CENTER", width), 43,
                           width + metrics.horizontalAdvance(QLatin1Char('@')), metrics.height());
        EXPECT_EQ(painter.label().rect(), block) << c.name;
        EXPECT_LT(painter.label().text().size(), c.text.size()) << c.name << ": cut";
        const QImage shown = render(block.size().toSize() + QSize(2, 2), [&](QPainter& p) {
            p.translate(-block.topLeft());
            painter.paint(&p);
        });
        EXPECT_TRUE(shown == drawnText(block, c.text)) << c.name;
    }
}

// ---- Inner texts ----

namespace {

struct TextInputs : IPainterTextDelegate
{
    QPainterPath textPath(PainterText*) override
    {
        QPainterPath path;
        path.addRoundedRect(rect, 12, 12);
        return path;
    }
    QRectF textRect(PainterText*) override { return rect; }
    bool isTextVisible(PainterText*) override { return true; }
    QColor textColor(PainterText*) override { return Qt::darkBlue; }
    QString textFont(PainterText*) override { return fontText; }
    QString text(PainterText*) override { return content; }
    std::string textHorizontalAlignment(PainterText*) override { return horizontal; }
    std::string textVerticalAlignment(PainterText*) override { return vertical; }
    std::string textDirection(PainterText*) override { return direction; }

    QRectF rect;
    QString content;
    std::string horizontal;
    std::string vertical;
    std::string direction;
};

// The whole text's lines that fit and its elision to their widths, as the
// text painter cuts a text without measuring only a part of it.
QString wholeElided(const TextInputs& in)
{
    const QFontMetrics metrics(Common::fontFromString(fontText));
    const QRectF inner = in.rect.adjusted(PainterText::InnerMargin, PainterText::InnerMargin,
                                          -PainterText::InnerMargin, -PainterText::InnerMargin);
    const bool upright = in.direction == "ID_RESSTR_LISTS_DIRECTION_ZERODEGREES";
    const int lineWidth = int(upright ? inner.width() : inner.height());
    const int lineCount = std::max(int((upright ? inner.height() : inner.width()) / metrics.height()), 1);
    const QStringList all = in.content.split(QLatin1Char('\n'));
    const bool dropped = all.size() > lineCount;
    const QString kept = dropped ? all.mid(0, lineCount).join(QLatin1Char('\n')) : in.content;
    QString elided = metrics.elidedText(kept, Qt::ElideRight, lineCount * std::max(lineWidth, 0));
    if (dropped && elided == kept)
        elided += QStringLiteral("...");
    return elided;
}

} // namespace

// An inner text elides a long text to the same text as the whole, and
// draws it as drawText draws it, clipped to the shape, upright and turned,
// for every alignment.
TEST(LongCaptions, AnInnerTextShowsWhatTheWholeTextShows)
{
    const QFont font = Common::fontFromString(fontText);
    struct Placement
    {
        QRectF rect;
        std::string direction;
    };
    const Placement placements[] = {{{0, 0, 220, 90}, "ID_RESSTR_LISTS_DIRECTION_ZERODEGREES"},
                                    {{0, 0, 60, 200}, "ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES"},
                                    {{0, 0, 400, 30}, "ID_RESSTR_LISTS_DIRECTION_ZERODEGREES"}};
    const std::pair<const char*, const char*> alignments[] = {
        {"ID_RESSTR_LISTS_HALIGNMENT_LEFT", "ID_RESSTR_LISTS_VALIGNMENT_TOP"},
        {"ID_RESSTR_LISTS_HALIGNMENT_CENTER", "ID_RESSTR_LISTS_VALIGNMENT_CENTER"},
        {"ID_RESSTR_LISTS_HALIGNMENT_RIGHT", "ID_RESSTR_LISTS_VALIGNMENT_BOTTOM"}};
    std::vector<LongText> texts = longTexts();
    texts.push_back({"short", QStringLiteral("Stage")});
    texts.push_back({"two short lines", QStringLiteral("Main\nHall")});
    for (const LongText& c : texts) {
        for (const Placement& placement : placements) {
            for (const auto& [horizontal, vertical] : alignments) {
                TextInputs inputs;
                inputs.rect = placement.rect;
                inputs.content = c.text;
                inputs.horizontal = horizontal;
                inputs.vertical = vertical;
                inputs.direction = placement.direction;
                PainterText painter(&inputs);
                painter.update();
                const QString expected = wholeElided(inputs);
                const std::string name = std::string(c.name) + ", " + placement.direction + ", " + horizontal;
                EXPECT_EQ(painter.shownText(), expected) << name;
                const QSize size = placement.rect.size().toSize();
                const QImage shown = render(size, [&](QPainter& p) { painter.paint(&p); });
                const QImage whole = render(size, [&](QPainter& p) {
                    p.setPen(Qt::darkBlue);
                    p.setFont(font);
                    p.setClipPath(inputs.textPath(nullptr));
                    QTextOption option(Common::alignmentFromIds(horizontal, vertical));
                    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                    QRectF rect = placement.rect;
                    if (placement.direction != "ID_RESSTR_LISTS_DIRECTION_ZERODEGREES") {
                        const double w = rect.width();
                        const double h = rect.height();
                        p.translate(rect.center());
                        p.rotate(90);
                        p.translate(-rect.center());
                        rect = QRectF(int((w - h) / 2), int((h - w) / 2), int(h), int(w));
                    }
                    p.drawText(rect, expected, option);
                });
                EXPECT_TRUE(shown == whole) << name;
            }
        }
    }
}
