/*
 * Turns a media player's state record into a painted panel. A new record enters through
 * propertyChanged, is copied into plain members by takePlayInfo and reaches the screen through
 * refresh, which updates the painters, the painted bounds and the two information lines. Those
 * lines are child scene items that layoutLines places, while the icons, the other texts and the
 * divider are drawn by paint from the members. All positions come from box, as fractions of the
 * widget's size, and fitFonts derives the font sizes from the same boxes, so fonts have to be
 * fitted before the lines are laid out.
 */
#include "View/Widgets/PlayInfo.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Geometry/ShapeFunctions.h"
#include "View/Utility/Link/DeviceLink.h"
#include "View/Utility/Properties/ColourFunctions.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/TextWork.h"
#include "View/Widgets/MediaPlayerEnums.h"
#include "View/Widgets/PainterBackground.h"
#include "View/Widgets/PainterBorder.h"
#include "View/Widgets/PainterLabel.h"
#include "View/Widgets/PainterTransportButtons.h"
#include "View/Widgets/ScrollingTextItem.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetKeys.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGraphicsRectItem>
#include <QPainter>

#include <boost/iterator/counting_iterator.hpp>

#include <algorithm>
#include <cstdint>

namespace {

const char* const placeholderFontText = "Noto Sans CJK JP Regular,30,-1,5,50,0,0,0,0,0";
const char* const playIcon = ":/images/widget_device_icon/transport/Play.svg";
const char* const pauseIcon = ":/images/widget_device_icon/transport/Pause.svg";
const char* const stopIcon = ":/images/widget_device_icon/transport/Stop.svg";
const char* const repeatIcon = ":/images/widget_device_icon/transport/Repeat.svg";
const char* const shuffleIcon = ":/images/widget_device_icon/transport/Shuffle.svg";
const char* const noteIcon = ":/images/widget_device_icon/MusicalNote.svg";
const QColor placeholderColor(213, 213, 213, 255);

// An enumerated field of the record; a plain int reads as its value, any
// other type as 0.
template <class Enum>
int enumOf(const DictionaryType& record, DictionaryType::Key key)
{
    const boost::any& value = record.get(key);
    if (const auto* typed = boost::any_cast<Enum>(&value))
        return int(*typed);
    return anyCastIntOrZero(value);
}

QString textOf(const DictionaryType& record, DictionaryType::Key key)
{
    return Common::toQString(anyCastStringOrEmpty(record.get(key)));
}

// The index counts from 1, as PlayInfoTextIndex does, and relies on the text keys being
// consecutive: TimeText is 7 and gives PlayInfoText1 + 6. Inserting an enumerator shifts every
// later text to another key.
DictionaryType::Key playInfoText(int n)
{
    return DictionaryType::Key(WidgetKey::PlayInfoText1 + n - 1);
}

// The record's texts, in record order.
enum PlayInfoTextIndex { RepeatText = 1, ShuffleText, InputText, SubText, Information1, Information2, TimeText };

// Changes the caller's font to the measured size, so callers pass a copy when they still need the
// old one.
int fontHeightAt(QFont& font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).height();
}

// The last size from `first` to `last` that passes `fits`, for a test that
// every size passes up to some size and none above it; first - 1 when none
// passes. The range is halved at each test: at most 32 tests for any range
// of int sizes.
int lastFitting(int first, int last, const std::function<bool(int)>& fits)
{
    if (last < first)
        return first - 1;
    using Size = boost::counting_iterator<std::int64_t>;
    // One past the last size: counted in 64 bits, so a last size of the
    // largest int has an end.
    const Size end(std::int64_t(last) + 1);
    // The partition point is the first size that fails. For sizes 11 to 49 of which those up to 30
    // pass, it stands at 31 and the result is 30. When all pass it is the end, 50, giving 49; when
    // none passes it is 11, giving 10.
    const Size failing = std::partition_point(Size(first), end, [&](std::int64_t s) { return fits(int(s)); });
    return int(*failing - 1);
}

} // namespace

