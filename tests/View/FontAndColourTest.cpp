/*
 * Checks the helpers that turn font descriptions and colour texts into Qt values and those that
 * dress widgets. Font descriptions stay strings in Qt's comma-separated form, so most font tests
 * compare text with text and build a QFont only where the resolved family matters. The colour
 * tests go through a dictionary of components in both directions. The tests share no fixture, but
 * they need a running QApplication and Noto Sans in its font database, and the cursor test changes
 * application-wide state.
 */
#include "Model/PropertyKeys.h"
#include "View/Utility/Properties/ColourFunctions.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Geometry/WidgetHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

TEST(FontFunctions, NormalizeKeepsTableFamiliesAndTheirFaces)
{
    struct Case { const char* in; const char* out; };
    // The fifth field is the weight (50 normal, 75 bold) and the sixth the italic flag. Arial
    // keeps 75 and 1, while Noto Sans Mono keeps its family but drops to 50 and 0. A family not
    // matched exactly is replaced and loses its face too; the size of 12 survives in each case.
    const Case cases[] = {
        {"Arial,12,-1,5,75,1,0,0,0,0", "Arial,12,-1,5,75,1,0,0,0,0"},
        {"Noto Sans Mono,12,-1,5,75,1,0,0,0,0", "Noto Sans Mono,12,-1,5,50,0,0,0,0,0"},
        {"Comic Sans MS,12,-1,5,75,0,0,0,0,0", "Noto Sans CJK JP Regular,12,-1,5,50,0,0,0,0,0"},
        {"arial,12,-1,5,75,1,0,0,0,0", "Noto Sans CJK JP Regular,12,-1,5,50,0,0,0,0,0"}, // case matters
        {"Verdana,9,-1,5,50,1,0,0,0,0", "Verdana,9,-1,5,50,1,0,0,0,0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Common::normalizeFontString(c.in), c.out) << c.in;
    EXPECT_EQ(Common::fontFamilyTable().size(), 11u);
}

TEST(FontFunctions, UnknownFamiliesFallBack)
{
    EXPECT_EQ(Common::fontWithFamilyFallback("No Such Family Anywhere,12,-1,5,50,0,0,0,0,0", QStringLiteral("Noto Sans")),
              "Noto Sans,12,-1,5,50,0,0,0,0,0");
    // Without this family in the database, the known description below would itself be replaced by
    // Arial.
    ASSERT_TRUE(QFontDatabase().hasFamily(QStringLiteral("Noto Sans")));
    const std::string known = "Noto Sans,12,-1,5,50,0,0,0,0,0";
    EXPECT_EQ(Common::fontWithFamilyFallback(known, QStringLiteral("Arial")), known);
    const std::string fallen = Common::fontWithFallback("No Such Family Anywhere,12,-1,5,50,0,0,0,0,0");
    EXPECT_TRUE(fallen.rfind("Noto Sans", 0) == 0) << fallen;
}

// A widget without a font of its own (an empty description) gets the
// kiosk's embedded font, whichever fallback a missing family would get:
// the default font's family is a system alias the font database does not
// list, and was taken for a missing one (scales turned monospaced).
TEST(FontFunctions, AnEmptyDescriptionGetsTheEmbeddedFontNotAFallback)
{
    ASSERT_FALSE(Common::applicationFontFamily().isEmpty());
    const struct
    {
        const char* name;
        std::string (*convert)(const std::string&);
    } cases[] = {{"mono", &Common::monoFontWithFallback}, {"plain", &Common::fontWithFallback}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QFont font = Common::fontFromString(QString::fromStdString(c.convert("")));
        EXPECT_EQ(font.family(), Common::applicationFontFamily());
        // QFont::family() only repeats what was asked for; QFontInfo tells the family really
        // matched, so a silent substitution shows here.
        EXPECT_EQ(QFontInfo(font).family(), Common::applicationFontFamily());
    }
    // A named family the database knows stays; a missing one still falls back.
    EXPECT_EQ(Common::monoFontWithFallback("Noto Sans,12,-1,5,50,0,0,0,0,0"), "Noto Sans,12,-1,5,50,0,0,0,0,0");
    const std::string missing = Common::monoFontWithFallback("No Such Family Anywhere,12,-1,5,50,0,0,0,0,0");
    // Only the missing name's absence is checked, as the monospaced replacement is not pinned
    // here.
    EXPECT_EQ(missing.rfind("No Such Family", 0), std::string::npos) << missing;
}

TEST(FontFunctions, ApplicationFontIsTheEmbeddedNotoSans)
{
    EXPECT_EQ(Common::applicationFontFamily(), QStringLiteral("Noto Sans"));
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    auto* inner = new QWidget;
    layout->addWidget(inner);
    // A grandchild of the parent, so the call must reach below direct children; its 20 points must
    // become 9.
    auto* label = new QLabel(inner);
    label->setFont(QFont(QStringLiteral("Serif"), 20));
    Common::applyApplicationFontToChildren(&parent);
    for (const QWidget* widget : {static_cast<const QWidget*>(&parent), static_cast<const QWidget*>(label)}) {
        EXPECT_EQ(widget->font().family(), QStringLiteral("Noto Sans"));
        EXPECT_EQ(widget->font().pointSize(), 9);
    }
    QLabel keepsSize;
    keepsSize.setFont(QFont(QStringLiteral("Serif"), 20));
    // A size of 0 changes the family alone and leaves the 20 points.
    Common::setApplicationFont(&keepsSize, 0);
    EXPECT_EQ(keepsSize.font().family(), QStringLiteral("Noto Sans"));
    EXPECT_EQ(keepsSize.font().pointSize(), 20);
}

TEST(ColourFunctions, ColourTextsOfNineCharactersOnly)
{
    struct Case { const char* text; bool read; int r, g, b, a; };
    // After one leading character, # or x, come red, green, blue and alpha as hex pairs: FF 80 40
    // C0 gives 255, 128, 64, 192. "#+F8040C0" has the right length, but a sign is not a hex digit.
    const Case cases[] = {
        {"#FF8040C0", true, 255, 128, 64, 192}, {"x00000000", true, 0, 0, 0, 0}, {"#ff8040c0", true, 255, 128, 64, 192},
        {"#FF8040", false, 0, 0, 0, 0}, {"#GG8040C0", false, 0, 0, 0, 0}, {"#FF8040C", false, 0, 0, 0, 0},
        {"#+F8040C0", false, 0, 0, 0, 0}, {"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DictionaryType colour = Common::colorDictionaryFromText(QString::fromLatin1(c.text));
        ASSERT_EQ(colour.contains(COLOR_RED), c.read);
        if (c.read) {
            EXPECT_EQ(Common::colorFromDictionary(colour), QColor(c.r, c.g, c.b, c.a));
        }
    }
}

TEST(ColourFunctions, DictionariesRoundTripAndBadComponentsAreSafe)
{
    const QColor colour(53, 161, 107, 200);
    EXPECT_EQ(Common::colorFromDictionary(Common::colorDictionaryFromQColor(colour)), colour);
    // 300 is clamped to 255 and -5 to 0; the text "12" is not read as a number, and the absent
    // alpha counts as 0.
    DictionaryType odd;
    odd.set(COLOR_RED, 0, 300);
    odd.set(COLOR_GREEN, 0, std::string("12"));
    odd.set(COLOR_BLUE, 0, -5);
    EXPECT_EQ(Common::colorFromDictionary(odd), QColor(255, 0, 0, 0));
    EXPECT_EQ(Common::grayColor(51, 100), QColor(51, 51, 51, 100));
}

TEST(WidgetHelpers, SeparatorLinePaintsItsColour)
{
    QWidget host;
    host.setFixedSize(40, 40);
    host.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    host.setPalette(palette);
    auto* layout = new QVBoxLayout(&host);
    // With no margin the line starts at row 0, so half its thickness is a row inside it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // It joins no layout and has no parent, so the test must delete it; the horizontal line below
    // passes to the host through the layout.
    std::unique_ptr<QFrame> vertical(Common::verticalLine(3, Qt::blue));
    EXPECT_EQ(vertical->frameShape(), QFrame::VLine);
    EXPECT_EQ(vertical->maximumWidth(), Common::scaledSize(3));
    QFrame* line = Common::horizontalLine(4, QColor(200, 0, 0));
    layout->addWidget(line);
    layout->addStretch();
    host.show();
    const QImage image = host.grab().toImage();
    const int thickness = line->height();
    ASSERT_EQ(thickness, Common::scaledSize(4));
    ASSERT_GT(thickness, 0);
    EXPECT_EQ(QColor(image.pixel(20, thickness / 2)), QColor(200, 0, 0));
    EXPECT_EQ(QColor(image.pixel(20, thickness + 5)), QColor(Qt::white));
}

TEST(WidgetHelpers, RestoreOverrideCursorsEmptiesTheStack)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack, so restoring just once would leave the wait cursor active, also for
    // later tests.
    QApplication::setOverrideCursor(Qt::SizeHorCursor);
    Common::restoreOverrideCursors();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
