/*
 * Builds the Qt style sheet texts for dialogs, input fields, buttons, lists, menus and bars. Small
 * helpers each make one declaration, rule() closes a list of them into a block, and the public
 * functions join blocks into a sheet; some sheets include others, so a change to a shared one
 * shows in several places. Lengths given as numbers pass through Common::scaledSize while the
 * sheet is built, whereas literal text is taken as written. A finished sheet therefore keeps the
 * scale of the moment it was made. The order of blocks matters, because among equally specific
 * rules Qt lets the last one win.
 */
#include "View/Utility/Styles/StyleSheets.h"

#include "View/Utility/Geometry/ScreenScaling.h"

#include <QStringList>

namespace {

// Marks selected or hovered entries in trees, menus, tool bars and the list widget. The text on it
// is set to black where a rule also sets a text colour.
const QString paleCyan = QStringLiteral("rgb(203, 254, 255)");

QString grey(int level, int alpha = 255)
{
    return styleSheetGray(level, alpha);
}

// The selector must bring its own opening brace, since only the closing one is added here. The
// declarations are joined without a separator, so each has to end in its own semicolon. For
// example "QLabel {" with one property gives "QLabel {color: rgba(204, 204, 204, 255);}".
QString rule(const char* selector, const QStringList& declarations)
{
    return QString::fromLatin1(selector) + declarations.join(QString()) + QLatin1Char('}');
}

// For declarations that need no scaling or computed colour. The text goes in unchanged, so it must
// include its semicolon, and a px length inside it stays as written. The leading tabs are mere
// white space to the style sheet parser.
QString literal(const char* declaration)
{
    return QString::fromLatin1(declaration);
}

QString property(const char* name, const QString& value)
{
    return styleSheetProperty(QString::fromLatin1(name), value);
}

QString pixels(const char* name, int length)
{
    return styleSheetPixels(QString::fromLatin1(name), length);
}

QString image(const char* name, const char* path)
{
    return styleSheetImageUrl(QString::fromLatin1(name), QString::fromLatin1(path));
}

// An empty side sets all four edges; "bottom" or "right" sets just that edge. The width is scaled
// further down, in styleSheetBorder, so callers pass the unscaled number.
QString border(int width, const QString& colour, const char* side = "")
{
    return styleSheetBorder(width, QStringLiteral("solid"), colour, QString::fromLatin1(side));
}

// The spin-box and double-spin-box sheets differ only in their class name.
QString spinBoxSheet(const QString& className)
{
    // Returns the byte array and not a pointer, because rule() needs a const char*. The temporary
    // lives until the end of the full expression, which covers the call; keeping constData() in a
    // variable beyond that would leave it dangling.
    const auto selector = [&className](const char* suffix) { return (className + QString::fromLatin1(suffix)).toLatin1(); };
    return rule(selector(" {").constData(), {property("background-color", grey(180)), border(1, grey(141)),
                                             property("selection-background-color", grey(141))})
        + rule(selector(":focus {").constData(), {border(1, grey(51))})
        + rule(selector("::down-arrow {").constData(), {image("image", "other/arrow_down.svg")})
        + rule(selector("::up-arrow {").constData(), {image("image", "other/arrow_up.svg")})
        + rule(selector("::down-button {").constData(), {border(1, grey(141)), property("background-color", grey(141))})
        + rule(selector("::up-button {").constData(), {border(1, grey(141)), property("background-color", grey(141))});
}

// The rules of one scroll-bar orientation; the two orientations mirror
// each other's lengths and subcontrol names.
QString scrollBarRules(bool horizontal)
{
    const QString darkgray = QStringLiteral("darkgray");
    const QString orientation = horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical");
    // The orientation is appended directly to the part, so a part has to end with the colon that
    // introduces the state: "::handle:" becomes "QScrollBar::handle:horizontal {".
    const auto selector = [&orientation](const char* part) {
        return (QStringLiteral("QScrollBar") + QLatin1String(part) + orientation + QStringLiteral(" {")).toLatin1();
    };
    // The larger margin runs along the bar and keeps its two ends free for the line buttons, which
    // are also 20 long. Changing one of these lengths calls for changing the other, or the buttons
    // overlap the groove or leave a gap.
    const int across = horizontal ? 2 : 20; // top and bottom margins
    const int along = horizontal ? 20 : 2;  // left and right margins
    // Makes the button at one end of the bar. Its origin is the margin box, which puts it in the
    // free end and not over the groove. Its own margins of 2 repeat those of the bar across its
    // direction, so for a horizontal bar they are at the top and bottom, and at the left and right
    // for a vertical one.
    const auto line = [&](const char* part, const char* position) {
        return rule(selector(part).constData(),
                    {styleSheetBorder(2, QStringLiteral("solid"), darkgray), literal("\tbackground: darkgray;"),
                     pixels(horizontal ? "width" : "height", 20), pixels("margin-top", horizontal ? 2 : 0),
                     pixels("margin-right", horizontal ? 0 : 2), pixels("margin-bottom", horizontal ? 2 : 0),
                     pixels("margin-left", horizontal ? 0 : 2), literal(position), literal("\tsubcontrol-origin: margin;")});
    };
    return rule(selector(":").constData(),
                {styleSheetBorder(2, QStringLiteral("solid"), darkgray), property("background", grey(51)),
                 pixels(horizontal ? "height" : "width", 16), pixels("margin-top", across), pixels("margin-right", along),
                 pixels("margin-bottom", across), pixels("margin-left", along)})
        + rule(selector("::handle:").constData(), {border(3, grey(51)), property("background", grey(51)),
                                                   pixels(horizontal ? "min-width" : "min-height", 20)})
        + line("::add-line:", horizontal ? "\tsubcontrol-position: right;" : "\tsubcontrol-position: bottom;")
        + line("::sub-line:", horizontal ? "\tsubcontrol-position: left;" : "\tsubcontrol-position: top;")
        + rule(selector(horizontal ? "::left-arrow:" : "::up-arrow:").constData(),
               {image("image", horizontal ? "other/arrow_left.svg" : "other/arrow_up.svg")})
        + rule(selector(horizontal ? "::right-arrow:" : "::down-arrow:").constData(),
               {image("image", horizontal ? "other/arrow_right.svg" : "other/arrow_down.svg")})
        + rule(selector("::sub-page::").constData(), {literal("\tbackground: darkgray;")})
        + rule(selector("::add-page::").constData(), {literal("\tbackground: darkgray;")});
}

// The pressed rule comes second on purpose: a button that is both focused and pressed matches both
// with equal weight, so it takes the background 120 of the later rule and keeps the border of the
// focus rule. Callers append this after their base rule for the class.
QString focusAndPressed(const char* className)
{
    const QString name = QString::fromLatin1(className);
    return rule((name + QStringLiteral(":focus {")).toLatin1().constData(),
                {property("background-color", grey(130)), border(1, grey(51))})
        + rule((name + QStringLiteral(":pressed {")).toLatin1().constData(), {property("background-color", grey(120))});
}

} // namespace