// The painters keep working through pointers to m_surface and m_labelAnswers, so those two are
// declared before the painters that use them: they are then built earlier and destroyed later.
// Reordering the members in the header would break this.
PlayInfo::PlayInfo(const DictionaryType& properties, bool operate)
    : WidgetBase(this, properties, operate)
    , m_surface(*this, [this](bool inset) { return outline(inset); }, [this] { return panelRect(); })
    , m_background(std::make_unique<PainterBackground>(&m_surface))
    , m_border(std::make_unique<PainterBorder>(&m_surface))
    , m_labelAnswers(*this, [this] { return QSize(widgetWidth(), widgetHeight()); })
    , m_label(std::make_unique<PainterLabel>(&m_labelAnswers))
{
    const QFont textFont = Common::fontFromString(Common::toQString(anyCastStringOrEmpty(properties.get(WIDGET_TEXT_FONT))));
    m_timeFont = m_repeatFont = m_shuffleFont = m_informationFont = m_unavailableFont = m_inputFont = textFont;
    m_placeholderFont = Common::fontFromString(QString::fromLatin1(placeholderFontText));
    // On a design canvas the clips and texts stay null, which is why the other methods test them
    // before use.
    if (m_operating) {
        // Invisible clipping boxes whose text children still show.
        for (auto [clip, text] : {std::pair(&m_line1Clip, &m_line1Text), std::pair(&m_line2Clip, &m_line2Text)}) {
            *clip = new QGraphicsRectItem(this);
            (*clip)->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
            (*clip)->setPen(Qt::NoPen);
            (*clip)->setOpacity(0);
            *text = new ScrollingTextItem(*clip);
            (*text)->setFlag(QGraphicsItem::ItemIgnoresParentOpacity);
        }
    }
    applyInitialProperties(properties);
    // The model text is fetched once, here. With device id 0 it stays empty, and
    // isContentAvailable then answers false for as long as the widget operates.
    if (m_operating && deviceId(0) != 0) {
        m_deviceModel = DeviceLink::current().deviceModelText(deviceId(0));
        refresh();
    }
}

// Defined here, where the painter classes are complete; the header only declares them, and a
// unique_ptr cannot delete an incomplete type.
PlayInfo::~PlayInfo() = default;

void PlayInfo::propertyChanged(Key key, int index, const boost::any& value)
{
    // Stored first, because refresh and the painters read colours and other properties back from
    // the widget rather than from `value`.
    assignOrStore(key, index, value);
    if (key == WIDGET_TEXT_FONT && !m_operating) {
        const QFont font = Common::fontFromString(Common::toQString(anyCastStringOrEmpty(value)));
        // The font of the unavailable message is left out: this branch runs only on a design
        // canvas, where that message is never painted. The new font must be fitted again at once,
        // since it arrives with its own size.
        m_timeFont = m_repeatFont = m_shuffleFont = m_informationFont = m_inputFont = font;
        fitFonts();
    } else if (key == WIDGET_GENERAL_VISIBLE && m_operating) {
        setVisible(anyCastBoolOrFalse(value));
    } else if (key == WidgetKey::Value && m_operating) {
        takePlayInfo(anyCastDictionaryOrEmpty(value));
    }
    refresh();
}

