/*
 * Compares the generated Qt style sheets with their expected texts, mostly character by character.
 * Lengths in the expected texts go through the same scaling as the sheets, since the pixel counts
 * depend on the font in use. The tests go from single declarations to small sheets, then to the
 * menu, keypad, dialog and scroll bar sheets. Most of them compare whole texts, tabs and missing
 * spaces included, so even a change of white space in a builder shows up here.
 */
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Styles/StyleSheets.h"

#include <gtest/gtest.h>

namespace {

// Scales the length as the sheets do: with an at sign 11 pixels wide, 20 becomes "22px" and 57
// becomes "62px", because 62.7 is truncated.
QString px(int length)
{
    return QString::number(Common::scaledSize(length)) + QStringLiteral("px");
}

} // namespace

TEST(StyleSheets, DeclarationBuilders)
{
    // One grey level fills the three colour channels, and the second argument is the opacity.
    EXPECT_EQ(styleSheetGray(141, 255), QStringLiteral("rgba(141, 141, 141, 255)"));
    EXPECT_EQ(styleSheetBorder(1, QStringLiteral("solid"), QStringLiteral("darkgray")),
              QStringLiteral("border: ") + px(1) + QStringLiteral(" solid darkgray;"));
    // A side, when given, becomes part of the property name; without one the border applies to the
    // four sides.
    EXPECT_EQ(styleSheetBorder(1, QStringLiteral("solid"), QStringLiteral("red"), QStringLiteral("bottom")),
              QStringLiteral("border-bottom: ") + px(1) + QStringLiteral(" solid red;"));
    // The builder adds the resource prefix, so callers pass only the path below the images folder.
    EXPECT_EQ(styleSheetImageUrl(QStringLiteral("image"), QStringLiteral("other/box.svg")),
              QStringLiteral("image: url(:/images/other/box.svg);"));
    // Negative lengths are scaled like positive ones.
    EXPECT_EQ(styleSheetPixels(QStringLiteral("margin-top"), -10),
              QStringLiteral("margin-top: ") + QString::number(Common::scaledSize(-10)) + QStringLiteral("px;"));
    // A length of 10 scales to exactly the width of the at sign with nothing to truncate, so the
    // two results differ in their sign alone.
    EXPECT_TRUE(styleSheetPixels(QStringLiteral("margin-top"), -10).contains(QLatin1Char('-') + QString::number(Common::scaledSize(10))));
}

TEST(StyleSheets, ExactTextsOfSmallSheets)
{
    EXPECT_EQ(styleSheetLabel(), QStringLiteral("QLabel {border: ") + px(1) + QStringLiteral(" solid rgba(141, 141, 141, 255);}"));
    EXPECT_EQ(styleSheetLightLabel(), QStringLiteral("QLabel {color: rgba(204, 204, 204, 255);}"));
    // The tabs inside these literals belong to the generated text and must match it. Neighbouring
    // literals are joined by the compiler with nothing between them.
    EXPECT_EQ(styleSheetToolBar(),
              QStringLiteral("QToolBar::separator {background-image: url(:/images/tool_bar_icon/PartitionLine.svg);"
                             "\tbackground-repeat: repeat-y;}QToolButton {border: ")
                  + px(1) + QStringLiteral(";}QToolButton:hover {background-color: rgb(203, 254, 255);}"));
    EXPECT_EQ(styleSheetMenuBar(),
              QStringLiteral("QMenuBar {background-color: rgba(153, 153, 153, 255);}QMenuBar::item {\tbackground: transparent;}"
                             "QMenuBar::item:selected {background: rgba(168, 168, 168, 255);}"
                             "QMenuBar::item:pressed {background: rgba(126, 126, 126, 255);}"));
    EXPECT_EQ(styleSheetDarkPushButton(),
              QStringLiteral("QPushButton {background-color: rgba(51, 51, 51, 255);color: rgba(171, 171, 171, 255);}"
                             "QPushButton:pressed {\tbackground-color: white;color: rgba(171, 171, 171, 255);}"));
    // The radius is half the side, halved before scaling: 57 / 2 gives 28. At a width of 11 that
    // is 30 pixels, whereas half of the scaled side of 62 would be 31.
    EXPECT_EQ(styleSheetRoundButton(57),
              QStringLiteral("QPushButton {width: ") + px(57) + QStringLiteral(";height: ") + px(57)
                  + QStringLiteral(";border: ") + px(2) + QStringLiteral(" solid rgba(51, 51, 51, 255);border-radius: ")
                  + px(28) + QStringLiteral(";\tbackground-color: transparent;color: rgba(51, 51, 51, 255);}"
                                            "QPushButton:pressed {\tborder-color: white;\tcolor: white;}"));
}