// Repeats one level for red, green and blue, so level 51 with alpha 255 gives "rgba(51, 51, 51,
// 255)". Each arg() call fills the lowest marker left, which is why the level is passed three
// times before the alpha.
QString styleSheetGray(int level, int alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(level).arg(level).arg(level).arg(alpha);
}

// With side "bottom", width 1 and style "solid" the text starts "border-bottom: " followed by the
// scaled width; without a side it starts "border: ". A sided border has to follow the general one
// in the same rule, as the general one would otherwise overwrite it.
QString styleSheetBorder(int width, const QString& style, const QString& colour, const QString& side)
{
    QString text = QStringLiteral("border");
    if (!side.isEmpty())
        text += QLatin1Char('-') + side;
    return text + QStringLiteral(": ") + QString::number(Common::scaledSize(width)) + QStringLiteral("px ") + style
        + QLatin1Char(' ') + colour + QLatin1Char(';');
}

QString styleSheetProperty(const QString& name, const QString& value)
{
    return name + QStringLiteral(": ") + value + QLatin1Char(';');
}

// The path is relative to the images folder of the Qt resources: "other/box.svg" becomes
// "url(:/images/other/box.svg)". It is put in without quotes or escaping, so it should hold no
// closing parenthesis.
QString styleSheetImageUrl(const QString& name, const QString& path)
{
    return name + QStringLiteral(": url(:/images/") + path + QStringLiteral(");");
}

// Takes the unscaled length, so a value that has already been scaled must not be passed in, or it
// would be scaled twice. The result is always in whole px.
QString styleSheetPixels(const QString& name, int length)
{
    return name + QStringLiteral(": ") + QString::number(Common::scaledSize(length)) + QStringLiteral("px;");
}