// Replaces the whole shown state; nothing is merged with the previous record. The caller refreshes
// afterwards, since this only fills members and resets the scrolling of changed lines.
void PlayInfo::takePlayInfo(const DictionaryType& record)
{
    const int recordTemplate = enumOf<EPlayInfoTemplate>(record, WidgetKey::PlayInfoTemplate);
    QString first = textOf(record, playInfoText(Information1));
    QString second = textOf(record, playInfoText(Information2));
    // With this template the first text takes the second line and the record's own second text is
    // dropped: "A" and "B" become an empty first line and "A" below it. The comparisons further
    // down use the texts after this move, so the same record sent twice restarts no scrolling.
    if (recordTemplate == secondLineTemplate) {
        second = first;
        first.clear();
    }
    m_playbackStatus = enumOf<EPlaybackStatus>(record, WidgetKey::PlaybackStatus);
    m_template = recordTemplate;
    m_timeText = textOf(record, playInfoText(TimeText));
    m_repeatOn = anyCastBoolOrFalse(record.get(WidgetKey::PlayInfoFlag1));
    m_repeatText = textOf(record, playInfoText(RepeatText));
    m_shuffleOn = anyCastBoolOrFalse(record.get(WidgetKey::PlayInfoFlag2));
    m_shuffleText = textOf(record, playInfoText(ShuffleText));
    m_inputText = textOf(record, playInfoText(InputText));
    // A changed line starts its scrolling anew; an unchanged one keeps moving.
    if (first != m_information1) {
        m_information1 = first;
        if (m_line1Text)
            m_line1Text->reset();
    }
    if (second != m_information2) {
        m_information2 = second;
        if (m_line2Text)
            m_line2Text->reset();
    }
}

void PlayInfo::refresh()
{
    // Calls that come before initialisation has finished do nothing; initialised() makes up for
    // them with a refresh of its own.
    if (!m_initialised)
        return;
    m_background->update();
    m_border->update();
    // Updated before the painted rectangle is set below, which takes the label in.
    m_label->update();
    updateStatusIndicatorPosition();
    // The scene repaints an item only within its bounding rectangle, so that
    // rectangle takes in the caption and the status icon beside the panel.
    setFramedPaintedRect(panelRect(), WidgetSurfaceDelegate::effectiveBorderWidth(*this), {&m_label->label()});
    layoutLines();
    update(boundingRect());
}

bool PlayInfo::isContentAvailable() const
{
    // A design canvas has no device to wait for, so its placeholder always counts as available.
    if (!m_operating)
        return true;
    StatusIndicator* indicator = statusIndicator();
    return indicator && m_line1Clip && m_line2Clip && !m_deviceModel.empty()
        && indicator->deviceStatus() != StatusIndicator::Offline;
}

// Also called alone when the device status changes, so it must not depend on the rest of refresh.
// While the content is unavailable it only hides the clips and leaves the texts untouched; that is
// how their measures survive an offline spell.
void PlayInfo::layoutLines()
{
    if (!m_line1Clip || !m_line2Clip)
        return;
    const bool available = isContentAvailable();
    m_line1Clip->setVisible(available);
    m_line2Clip->setVisible(available);
    if (!available)
        return;
    const QColor color = colorValue(WIDGET_TEXT_ONCOLOR);
    const QFontMetrics metrics(m_informationFont);
    const auto place = [&](QGraphicsRectItem* clip, ScrollingTextItem* text, const QString& information,
                           const QRect& lineBox) {
        clip->setRect(lineBox);
        // A line that shows the same text in the same font keeps its measure.
        const bool measured =
            text->textWidth() >= 0 && text->font() == m_informationFont && text->toPlainText() == information;
        if (!measured)
            TextWork::measured(information.size() + 1);
        // The extra W leaves room for one wide character behind the text. A text item that was
        // never given a width reports -1, so a new item always takes the measuring path.
        const double needed =
            measured ? text->textWidth() : metrics.boundingRect(information + QLatin1Char('W')).width();
        // Font and colour are set only when they differ, because setting them makes the text item
        // do its layout or repaint work again.
        if (text->font() != m_informationFont)
            text->setFont(m_informationFont);
        if (text->defaultTextColor() != color)
            text->setDefaultTextColor(color);
        text->setTextWidth(needed);
        text->show(information, lineBox, needed);
    };
    place(m_line1Clip, m_line1Text, m_information1, box(Box::Line1));
    place(m_line2Clip, m_line2Text, m_information2, box(Box::Line2));
}