TEST(StyleSheets, MenuSheetDarkAndLight)
{
    // Builds the whole menu sheet from two grey levels, so the dark and light variants are held to
    // the same rules and differ only in these numbers.
    const auto expected = [](int background, int text) {
        // The first arg call replaces the three %1 markers together and the second fills %2, so 41
        // and 255 give "rgba(41, 41, 41, 255)".
        const QString grey = QStringLiteral("rgba(%1, %1, %1, %2)");
        // Disabled entries use the text grey at opacity 100 and enabled ones at 255. An enabled
        // entry under the cursor gets black text in both variants, because its highlight colour is
        // the same light one.
        return QStringLiteral("QMenu {background-color: ") + grey.arg(background).arg(255)
            + QStringLiteral(";}QMenu::item:disabled:selected {background-color: rgb(115, 142, 142);color: ")
            + grey.arg(text).arg(100) + QStringLiteral(";}QMenu::item:disabled:!selected {color: ") + grey.arg(text).arg(100)
            + QStringLiteral(";}QMenu::item:!disabled:selected {background-color: rgb(203, 254, 255);color: ")
            + grey.arg(0).arg(255) + QStringLiteral(";}QMenu::item:!disabled:!selected {color: ") + grey.arg(text).arg(255)
            + QStringLiteral(";}");
    };
    // The dark menu has light text, 204 on 41; the light menu has black text on 240.
    EXPECT_EQ(styleSheetMenu(true), expected(41, 204));
    EXPECT_EQ(styleSheetMenu(false), expected(240, 0));
}

TEST(StyleSheets, KeypadKeysShareOnePattern)
{
    // The pressed rule has to follow the focus rule. Both selectors weigh the same, so the later
    // one wins, and a focused key shows the grey 120 while it is held down.
    const QString focusPressed = QStringLiteral("QPushButton:focus {background-color: rgba(130, 130, 130, 255);border: ") + px(1)
        + QStringLiteral(" solid rgba(51, 51, 51, 255);}QPushButton:pressed {background-color: rgba(120, 120, 120, 255);}");
    // The least width and height are scaled, but the font size in the texts below is a fixed 20px.
    const QString sizes = QStringLiteral("\tborder-style: none;min-width: ") + px(57) + QStringLiteral(";min-height: ") + px(57)
        + QStringLiteral(";");
    EXPECT_EQ(styleSheetKeypadButtonBold(), QStringLiteral("QPushButton {background-color: rgba(153, 153, 153, 255);") + sizes
                                                + QStringLiteral("\tfont-size: 20px; font-weight: bold;}") + focusPressed);
    // Differs from the bold key in its darker background, its explicit text colour and its normal
    // font weight.
    EXPECT_EQ(styleSheetKeypadButton(), QStringLiteral("QPushButton {background-color: rgba(51, 51, 51, 255);"
                                                       "color: rgba(153, 153, 153, 255);")
                                            + sizes + QStringLiteral("\tfont-size: 20px;}") + focusPressed);
    // Combines the bold font with the grey text and is the only one of the three with a rule for
    // disabled keys, which comes last.
    EXPECT_EQ(styleSheetKeypadButtonAccent(),
              QStringLiteral("QPushButton {background-color: rgba(77, 77, 77, 255);color: rgba(153, 153, 153, 255);") + sizes
                  + QStringLiteral("\tfont-size: 20px; font-weight: bold;}") + focusPressed
                  + QStringLiteral("QPushButton:disabled {background-color: rgba(27, 27, 27, 255);color: rgba(51, 51, 51, 255);}"));
}

