#pragma once

#include "View/Widgets/FramedLabelDelegate.h"
#include "View/Widgets/IStatusIndicatorDelegate.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetSurfaceDelegate.h"

#include <QFont>
#include <QGraphicsItem>
#include <QPixmap>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

class PainterBackground;
class PainterBorder;
class PainterLabel;
class QGraphicsRectItem;
class ScrollingTextItem;

// What a media player is doing: its playback-status icon and time text, the
// repeat and shuffle indicators with their texts, two information lines
// that scroll sideways when they do not fit, and the input name behind a
// note icon. The whole record arrives from the control as one dictionary
// under WidgetKey::Value. It takes no input. Without a device it shows only
// its frame and status icon; with the device offline "Play information
// unavailable". On a design canvas it shows "Play Info". GUI thread.
class PlayInfo : public WidgetBase, public IStatusIndicatorDelegate
{
public:
    // The boxes of the layout.
    enum class Box { StatusIcon, Time, RepeatIcon, RepeatText, ShuffleIcon, ShuffleText, Line1, Line2, Input,
                     Unavailable, Placeholder };

    // The record template that moves the first information line to the second.
    static constexpr int secondLineTemplate = 7;

    PlayInfo(const DictionaryType& properties, bool operate);
    ~PlayInfo() override;

    // The box in item coordinates for the current size and template.
    QRect box(Box which) const;
    // What fitting measures of a font at a pixel size: its height and the
    // width of the time and shuffle texts' yardstick "-Shuffle-".
    struct FontMeasures
    {
        std::function<int(int pixelSize)> height;
        std::function<int(int pixelSize)> markWidth;
    };
    static FontMeasures measuresOf(const QFont& font);

    // The pixel size that makes the reference text fit a box of the size, for
    // a widget `widgetHeight` high; 0 for an empty text. A font given in
    // points counts with its measured pixel size. The sizes are searched by
    // halving, so a box of any height takes a few dozen measurements.
    static int fitPixelSize(const QFont& font, const QSize& box, const QString& reference, int widgetHeight);
    // The same with the measurements taken through `measures`.
    static int fitPixelSize(const QFont& font, const QSize& box, const QString& reference, int widgetHeight,
                            const FontMeasures& measures);

    // The shown state, for tests and the painting.
    int playbackStatus() const { return m_playbackStatus; }
    const QString& timeText() const { return m_timeText; }
    const QString& information1() const { return m_information1; }
    const QString& information2() const { return m_information2; }
    const QString& inputText() const { return m_inputText; }
    bool isRepeatOn() const { return m_repeatOn; }
    bool isShuffleOn() const { return m_shuffleOn; }
    const QString& repeatText() const { return m_repeatText; }
    const QString& shuffleText() const { return m_shuffleText; }
    const QFont& timeFont() const { return m_timeFont; }
    const QFont& inputFont() const { return m_inputFont; }
    ScrollingTextItem* line1() const { return m_line1Text; }
    ScrollingTextItem* line2() const { return m_line2Text; }
    // The content (icons, texts, lines) shows: operating, a device known and
    // not offline.
    bool isContentAvailable() const;

    // IWidget
    IWidgetControl* widgetControl() const override { return m_control.get(); }
    void propertyChanged(Key key, int index, const boost::any& value) override;
    float aspectRatio() const override { return 5.0f; }
    QSize minimumSize() const override { return {250, 50}; }
    bool isSelectable() const override { return false; }
    bool typeFlagA() const override { return false; }
    bool typeFlagB() const override { return false; }
    bool hasStatefulIndicator() const override { return false; }
    bool isNonTouchParameterWidget() const override { return false; }

    // QGraphicsItem: the panel with its caption and status icon; hits go to
    // the panel's own rectangle.
    QPainterPath shape() const override { return widgetRectPath(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // IStatusIndicatorDelegate
    QPoint statusIndicatorPosition(StatusIndicator*) override
    {
        return framedStatusIndicatorPosition(WidgetSurfaceDelegate::effectiveBorderWidth(*this));
    }
    // Offline, the panel shows that its information is unavailable; the
    // lines it shows again keep their measures.
    void statusIndicatorChanged() override
    {
        showStatusIcon();
        layoutLines();
    }

private:
    void geometryChanged(bool sizeChanged) override;
    void takeControl(WidgetControlPtr control) override { m_control = std::move(control); }
    void initialised() override { refresh(); }
    void takePlayInfo(const DictionaryType& record);
    void refresh();
    QRectF panelRect() const { return widgetRect(); }
    void fitFonts();
    // Places the two information lines' clipping boxes and texts and starts
    // or stops their scrolling.
    void layoutLines();
    QPainterPath outline(bool inset) const;
    // The tinted icon of the side, rendered once per path, side and colour.
    const QPixmap& tintedIcon(const char* path, int side, const QColor& color);
    void drawIcon(QPainter* painter, const char* path, const QRect& box, int side, const QColor& color);
    void paintContent(QPainter* painter, const QColor& color);
    void paintInput(QPainter* painter, const QColor& color);

    std::string m_deviceModel;
    int m_playbackStatus = 0;
    QString m_timeText = QStringLiteral("00:00");
    bool m_repeatOn = true;
    bool m_shuffleOn = true;
    QString m_repeatText = QStringLiteral("Off");
    QString m_shuffleText = QStringLiteral("Off");
    QString m_information1 = QStringLiteral("Information1");
    QString m_information2 = QStringLiteral("Information2");
    QString m_inputText = QStringLiteral("Input");
    int m_template = 0;
    WidgetControlPtr m_control;
    WidgetSurfaceDelegate m_surface;
    std::unique_ptr<PainterBackground> m_background;
    std::unique_ptr<PainterBorder> m_border;
    FramedLabelDelegate m_labelAnswers;
    std::unique_ptr<PainterLabel> m_label;
    // Everything the panel paints: the panel, its caption and its status
    // icon, which stands outside the panel.
    int m_iconSize = 0;
    QFont m_timeFont;
    QFont m_repeatFont;
    QFont m_shuffleFont;
    QFont m_informationFont;
    QFont m_unavailableFont;
    QFont m_inputFont;
    QFont m_placeholderFont;
    // Children of the item, deleted with it.
    QGraphicsRectItem* m_line1Clip = nullptr;
    ScrollingTextItem* m_line1Text = nullptr;
    QGraphicsRectItem* m_line2Clip = nullptr;
    ScrollingTextItem* m_line2Text = nullptr;
    std::map<std::tuple<std::string, int, QRgb>, QPixmap> m_icons;
};