// The left fifth holds status, time and, side by side, repeat and shuffle; the rest holds the two
// lines and the input, 10 pixels clear of the divider and of the right edge. At 250 by 50 the
// lines start at x 60 and are 180 wide. Values are truncated, so rows may leave a pixel between
// them: there the first two rows are 17 high and start at 0 and 17, and the third starts at 35.
QRect PlayInfo::box(Box which) const
{
    const double w = widgetWidth();
    const double h = widgetHeight();
    const int left = int(0.2 * w + 10);
    const int lineWidth = int(0.8 * w - 20);
    switch (which) {
    case Box::StatusIcon:
        // With the second-line template the icon moves down to the row of Box::Line2, beside the
        // text that moved there.
        return {0, m_template == secondLineTemplate ? int(0.35 * h) : 0, int(0.2 * w), int(0.35 * h)};
    case Box::Time:
        return {0, int(0.35 * h), int(0.2 * w), int(0.35 * h)};
    case Box::RepeatIcon:
        return {0, int(0.7 * h), int(0.1 * w), int(0.15 * h)};
    case Box::RepeatText:
        return {0, int(0.85 * h), int(0.1 * w), int(0.15 * h)};
    case Box::ShuffleIcon:
        return {int(0.1 * w), int(0.7 * h), int(0.1 * w), int(0.15 * h)};
    case Box::ShuffleText:
        return {int(0.1 * w), int(0.85 * h), int(0.1 * w), int(0.15 * h)};
    case Box::Line1:
        return {left, 0, lineWidth, int(0.35 * h)};
    case Box::Line2:
        return {left, int(0.35 * h), lineWidth, int(0.35 * h)};
    case Box::Input:
        return {left, int(0.7 * h), lineWidth, int(0.3 * h)};
    case Box::Unavailable:
        return {0, 0, int(0.8 * w), int(0.3 * h)};
    case Box::Placeholder:
        return {0, 0, widgetWidth(), int(0.35 * h)};
    }
    return {};
}

// Both functions hold their own copy of the font and change a further copy at each call, so the
// measures outlive the argument and leave it unchanged.
PlayInfo::FontMeasures PlayInfo::measuresOf(const QFont& font)
{
    return {[font](int pixelSize) {
                QFont f = font;
                return fontHeightAt(f, pixelSize);
            },
            [font](int pixelSize) {
                QFont f = font;
                f.setPixelSize(pixelSize);
                return QFontMetrics(f).horizontalAdvance(QStringLiteral("-Shuffle-"));
            }};
}

int PlayInfo::fitPixelSize(const QFont& font, const QSize& boxSize, const QString& reference, int widgetHeight)
{
    return fitPixelSize(font, boxSize, reference, widgetHeight, measuresOf(font));
}

int PlayInfo::fitPixelSize(const QFont& font, const QSize& boxSize, const QString& reference, int widgetHeight,
                           const FontMeasures& measures)
{
    if (reference.isEmpty())
        return 0;
    // The reference text itself is never measured: it only decides whether the width counts.
    // "00:00" and "Shuffle" are fitted in width too, both by the yardstick; a text such as "Input"
    // is fitted by height alone and may come out wider than its box.
    const bool marked = reference.contains(QLatin1String("00:00")) || reference.contains(QLatin1String("Shuffle"));
    const int H = boxSize.height();
    const int W = boxSize.width();
    // The search starts from the font's present height plus 16% of the widget's height, so an
    // already fitted font starts from its last fit. With a font 20 high in a widget 50 high, c is
    // 28: a box 17 high searches down through 11 to 16, a box 100 high searches up through 29 to
    // 99.
    int c = int(0.16 * widgetHeight + QFontMetrics(font).height());
    if (c > H) {
        // The largest size above 10 and below H whose font is lower than the
        // box; 10 when none is.
        if (H - 1 <= 10) {
            // Boxes this low are not measured: a height of 9 gives 8, and a height of 0 gives -1,
            // which fitFonts ignores.
            c = H - 1;
        } else {
            const int size = lastFitting(11, H - 1, [&](int s) { return measures.height(s) < H; });
            c = size >= 11 ? size : 10;
        }
    } else if (c < H) {
        // The largest size above c whose font is not higher than the box;
        // H when every size below H is.
        const int size = lastFitting(c + 1, H - 1, [&](int s) { return measures.height(s) <= H; });
        // When no larger size fits, lastFitting returns c itself and the start value stands. When
        // c is already H - 1 the range is empty and the result is H without any test.
        c = size == H - 1 ? H : size;
    } else {
        // The font's own size, measured, also for a font given in points.
        c = QFontInfo(font).pixelSize();
    }
    // The width can only make the size smaller, and never below 10. If height allows 40 but the
    // yardstick stays narrower than the box only up to 13, the result is 13.
    if (W > 0 && marked && c > 10) {
        // The largest size down from c whose yardstick is narrower than the
        // box; 10 when none is.
        const int size = lastFitting(11, c, [&](int s) { return measures.markWidth(s) < W; });
        c = size >= 11 ? size : 10;
    }
    return c;
}