TEST(StyleSheets, DialogSheetHoldsTheInputSheetsOnceAndEndsWithTheViewRule)
{
    const QString dialog = styleSheetDialog();
    EXPECT_TRUE(dialog.startsWith(QStringLiteral("QDialog {background-color: rgba(180, 180, 180, 255);}QPushButton {")));
    // Comparing with the function's own result ties the two together: a change to the view rule
    // must reach the dialog sheet as well.
    EXPECT_TRUE(dialog.endsWith(styleSheetGraphicsView()));
    EXPECT_EQ(styleSheetGraphicsView(), QStringLiteral("QGraphicsView {background-color: rgba(180, 180, 180, 255);\toutline: 0;}"));
    // Each input sheet must occur exactly once. The spin box sheet is not found a second time
    // inside the double spin box sheet, because "QSpinBox" is no part of "QDoubleSpinBox": the
    // word Double stands after the Q.
    for (const QString& part : {styleSheetLineEdit(), styleSheetComboBox(), styleSheetSpinBox(), styleSheetDoubleSpinBox()})
        EXPECT_EQ(dialog.count(part), 1) << qPrintable(part.left(30));
    EXPECT_TRUE(styleSheetComboBox().startsWith(QStringLiteral("QComboBox {border: ") + px(1)
                                                + QStringLiteral(" solid rgba(141, 141, 141, 255);selection-background-color: "
                                                                 "rgba(141, 141, 141, 255);}")));
    EXPECT_TRUE(dialog.contains(QStringLiteral("QListView:focus{border: ")));
    // The negative top margin lets the knob extend beyond the slider's groove.
    EXPECT_TRUE(dialog.contains(QStringLiteral("QSlider::handle:horizontal {image: url(:/images/other/faderknob.svg);margin-top: ")
                                + QString::number(Common::scaledSize(-10)) + QStringLiteral("px;")));
    // The two sheets may differ only in the class name. The replacement works in place, hence the
    // copy.
    EXPECT_EQ(styleSheetDoubleSpinBox(), QString(styleSheetSpinBox()).replace(QStringLiteral("QSpinBox"), QStringLiteral("QDoubleSpinBox")));
    // The dialog sheet is joined from many parts, and a brace lost in one of them would spoil the
    // rules after it. Equal counts reveal that.
    EXPECT_EQ(dialog.count(QLatin1Char('{')), dialog.count(QLatin1Char('}')));
}