// One sheet for a dialog and the widgets in it. The parts appended at the end are the same
// functions that serve single widgets, so editing those changes dialogs too. A selected row has
// separate rules for active and inactive windows with equal colours, which keeps the selection
// looking the same when the window loses activation. In the header, the general border comes
// before the bottom and right ones so that these two edges stay visible. The slider handle's
// negative margins let it reach beyond the groove: 2 plus 10 on each side makes 22 before scaling.
QString styleSheetDialog()
{
    return rule("QDialog {", {property("background-color", grey(180))})
        + rule("QPushButton {", {property("background-color", grey(141)), literal("\tborder-style: none;"),
                                 pixels("min-width", 72), pixels("min-height", 20)})
        + focusAndPressed("QPushButton")
        + rule("QRadioButton::indicator:unchecked {", {image("image", "other/box.svg")})
        + rule("QRadioButton::indicator:checked {", {image("image", "other/box_on.svg")})
        + rule("QTextEdit {", {literal("\tbackground-color: transparent;"), border(1, grey(141)),
                               property("selection-background-color", grey(141))})
        + rule("QCheckBox::indicator:unchecked {", {image("image", "other/box.svg")})
        + rule("QCheckBox::indicator:checked {", {image("image", "other/box_checkmark.svg")})
        + rule("QListView {", {literal("\tbackground-color: transparent;"), border(1, grey(141)), literal("\toutline: 0;")})
        + rule("QListView:focus{", {border(1, grey(51))})
        + rule("QListView::item:selected:active {", {property("background-color", grey(234)), literal("\tcolor: black;")})
        + rule("QListView::item:selected:!active {", {property("background-color", grey(234)), literal("\tcolor: black;")})
        + rule("QListView::item:hover {", {property("background-color", grey(234))})
        + rule("QTabWidget::pane {", {literal("\tbackground-color: transparent;"), border(1, grey(51))})
        + rule("QTreeWidget {", {property("background-color", grey(180)), border(1, grey(141)), literal("\toutline: 0;")})
        + rule("QTreeWidget::item:selected:active {", {property("background-color", paleCyan), literal("\tcolor: black;")})
        + rule("QTreeWidget::item:selected:!active {", {property("background-color", paleCyan), literal("\tcolor: black;")})
        + rule("QTreeWidget::item:hover {", {property("background-color", paleCyan)})
        + rule("QHeaderView::section {", {property("background-color", grey(180)), border(1, grey(180)),
                                          border(1, grey(141), "bottom"), border(1, grey(141), "right"),
                                          pixels("padding-left", 4)})
        + rule("QSlider::groove:horizontal {", {property("background-color", grey(141)), pixels("height", 2)})
        + rule("QSlider::handle:horizontal {", {image("image", "other/faderknob.svg"), pixels("margin-top", -10),
                                                pixels("margin-bottom", -10)})
        + rule("QGroupBox {", {literal("\tborder: 0;"), pixels("margin-top", 10)})
        + rule("QGroupBox::title {", {literal("\tsubcontrol-origin: margin;")})
        + styleSheetLineEdit() + styleSheetComboBox() + styleSheetSpinBox() + styleSheetDoubleSpinBox()
        + styleSheetGraphicsView();
}

QString styleSheetLineEdit()
{
    return rule("QLineEdit {", {border(1, grey(141)), property("background-color", grey(180)),
                                property("selection-background-color", grey(141))})
        + rule("QLineEdit:focus {", {border(1, grey(51))});
}

// Editable and fixed boxes have a rule each, at present with the same background, so a change to
// one state alone is possible but a common change needs both. The popup list is a separate view
// inside the box and gets its colours through the descendant selector.
QString styleSheetComboBox()
{
    return rule("QComboBox {", {border(1, grey(141)), property("selection-background-color", grey(141))})
        + rule("QComboBox:focus {", {border(1, grey(51))})
        + rule("QComboBox:editable {", {property("background-color", grey(180))})
        + rule("QComboBox:!editable {", {property("background-color", grey(180))})
        + rule("QComboBox::down-arrow {", {image("image", "other/arrow_down.svg")})
        + rule("QComboBox::drop-down:button {", {property("background-color", grey(141))})
        + rule("QComboBox QAbstractItemView {", {property("background-color", grey(180)),
                                                 property("selection-background-color", grey(141))});
}

QString styleSheetSpinBox()
{
    return spinBoxSheet(QStringLiteral("QSpinBox"));
}

QString styleSheetDoubleSpinBox()
{
    return spinBoxSheet(QStringLiteral("QDoubleSpinBox"));
}