void PlayInfo::fitFonts()
{
    const int height = widgetHeight();
    const auto fit = [height](QFont& font, const QRect& fitBox, const QString& reference) {
        const int size = fitPixelSize(font, fitBox.size(), reference, height);
        // A size of 0 or less leaves the font as it is.
        if (size > 0)
            font.setPixelSize(size);
    };
    m_iconSize = box(Box::StatusIcon).height();
    fit(m_timeFont, box(Box::Time), QStringLiteral("00:00"));
    fit(m_repeatFont, box(Box::RepeatText), QStringLiteral("Off"));
    if (m_operating) {
        // The repeat box serves for the shuffle font as well, because both text boxes have the
        // same size.
        fit(m_shuffleFont, box(Box::RepeatText), QStringLiteral("Shuffle"));
        fit(m_unavailableFont, box(Box::Unavailable), QStringLiteral("Play information unavailable"));
    }
    fit(m_informationFont, box(Box::Line1), QStringLiteral("Information1"));
    fit(m_inputFont, box(Box::Input), QStringLiteral("Input"));
    fit(m_placeholderFont, box(Box::Placeholder), QStringLiteral("Play Info"));
}

void PlayInfo::geometryChanged(bool sizeChanged)
{
    // In operation the fonts are fitted even when only the position changed, but the lines are
    // laid out again only for a new size. The fit comes first, since layoutLines measures with the
    // information font.
    if (sizeChanged || m_operating)
        fitFonts();
    if (sizeChanged)
        refresh();
}

void PlayInfo::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QColor color = colorValue(WIDGET_TEXT_ONCOLOR);
    m_border->paint(painter);
    m_background->paint(painter);
    if (!isContentAvailable()) {
        // The message's pen and font are put back: the caption is drawn
        // with the painter's own, as while the content shows, so that it
        // keeps its layout.
        if (!m_deviceModel.empty() && statusIndicator() && m_line1Clip) {
            // With a model, an indicator and the clips present, an offline device is the only
            // reason left for being here. Without a device only the frame, caption and status icon
            // are drawn.
            painter->save();
            painter->setPen(color);
            painter->setFont(m_unavailableFont);
            painter->drawText(panelRect(), Qt::AlignCenter, QStringLiteral("Play information unavailable"));
            painter->restore();
        }
        paintStatusIndicator(painter);
        m_label->paint(painter);
        return;
    }
    painter->save();
    QPen divider(colorValue(WIDGET_APPEARANCE_BORDERCOLOR), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(divider);
    // The same fifth of the width that box uses for its left column; the two have to change
    // together.
    const int dividerX = int(0.2 * widgetWidth());
    painter->drawLine(dividerX, 1, dividerX, widgetHeight() - 1);
    if (m_operating) {
        paintContent(painter, color);
    } else {
        painter->setPen(placeholderColor);
        painter->setFont(m_placeholderFont);
        painter->drawText(QRect(dividerX, 0, widgetWidth() - dividerX, widgetHeight()), Qt::AlignCenter, QStringLiteral("Play Info"));
    }
    painter->restore();
    m_label->paint(painter);
    paintStatusIndicator(painter);
}