TEST(StyleSheets, ScrollBarExactText)
{
    const QString g51 = QStringLiteral("rgba(51, 51, 51, 255)");
    const QString frame = QStringLiteral("border: ") + px(2) + QStringLiteral(" solid darkgray;");
    // Gives a declaration such as "width: 22px;" with no space after the semicolon, so that calls
    // can be chained directly.
    const auto pixels = [](const char* name, int length) { return QLatin1String(name) + QStringLiteral(": ") + px(length) + QLatin1Char(';'); };
    // Takes the sides in the usual CSS order: top, right, bottom, left.
    const auto margins = [&pixels](int top, int right, int bottom, int left) {
        return pixels("margin-top", top) + pixels("margin-right", right) + pixels("margin-bottom", bottom)
            + pixels("margin-left", left);
    };
    const QString handleBorder = QStringLiteral("border: ") + px(3) + QStringLiteral(" solid ") + g51 + QLatin1Char(';');
    // The horizontal bar keeps margins of 20 at its left and right ends, and the two line buttons,
    // 20 wide, are placed in them because their origin is the margin. The vertical bar swaps the
    // axes: margins of 20 at top and bottom, and buttons 20 high. A change to the button size
    // therefore has to be made in the margins too.
    const QString expected =
        QStringLiteral("QScrollBar:horizontal {") + frame + QStringLiteral("background: ") + g51 + QLatin1Char(';')
        + pixels("height", 16) + margins(2, 20, 2, 20) + QStringLiteral("}")
        + QStringLiteral("QScrollBar::handle:horizontal {") + handleBorder + QStringLiteral("background: ") + g51
        + QLatin1Char(';') + pixels("min-width", 20) + QStringLiteral("}")
        + QStringLiteral("QScrollBar::add-line:horizontal {") + frame + QStringLiteral("\tbackground: darkgray;")
        + pixels("width", 20) + margins(2, 0, 2, 0) + QStringLiteral("\tsubcontrol-position: right;\tsubcontrol-origin: margin;}")
        + QStringLiteral("QScrollBar::sub-line:horizontal {") + frame + QStringLiteral("\tbackground: darkgray;")
        + pixels("width", 20) + margins(2, 0, 2, 0) + QStringLiteral("\tsubcontrol-position: left;\tsubcontrol-origin: margin;}")
        + QStringLiteral("QScrollBar::left-arrow:horizontal {image: url(:/images/other/arrow_left.svg);}")
        + QStringLiteral("QScrollBar::right-arrow:horizontal {image: url(:/images/other/arrow_right.svg);}")
        + QStringLiteral("QScrollBar::sub-page::horizontal {\tbackground: darkgray;}")
        + QStringLiteral("QScrollBar::add-page::horizontal {\tbackground: darkgray;}")
        + QStringLiteral("QScrollBar:vertical {") + frame + QStringLiteral("background: ") + g51 + QLatin1Char(';')
        + pixels("width", 16) + margins(20, 2, 20, 2) + QStringLiteral("}")
        + QStringLiteral("QScrollBar::handle:vertical {") + handleBorder + QStringLiteral("background: ") + g51
        + QLatin1Char(';') + pixels("min-height", 20) + QStringLiteral("}")
        + QStringLiteral("QScrollBar::add-line:vertical {") + frame + QStringLiteral("\tbackground: darkgray;")
        + pixels("height", 20) + margins(0, 2, 0, 2) + QStringLiteral("\tsubcontrol-position: bottom;\tsubcontrol-origin: margin;}")
        + QStringLiteral("QScrollBar::sub-line:vertical {") + frame + QStringLiteral("\tbackground: darkgray;")
        + pixels("height", 20) + margins(0, 2, 0, 2) + QStringLiteral("\tsubcontrol-position: top;\tsubcontrol-origin: margin;}")
        + QStringLiteral("QScrollBar::up-arrow:vertical {image: url(:/images/other/arrow_up.svg);}")
        + QStringLiteral("QScrollBar::down-arrow:vertical {image: url(:/images/other/arrow_down.svg);}")
        + QStringLiteral("QScrollBar::sub-page::vertical {\tbackground: darkgray;}")
        + QStringLiteral("QScrollBar::add-page::vertical {\tbackground: darkgray;}");
    EXPECT_EQ(styleSheetScrollBar(), expected);
}

TEST(StyleSheets, ScrollBarPagesUseADoubleColon)
{
    // These fragments repeat details of the full comparison above, so that a failure points to a
    // single rule instead of one very long text.
    const QString sheet = styleSheetScrollBar();
    EXPECT_TRUE(sheet.contains(QStringLiteral("QScrollBar::add-page::vertical {\tbackground: darkgray;}")));
    // The fragment stops after the width, so it fixes the order of border, background and width
    // but leaves the margins to the full comparison.
    EXPECT_TRUE(sheet.contains(QStringLiteral("QScrollBar::sub-line:horizontal {border: ") + px(2)
                               + QStringLiteral(" solid darkgray;\tbackground: darkgray;width: ") + px(20)));
    EXPECT_TRUE(sheet.contains(QStringLiteral("\tsubcontrol-position: top;\tsubcontrol-origin: margin;}")));
    // This selector reaches only tool buttons inside a tab bar, which Qt uses for scrolling
    // through tabs that do not fit.
    EXPECT_TRUE(styleSheetTabBar().endsWith(QStringLiteral("QTabBar QToolButton {background-color: darkgray;}")));
}