QString styleSheetGraphicsView()
{
    return rule("QGraphicsView {", {property("background-color", grey(180)), literal("\toutline: 0;")});
}

// Holds the rules of both orientations, so the same text serves a horizontal or a vertical bar and
// a whole scroll area.
QString styleSheetScrollBar()
{
    return scrollBarRules(true) + scrollBarRules(false);
}

// The selected tab stands out by its margins: a bottom tab has 1 below it when selected, but 6
// below and 2 above when not, so the selected one is drawn taller. Top tabs mirror this, and the
// two sets must be changed together. The first tab and a lone tab drop the left margin of 2, so
// that the row starts flush with the edge. The minimum width is in ex and so follows the font,
// unlike the scaled paddings.
QString styleSheetTabBar()
{
    return rule("QTabBar::tab {", {literal("\tbackground: black;"), literal("\tborder-top-color: darkgray;"),
                                   literal("\tmin-width: 16ex;"), pixels("padding-left", 6), pixels("padding-right", 6),
                                   pixels("padding-top", 2), pixels("padding-bottom", 2), pixels("margin-left", 2)})
        + rule("QTabBar::tab:selected, QTabBar::tab:hover {", {property("background", grey(51)), literal("\tcolor: white;")})
        + rule("QTabBar::tab:selected:bottom, QTabBar::tab:hover:bottom {", {pixels("margin-bottom", 1)})
        + rule("QTabBar::tab:selected:top, QTabBar::tab:hover:top {", {pixels("margin-top", 1)})
        + rule("QTabBar::tab:selected {", {property("border-color", grey(51))})
        + rule("QTabBar::tab:!selected {", {property("background", grey(0)), property("color", grey(128))})
        + rule("QTabBar::tab:!selected:bottom {", {literal("\tborder-top-color: darkgray;"), pixels("margin-bottom", 6),
                                                   pixels("margin-top", 2)})
        + rule("QTabBar::tab:!selected:top {", {literal("\tborder-bottom-color: darkgray;"), pixels("margin-top", 6),
                                                pixels("margin-bottom", 2)})
        + rule("QTabBar::tab:first {", {pixels("margin-left", 0)})
        + rule("QTabBar::tab:only-one {", {pixels("margin-left", 0)})
        + rule("QTabBar QToolButton {", {literal("background-color: darkgray;")});
}

QString styleSheetToolButton()
{
    return rule("QToolButton {", {property("background-color", grey(141)), literal("\tborder-style: none;")})
        + focusAndPressed("QToolButton");
}

QString styleSheetLabel()
{
    return rule("QLabel {", {border(1, grey(141))});
}

// The focus rule repeats the borderless style so that the field looks the same with and without
// the keyboard focus. Unlike the dialog sheet, this one does not include the general line edit
// rules with their focus border.
QString styleSheetInputDialog()
{
    return rule("QDialog {", {property("background-color", grey(180))})
        + rule("QLineEdit {", {literal("\tborder-style: none;"), property("background-color", grey(180)),
                               property("selection-background-color", grey(141)), pixels("min-height", 57)})
        + rule("QLineEdit:focus {", {literal("\tborder-style: none;")});
}

namespace {

// The three keypad keys share one pattern; only the face, the text colour,
// the font and the disabled rule differ.
QString keypadButton(int background, bool withColour, const char* font, bool withDisabled)
{
    // The face is gathered first because the colour is optional; without it the sheet sets no text
    // colour for the normal state. The font argument is literal text and may hold several
    // declarations, as the bold keys do with size and weight. Its size is not scaled, while the
    // minimum of 57 by 57 is.
    QStringList face {property("background-color", grey(background))};
    if (withColour)
        face << property("color", grey(153));
    face << literal("\tborder-style: none;") << pixels("min-width", 57) << pixels("min-height", 57) << literal(font);
    QString sheet = rule("QPushButton {", face) + focusAndPressed("QPushButton");
    // Comes after the focus and pressed rules, so its background wins over theirs if several match
    // with equal weight.
    if (withDisabled)
        sheet += rule("QPushButton:disabled {", {property("background-color", grey(27)), property("color", grey(51))});
    return sheet;
}

} // namespace

QString styleSheetKeypadButton()
{
    return keypadButton(51, true, "\tfont-size: 20px;", false);
}

QString styleSheetKeypadButtonBold()
{
    return keypadButton(153, false, "\tfont-size: 20px; font-weight: bold;", false);
}

