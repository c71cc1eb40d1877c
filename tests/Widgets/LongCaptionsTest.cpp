// Captions, value read-outs and inner texts far longer than what shows of
// them: only what their room can show is kept, and what is drawn is exactly
// what the whole text draws, for words and unbroken runs, right to left and
// mixed, joined scripts, combining marks, tabs, wrapped and many lines, a
// word followed by a long unbroken run, runs under explicit embeddings,
// overrides, isolates and marks, numbers and deeper runs inside runs of the
// other direction, on the painters and on the widgets.

#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/GeometryFunctions.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Widgets/CachedLabel.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/IPainterLabelDelegate.h"
#include "View/Widgets/IPainterTextDelegate.h"
#include "View/Widgets/IPainterValueLabelDelegate.h"
#include "View/Widgets/PainterLabel.h"
#include "View/Widgets/PainterText.h"
#include "View/Widgets/PainterValueLabel.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetSurfaceDelegate.h"
#include "tests/Support/RecordingControllerLink.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QFontMetrics>
#include <QGraphicsItem>
#include <QStringList>
#include <QStyleOptionGraphicsItem>
#include <QTextOption>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace WidgetTest;

namespace {

const QString fontText = QStringLiteral("Noto Sans,12,-1,5,50,0,0,0,0,0");

QString repeated(const QString& piece, int length)
{
    return piece.repeated(length / piece.size() + 1).left(length);
}

// `length` characters of `alphabet` in an order that never repeats itself
// over a few characters, so that no two stretches of the run draw alike.
QString scrambled(const QString& alphabet, int length)
{
    QString run(length, QChar());
    quint32 state = 12345;
    for (QChar& c : run) {
        state = state * 1103515245u + 12345u;
        c = alphabet.at(int((state >> 16) % quint32(alphabet.size())));
    }
    return run;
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
    std::string name;
    QString text;
    // Far wider than the largest page, so that only a part of it is kept.
    bool cut = true;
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

// A word and then a run of `length` characters with no break opportunity, in
// several scripts and both directions; the run with no word before it; and a
// word and a long run on the first of a few lines. Such a line is wider than
// the largest page from a few hundred characters on, and its run never goes
// to a line of its own: the whole text's block is as wide as its widest line.
std::vector<LongText> wordsThenRuns()
{
    const QString word = QStringLiteral("C01 ");
    const QString latin = QStringLiteral("Stagemicrophonefeedforthemainhall");
    const QString hebrewWord = QStringLiteral("\u05e9\u05dc\u05d5\u05dd ");
    const QString hebrew = QStringLiteral("\u05d0\u05d1\u05d2\u05d3\u05d4\u05d5\u05d6\u05d7\u05d8\u05d9\u05db"
                                          "\u05dc\u05de\u05e0\u05e1\u05e2\u05e4\u05e6\u05e7\u05e8\u05e9\u05ea");
    const QString arabic = QStringLiteral("\u0628\u062a\u062c\u062d\u0633\u0639\u0641\u0642\u0643\u0644\u0645"
                                          "\u0646\u0647\u064a\u0627\u062f\u0631\u0661\u0662");
    const QString digits = QStringLiteral("0123456789");
    const QChar lre(0x202a), rle(0x202b), pdf(0x202c), lro(0x202d), rlo(0x202e);
    const QChar lri(0x2066), rli(0x2067), fsi(0x2068), pdi(0x2069);
    std::vector<LongText> texts;
    for (const int length : {600, 2000, 10000}) {
        const std::string of = ", " + std::to_string(length);
        // From 2,000 characters on, every one is far wider than the page.
        const bool cut = length >= 2000;
        texts.push_back({"Latin letters after a word" + of, word + repeated(latin, length), cut});
        // A run of the other direction than its line's is drawn reversed:
        // it shows its end next to the word.
        texts.push_back({"Hebrew letters after a word" + of, word + scrambled(hebrew, length), cut});
        texts.push_back({"joined letters and numbers after a word" + of,
                         word + scrambled(arabic, length) + QStringLiteral(" end"), cut});
        texts.push_back({"Latin letters after a Hebrew word" + of, hebrewWord + scrambled(latin, length), cut});
        texts.push_back({"letters with combining marks after a word" + of,
                         word + repeated(QStringLiteral("e\u0301a\u0300o\u0308u\u0303\u0323"), length), cut});
        texts.push_back({"a URL after a word" + of,
                         word + QStringLiteral("https://panel.example.invalid/") +
                             repeated(QStringLiteral("mixer/channel/input/"), length),
                         cut});
        texts.push_back({"ideographs after a word" + of,
                         word + repeated(QStringLiteral("\u6f22\u5b57\u4eee\u540d"), length), cut});
        texts.push_back({"Latin letters with no word before them" + of, repeated(latin, length), cut});
        // Drawn from the block's left edge, a right-to-left line shows its
        // end there.
        texts.push_back({"Hebrew letters after a Hebrew word" + of, hebrewWord + scrambled(hebrew, length), cut});
        // Under an override every character leans the override's way until
        // the matching closing or the end of the line; overrides nest with
        // embeddings and isolates, a closing with nothing open closes
        // nothing, and what opens an override is kept where the run is cut.
        texts.push_back({"Latin letters under a right-to-left override after a word" + of,
                         word + rlo + scrambled(latin, length) + pdf + QStringLiteral(" end"), cut});
        texts.push_back({"Hebrew letters under a left-to-right override after a Hebrew word" + of,
                         hebrewWord + lro + scrambled(hebrew, length) + pdf + QStringLiteral(" \u05e1\u05d5\u05e3"),
                         cut});
        texts.push_back({"Hebrew letters under an unterminated left-to-right override after a Hebrew word" + of,
                         hebrewWord + lro + scrambled(hebrew, length), cut});
        texts.push_back({"Latin letters under an unterminated right-to-left override after a word" + of,
                         word + rlo + scrambled(latin, length), cut});
        texts.push_back({"a left-to-right override in a right-to-left embedding after a word" + of,
                         word + rle + lro + scrambled(hebrew, length) + pdf + pdf + QStringLiteral(" end"), cut});
        texts.push_back({"a right-to-left override in a left-to-right embedding after a Hebrew word" + of,
                         hebrewWord + lre + rlo + scrambled(latin, length) + pdf + pdf, cut});
        texts.push_back({"a right-to-left override in a left-to-right isolate after a word" + of,
                         word + lri + rlo + scrambled(latin, length) + pdi + QStringLiteral(" end"), cut});
        texts.push_back({"a left-to-right override in a right-to-left isolate after a Hebrew word" + of,
                         hebrewWord + rli + lro + scrambled(hebrew, length) + pdi, cut});
        texts.push_back({"closings with nothing open, then a right-to-left override" + of,
                         word + pdf + pdi + rlo + scrambled(latin, length), cut});
        texts.push_back({"an override closed early, then Latin letters" + of,
                         word + rlo + QStringLiteral("ab") + pdf + pdf + scrambled(latin, length), cut});
        // The run of the other direction goes on under an override: what
        // opens the override lies in the part of the run that does not show.
        texts.push_back({"Hebrew letters, then Latin letters under a right-to-left override, after a word" + of,
                         word + scrambled(hebrew, length / 2) + rlo + scrambled(latin, length / 2), cut});
        texts.push_back({"Latin letters, then Hebrew letters under a left-to-right override, after a Hebrew word" + of,
                         hebrewWord + scrambled(latin, length / 2) + lro + scrambled(hebrew, length / 2) + pdf +
                             QStringLiteral(" \u05e1\u05d5\u05e3"),
                         cut});
        // Marks lean as letters do and take no room; an isolate whose
        // direction its first letter gives.
        texts.push_back({"Latin letters after a word and a right-to-left mark" + of,
                         word + QChar(0x200f) + scrambled(latin, length), cut});
        texts.push_back({"Hebrew letters between left-to-right marks after a word" + of,
                         word + repeated(hebrew.left(5) + QChar(0x200e), length), cut});
        texts.push_back({"Hebrew letters in a first-strong isolate after a word" + of,
                         word + fsi + scrambled(hebrew, length) + pdi + QStringLiteral(" end"), cut});
        texts.push_back({"Latin letters in a first-strong isolate after a Hebrew word" + of,
                         hebrewWord + fsi + scrambled(latin, length) + pdi, cut});
        // Numbers and runs of the other direction inside a run are drawn in
        // their own direction within it: European digits after an Arabic
        // letter or mark are Arabic numbers, a number after a Hebrew or
        // Latin letter leans with it, and an embedding or isolate inside a
        // run of the other direction is drawn the other way round again.
        texts.push_back({"digits after an Arabic letter mark after a word" + of,
                         word + QChar(0x061c) + scrambled(digits, length), cut});
        texts.push_back({"digits after an Arabic word after a word" + of,
                         word + arabic.left(5) + QStringLiteral(" ") + scrambled(digits, length) + QStringLiteral(" end"),
                         cut});
        texts.push_back({"Hebrew letters, digits and Hebrew letters after a word" + of,
                         word + scrambled(hebrew, length / 2) + QStringLiteral(" ") + scrambled(digits, length / 2) +
                             QStringLiteral(" ") + hebrew.left(4),
                         cut});
        texts.push_back({"Latin letters in an embedding in a right-to-left embedding after a word" + of,
                         word + rle + scrambled(hebrew, length / 2) + lre + scrambled(latin, length / 2) + pdf +
                             hebrew.left(4) + pdf + QStringLiteral(" end"),
                         cut});
        texts.push_back({"Latin letters in an isolate in a right-to-left isolate after a word" + of,
                         word + rli + scrambled(hebrew, length / 2) + lri + scrambled(latin, length / 2) + pdi +
                             hebrew.left(4) + pdi + QStringLiteral(" end"),
                         cut});
        texts.push_back({"Latin letters and digits after a Hebrew word" + of,
                         hebrewWord + scrambled(latin, length) + QStringLiteral(" ") + scrambled(digits, 40), cut});
    }
    texts.push_back({"a word and a long run, then short lines",
                     word + repeated(latin, 10000) + QStringLiteral("\nMain\nHall")});
    texts.push_back({"a Hebrew word and a long run, then short lines",
                     hebrewWord + scrambled(hebrew, 10000) + QStringLiteral("\n\u05d0\u05d1\nHall")});
    // An override goes on over the lines below until it is closed, on the
    // long line or below it.
    texts.push_back({"an override left open over the lines below",
                     word + rlo + scrambled(latin, 10000) + QStringLiteral("\nMain\nHall")});
    texts.push_back({"an override closed at the end of a long line",
                     word + rlo + scrambled(latin, 10000) + pdf + QStringLiteral("\nMain\nHall")});
    texts.push_back({"an override closed on the line below a long line",
                     hebrewWord + lro + scrambled(hebrew, 10000) + QStringLiteral("\n\u05d0\u05d1") + pdf +
                         QStringLiteral("\u05d2\nHall")});
    return texts;
}

// The widest line of a text, as QFontMetrics measures it.
int widestLine(const QString& text)
{
    const QFontMetrics metrics(Common::fontFromString(fontText));
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

// How the whole text draws in a block: with a default option, which wraps
// none of its lines in a block as wide as the widest; in a block cut to the
// largest page its lines stay as they are, unwrapped, clipped at its edge.
QTextOption wholeOption(const QString& text)
{
    QTextOption option;
    if (widestLine(text) > CachedLabel::largestShown)
        option.setWrapMode(QTextOption::NoWrap);
    return option;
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

// The block of a caption below `anchor`: as high as its lines and as wide as
// the widest, one "@" wider; each side at most the largest page unless
// `limited` is false.
QRectF blockBelow(const QRect& anchor, int margin, const std::string& alignment, const QString& text,
                  bool limited = true)
{
    const QFontMetrics metrics(Common::fontFromString(fontText));
    QSize size(widestLine(text), int(text.count(QLatin1Char('\n')) + 1) * metrics.height());
    if (limited)
        size = size.boundedTo(QSize(CachedLabel::largestShown, CachedLabel::largestShown));
    CachedLabel::Inputs in;
    in.position = "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM";
    in.alignment = alignment;
    in.anchor = anchor;
    in.margin = margin;
    return QRectF(CachedLabel::topLeft(in, size),
                  QSizeF(size.width() + metrics.horizontalAdvance(QLatin1Char('@')), size.height()));
}

// The caption's block as the whole text measures it.
QRectF wholeBlock(const CaptionInputs& inputs, bool limited = true)
{
    return blockBelow(inputs.anchor, 3, inputs.alignment, inputs.text, limited);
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
// drawn as the whole text's, for every alignment of the block. A left
// aligned block starts where the whole text's own block does, however much
// wider than the page that is, and draws what the whole text draws there.
TEST(LongCaptions, ShowWhatTheWholeTextShows)
{
    std::vector<LongText> texts = longTexts();
    const std::vector<LongText> runs = wordsThenRuns();
    texts.insert(texts.end(), runs.begin(), runs.end());
    for (const LongText& c : texts) {
        for (const char* alignment : {"ID_RESSTR_LISTS_HALIGNMENT_LEFT", "ID_RESSTR_LISTS_HALIGNMENT_CENTER"}) {
            const std::string name = c.name + ", " + alignment;
            CaptionInputs inputs;
            inputs.text = c.text;
            inputs.alignment = alignment;
            PainterLabel painter(&inputs);
            painter.update();
            const QRectF block = wholeBlock(inputs);
            EXPECT_EQ(painter.label().rect(), block) << name;
            if (c.cut) {
                EXPECT_LT(painter.label().text().size(), c.text.size()) << c.name << ": cut";
            }
            const QImage shown = render(block.size().toSize() + QSize(2, 2), [&](QPainter& p) {
                p.translate(-block.topLeft());
                painter.paint(&p);
            });
            EXPECT_EQ(differingPixels(shown, drawnText(block, c.text, wholeOption(c.text))), 0) << name;
            if (std::string(alignment) == "ID_RESSTR_LISTS_HALIGNMENT_LEFT") {
                const QRectF own = wholeBlock(inputs, false);
                const QImage whole = render(block.size().toSize() + QSize(2, 2), [&](QPainter& p) {
                    p.translate(-block.topLeft());
                    p.setPen(Qt::darkBlue);
                    p.setFont(Common::fontFromString(fontText));
                    p.setClipRect(block);
                    p.drawText(own, c.text);
                });
                EXPECT_EQ(differingPixels(shown, whole), 0) << name << ": in the whole text's own block";
            }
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
    std::vector<LongText> texts = longTexts();
    const std::vector<LongText> runs = wordsThenRuns();
    texts.insert(texts.end(), runs.begin(), runs.end());
    for (const LongText& c : texts) {
        ValueInputs inputs;
        inputs.text = c.text;
        PainterValueLabel painter(&inputs);
        painter.update();
        const int width = std::min(metrics.horizontalAdvance(c.text), CachedLabel::largestShown);
        const QRectF block(CachedLabel::alignedX({0, 0, 300, 40}, "ID_RESSTR_LISTS_HALIGNMENT_CENTER", width), 43,
                           width + metrics.horizontalAdvance(QLatin1Char('@')), metrics.height());
        EXPECT_EQ(painter.label().rect(), block) << c.name;
        if (c.cut) {
            EXPECT_LT(painter.label().text().size(), c.text.size()) << c.name << ": cut";
        }
        const QImage shown = render(block.size().toSize() + QSize(2, 2), [&](QPainter& p) {
            p.translate(-block.topLeft());
            painter.paint(&p);
        });
        QTextOption option;
        if (metrics.horizontalAdvance(c.text) > CachedLabel::largestShown)
            option.setWrapMode(QTextOption::NoWrap);
        EXPECT_EQ(differingPixels(shown, drawnText(block, c.text, option)), 0) << c.name;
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
    const std::vector<LongText> runs = wordsThenRuns();
    texts.insert(texts.end(), runs.begin(), runs.end());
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
                const std::string name = c.name + ", " + placement.direction + ", " + horizontal;
                EXPECT_EQ(painter.shownText(), expected) << name;
                const QSize size = placement.rect.size().toSize();
                const QImage shown = render(size, [&](QPainter& p) { painter.paint(&p); });
                const QImage whole = render(size, [&](QPainter& p) {
                    p.setPen(Qt::darkBlue);
                    p.setFont(font);
                    p.setClipPath(inputs.textPath(nullptr));
                    QTextOption option(Common::alignmentFromIds(inputs.horizontal, inputs.vertical));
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
                EXPECT_EQ(differingPixels(shown, whole), 0) << name;
            }
        }
    }
}

// ---- Widgets ----

// The on/off button, the meter and the value box draw a caption of a word
// and a long run below them, left aligned and centred, as the whole text
// draws in the caption's block: the caption is the last thing each draws,
// over the widget as it draws without one.
TEST(LongCaptions, WidgetsShowWhatTheWholeCaptionShows)
{
    RecordingControllerLink link;
    link.deviceModels[7] = "DZM";
    struct Kind
    {
        const char* type;
        QSize size;
    };
    const Kind kinds[] = {{"ID_RESSTR_WIDGETTYPE_ONOFFBUTTON", {120, 60}},
                          {"ID_RESSTR_WIDGETTYPE_METER", {40, 200}},
                          {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE", {160, 50}}};
    const QSize page(1024, 480);
    const QFont font = Common::fontFromString(fontText);
    const std::vector<LongText> texts = wordsThenRuns();
    for (const Kind& kind : kinds) {
        for (const char* alignment : {"ID_RESSTR_LISTS_HALIGNMENT_LEFT", "ID_RESSTR_LISTS_HALIGNMENT_CENTER"}) {
            for (const LongText& c : texts) {
                const std::string name = std::string(kind.type) + ", " + alignment + ", " + c.name;
                // The widget at (300, 200) with the caption shown or not, and
                // what `over` draws on top in the widget's coordinates.
                const auto draw = [&](bool captioned, const std::function<void(QPainter&, const WidgetBase&)>& over) {
                    DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties(kind.type);
                    p.set(WIDGET_APPEARANCE_POSITIONX, 0, 300);
                    p.set(WIDGET_APPEARANCE_POSITIONY, 0, 200);
                    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, kind.size.width());
                    p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, kind.size.height());
                    p.set(WIDGET_LABEL_FONT, 0, fontText.toStdString());
                    p.set(WIDGET_LABEL_TEXT, 0, c.text.toStdString());
                    p.set(WIDGET_LABEL_POSITION, 0, std::string("ID_RESSTR_LISTS_LABELPOSITION_BOTTOM"));
                    p.set(WIDGET_LABEL_HALIGNMENT, 0, std::string(alignment));
                    p.set(WIDGET_LABEL_VISIBLE, 0, captioned);
                    std::unique_ptr<IWidget> widget = createWidget(p, true);
                    QGraphicsItem* item = widget ? widget->graphicsItem() : nullptr;
                    const auto* base = dynamic_cast<const WidgetBase*>(item);
                    if (!base) {
                        ADD_FAILURE() << name << ": no widget";
                        return QImage();
                    }
                    QStyleOptionGraphicsItem option;
                    return render(page, [&](QPainter& painter) {
                        painter.translate(item->pos());
                        item->paint(&painter, &option, nullptr);
                        if (over)
                            over(painter, *base);
                    });
                };
                const QImage shown = draw(true, {});
                const QImage whole = draw(false, [&](QPainter& painter, const WidgetBase& widget) {
                    // Below the frame, which reaches the border's width out.
                    const int b = WidgetSurfaceDelegate::effectiveBorderWidth(widget);
                    const QRect anchor(-b, -b, kind.size.width() + 2 * b, kind.size.height() + 2 * b);
                    painter.setPen(widget.colorValue(WIDGET_LABEL_COLOR));
                    painter.setFont(font);
                    painter.drawText(blockBelow(anchor, widget.intValue(WIDGET_LABEL_MARGIN), alignment, c.text),
                                     c.text, wholeOption(c.text));
                });
                EXPECT_EQ(differingPixels(shown, whole), 0) << name;
            }
        }
    }
}