// Paints everything but the information lines, which the scene draws as child items. The repeat
// and shuffle flags govern only their icons; the texts are drawn either way.
void PlayInfo::paintContent(QPainter* painter, const QColor& color)
{
    painter->setPen(color);
    // A status other than 0, 1 or 2 draws no icon.
    const char* status = m_playbackStatus == 2 ? playIcon
                         : m_playbackStatus == 1 ? pauseIcon
                         : m_playbackStatus == 0 ? stopIcon
                                                 : nullptr;
    if (status)
        drawIcon(painter, status, box(Box::StatusIcon), m_iconSize, color);
    painter->setFont(m_timeFont);
    painter->drawText(box(Box::Time), Qt::AlignCenter, m_timeText);
    painter->setFont(m_repeatFont);
    if (m_repeatOn)
        drawIcon(painter, repeatIcon, box(Box::RepeatIcon), box(Box::RepeatIcon).height(), color);
    painter->drawText(box(Box::RepeatText), Qt::AlignCenter, m_repeatText);
    painter->setFont(m_shuffleFont);
    if (m_shuffleOn)
        drawIcon(painter, shuffleIcon, box(Box::ShuffleIcon), box(Box::ShuffleIcon).height(), color);
    painter->drawText(box(Box::ShuffleText), Qt::AlignCenter, m_shuffleText);
    paintInput(painter, color);
}

void PlayInfo::paintInput(QPainter* painter, const QColor& color)
{
    if (m_inputText.isEmpty())
        return;
    painter->setFont(m_inputFont);
    QRect area = box(Box::Input);
    // The note is as high as the input text's font, asked through QFontInfo so that a font given
    // in points also yields pixels.
    const int side = QFontInfo(m_inputFont).pixelSize();
    // Taking the text's width off the area before centring the icon roughly centres icon and text
    // as a group. For a box at x 60, 180 wide, with a text of 80 and a side of 12, the area is 100
    // wide and the icon covers 104 to 116. A text as wide as the box or wider leaves the area
    // whole, and the icon sits in the middle.
    const int textWidth = QFontMetrics(m_inputFont).boundingRect(m_inputText).width();
    if (area.width() > textWidth)
        area.setWidth(area.width() - textWidth);
    drawIcon(painter, noteIcon, area, side, color);
    // Repeats the icon's left edge as drawIcon computes it, then adds one and a half sides and 5
    // pixels. In the example above that is 60 + 44 + 18 + 5 = 127, a gap of 11 behind the icon. A
    // change to the centring in drawIcon has to be made here too.
    const int x = int(area.x() + (area.width() - side) / 2 + 1.5 * side + 5);
    QRect textArea = box(Box::Input);
    textArea.setLeft(x);
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignTop, m_inputText);
}

// Entries stay for the widget's lifetime, one for each side and colour used. The returned
// reference remains valid when further icons are added, as a map does not move its elements.
const QPixmap& PlayInfo::tintedIcon(const char* path, int side, const QColor& color)
{
    const auto key = std::make_tuple(std::string(path), side, color.rgba());
    auto found = m_icons.find(key);
    if (found == m_icons.end())
        found = m_icons.emplace(key, PainterTransportButtons::renderTintedSvg(path, QSizeF(side, side), color)).first;
    return found->second;
}

void PlayInfo::drawIcon(QPainter* painter, const char* path, const QRect& iconBox, int side, const QColor& color)
{
    // A very small widget can truncate an icon box to height 0; nothing is rendered or cached
    // then.
    if (side <= 0)
        return;
    const QPixmap& icon = tintedIcon(path, side, color);
    // Centred on whole pixels: the icon's pixels land on the device's.
    painter->drawPixmap(QRect(iconBox.x() + (iconBox.width() - side) / 2, iconBox.y() + (iconBox.height() - side) / 2,
                              side, side),
                        icon, icon.rect());
}

// Called by m_surface whenever it needs the panel's shape, so the corner radius and size are read
// afresh instead of being kept.
QPainterPath PlayInfo::outline(bool inset) const
{
    return Common::shapePath(std::string(), panelRect(), intValue(WIDGET_APPEARANCE_CORNERRADIUS), inset, QString());
}