QString styleSheetKeypadButtonAccent()
{
    return keypadButton(77, true, "\tfont-size: 20px; font-weight: bold;", true);
}

// Differs from the list view rules in the dialog sheet: a selected row is pale cyan while the
// window is active and turns to grey 234 when it is not, which is also the hover colour. The
// alternate background shows only in lists that have alternating rows switched on.
QString styleSheetListWidget()
{
    return rule("QListWidget {", {literal("\tbackground-color: transparent;"), border(1, grey(141)),
                                  literal("\toutline: 0;"), property("alternate-background-color", grey(141))})
        + rule("QListWidget:focus{", {border(1, grey(51))})
        + rule("QListWidget::item:selected:active {", {property("background-color", paleCyan), literal("\tcolor: black;")})
        + rule("QListWidget::item:selected:!active {", {property("background-color", grey(234)), literal("\tcolor: black;")})
        + rule("QListWidget::item:hover {", {property("background-color", grey(234))});
}

QString styleSheetMenuBar()
{
    return rule("QMenuBar {", {property("background-color", grey(153))})
        + rule("QMenuBar::item {", {literal("\tbackground: transparent;")})
        + rule("QMenuBar::item:selected {", {property("background", grey(168))})
        + rule("QMenuBar::item:pressed {", {property("background", grey(126))});
}

// The four item rules combine disabled or not with selected or not, so an item matches exactly one
// of them and their order does not matter. Disabled text keeps the theme's grey but at alpha 100
// of 255, about 39 percent opaque. An enabled selected item has black text in both themes, because
// the light 204 of the dark theme would hardly show on pale cyan.
QString styleSheetMenu(bool dark)
{
    const int background = dark ? 41 : 240;
    const int text = dark ? 204 : 0;
    return rule("QMenu {", {property("background-color", grey(background))})
        + rule("QMenu::item:disabled:selected {", {property("background-color", QStringLiteral("rgb(115, 142, 142)")),
                                                   property("color", grey(text, 100))})
        + rule("QMenu::item:disabled:!selected {", {property("color", grey(text, 100))})
        + rule("QMenu::item:!disabled:selected {", {property("background-color", paleCyan), property("color", grey(0))})
        + rule("QMenu::item:!disabled:!selected {", {property("color", grey(text))});
}

QString styleSheetLightLabel()
{
    return rule("QLabel {", {property("color", grey(204))});
}

// The separator image is repeated downwards only, so that one small picture fills a bar of
// whatever height.
QString styleSheetToolBar()
{
    return rule("QToolBar::separator {", {image("background-image", "tool_bar_icon/PartitionLine.svg"),
                                          literal("\tbackground-repeat: repeat-y;")})
        + rule("QToolButton {", {pixels("border", 1)})
        + rule("QToolButton:hover {", {property("background-color", paleCyan)});
}

QString styleSheetFlatPushButton()
{
    return rule("QPushButton {", {literal("\tborder: none;"), literal("\tbackground-color: transparent;"),
                                  pixels("min-width", 80), pixels("min-height", 20)})
        + rule("QPushButton:pressed {", {literal("\tbackground-color: #f6f7fa;")});
}

QString styleSheetTransparentLabel()
{
    return rule("QLabel {", {literal("\tbackground-color: transparent;"), property("color", grey(51))});
}

QString styleSheetDarkLineEdit()
{
    return rule("QLineEdit {", {property("background-color", grey(51)), literal("\tcolor: white;")});
}

// Pressing swaps just the background to white; the text colour is repeated with the same value in
// both rules, so a new one has to be entered twice.
QString styleSheetDarkPushButton()
{
    return rule("QPushButton {", {property("background-color", grey(51)), property("color", grey(171))})
        + rule("QPushButton:pressed {", {literal("\tbackground-color: white;"), property("color", grey(171))});
}

// A corner radius of half the side turns the square into a circle. The halving is done in whole
// numbers before scaling, so a diameter of 57 gives a radius of 28, and the two are then scaled
// separately. The pressed rule changes only the colours and leaves the size alone, so the button
// does not move in its layout.
QString styleSheetRoundButton(int diameter)
{
    return rule("QPushButton {", {pixels("width", diameter), pixels("height", diameter), border(2, grey(51)),
                                  pixels("border-radius", diameter / 2), literal("\tbackground-color: transparent;"),
                                  property("color", grey(51))})
        + rule("QPushButton:pressed {", {literal("\tborder-color: white;"), literal("\tcolor: white;")});
}
