#pragma once

#include "View/Utility/Images/ScaledPixmapRef.h"
#include "View/Widgets/IStatusIndicatorDelegate.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/StaticLayerCache.h"
#include "View/Widgets/ValueTable.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetSurfaceDelegate.h"

#include <QFont>
#include <QGraphicsItem>
#include <QPainterPath>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PainterBackground;
class PainterBorder;
class PainterLabel;
class PainterValueLabel;
class QPixmap;
class WidgetCaptions;

// The fader of a page: a slit with an optional scale beside it and a knob
// the operator drags along it. The knob's positions are the entries of the
// bound parameter's value table between the lower and upper bound; it never
// sends a value the table lacks and shows the entry nearest to what the
// device reports. A gesture never moves the knob by itself: values go to the
// control, and the knob follows the device's answer (WidgetKey::Value).
// While dragging at most one value is sent per 50 ms; the position the
// pointer rests on at the release is sent when it was not sent yet.
// Horizontal (maximum right or left) or vertical (maximum at the top). GUI
// thread.
class Slider : public WidgetBase, public IStatusIndicatorDelegate
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int sendIntervalMs = 50;

    Slider(const DictionaryType& properties, bool operate);
    ~Slider() override;

    // The clock of the drag's send interval; the steady clock unless a test
    // gives its own.
    void setClock(std::function<Clock::time_point()> now) { m_now = std::move(now); }

    // The static layer under the knob (for tests of its size).
    const StaticLayerCache& staticLayer() const { return m_staticLayer; }
    // The value table's state, for tests and the painting.
    const std::vector<int>& rangeValues() const { return m_rangeValues; }
    int currentIndex() const { return m_currentIndex; }
    // The knob's distance from the start edge.
    int knobPosition() const;
    // The device value a pointer distance from the track start selects
    // (snapping to scale marks near it); the distance itself without a table.
    int positionToValue(int distance) const;
    // The distance from the track end of a range value; -1 for a value the
    // range lacks.
    int valueToPosition(int value) const;
    // The range entry nearest to a device value.
    int rangeIndexOf(int value) const;
    int valueToIndex(int value) const;
    int trackLength() const;

    // On the design canvas the bounds are kept twice: as value texts for the
    // window kiosk and as percentages of the first parameter's value list
    // for the touch panel. A percentage 0..100 as the entry's text with the
    // unit (empty outside 0..100 or without a bound parameter and list); a
    // bound text (with or without the unit) as its percentage, the bound's
    // end (100 upper, 0 lower) when it cannot be placed.
    std::string percentToBoundText(int percent) const;
    int boundTextToPercent(const std::string& text, bool upper) const;

    // IWidget
    IWidgetControl* widgetControl() const override { return m_control.get(); }
    void propertyChanged(Key key, int index, const boost::any& value) override;
    QString parameterDescription() const override { return WidgetBase::parameterDescription(); }
    QSize minimumSize() const override;
    bool isSelectable() const override { return true; }
    bool typeFlagA() const override { return true; }
    bool typeFlagB() const override { return true; }
    bool hasStatefulIndicator() const override { return false; }
    bool isNonTouchParameterWidget() const override;

    // QGraphicsItem
    // Hits go to the widget's own rectangle only, not to the area its scale
    // texts and captions may paint in.
    QPainterPath shape() const override { return widgetRectPath(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // IStatusIndicatorDelegate
    QPoint statusIndicatorPosition(StatusIndicator*) override
    {
        return framedStatusIndicatorPosition(WidgetSurfaceDelegate::effectiveBorderWidth(*this));
    }
    void statusIndicatorChanged() override { showStatusIcon(); }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    void resizeContent(const QRect& rect) override;
    void geometryChanged(bool sizeChanged) override;
    // Where the knob runs, worked out from the size and the properties
    // (layoutTrack()) and kept, so that a new value reads no property.
    struct Track
    {
        int start = 0;
        int end = 0;
        int length = 0;
        int slitOffset = 0;
        int slitWidth = 0;
        // The knob's side as its property gives it.
        int knobWidth = 0;
    };

    void takeControl(WidgetControlPtr control) override;
    void initialised() override { refresh(); }
    void rebuildValueTable();
    // The range between the bounds, and whether it runs one way.
    void applyBounds();
    void selectRange();
    void resetKnobPosition();
    // The bound's value list and unit; false without a bound parameter.
    bool boundList(std::vector<std::string>& texts, std::string& unit) const;
    // Keeps a changed bound text or percentage and its mirror in step, the
    // other bound following when the two would cross.
    void keepBoundsInStep(Key key, const boost::any& value);
    void refresh();
    void showValue();
    void updatePaintedRect();
    double scaleTextExtent() const;
    QPainterPath knobPath() const;
    bool hasKnobImage() const;
    void step(int by);
    void send(int value);

    const Track& track() const { return m_track; }
    void layoutTrack();
    int alongExtent() const;
    QRectF slitRect() const;
    QPainterPath slitPath(bool inset) const;
    QRect captionRect() const;
    // The shown value's text and unit, for the value caption.
    QString valueText() const;
    QPointF knobCentre(int position) const;
    // The pointer's distance along the track, from the grab offset.
    int pointerDistance(const QPointF& point) const;

    QRectF knobWay(int from, int to) const;
    void paintLitPart(QPainter* painter, int position);
    void drawLitSlit(QPainter& painter, const QRectF& slit) const;
    void paintKnob(QPainter* painter, int position);
    void drawKnob(QPainter& painter) const;
    void drawImageKnob(QPainter& painter, const QPixmap* pixmap, double pixelsPerUnit = 1.0) const;
    void paintScale(QPainter* painter) const;

    bool m_touchPanelController = false;
    // The pointer's offset from the knob centre along the track while the
    // knob is held; any int is a real offset, so "not held" is its own state.
    std::optional<int> m_grabOffset;
    std::function<Clock::time_point()> m_now = Clock::now;
    std::optional<Clock::time_point> m_lastSendTime;
    int m_currentIndex = 0;
    int m_margin = 0;
    // Where the knob was last painted (none before the first paint).
    std::optional<int> m_paintedKnob;
    // The widget with its scale band: what the static layer covers.
    QRectF m_layerRect;
    // The scale texts' font, read when the properties change, not per paint.
    QFont m_scaleFont;
    int m_direction = 2;
    Track m_track;
    std::string m_modelName;
    std::string m_parameterKey;
    // The parameter's whole table, shared with the other widgets showing it.
    std::shared_ptr<const ValueTable> m_table = ValueTable::none();
    // The part of the table between the bounds, and where it starts there.
    std::vector<int> m_rangeValues;
    std::size_t m_rangeFirst = 0;
    // The range runs one way (up or down, repeats allowed): a device value's
    // nearest entry is found by halving.
    bool m_rangeMonotonic = false;
    // The parameter's unit, read with the value table, not per value.
    std::string m_unit;
    std::map<int, std::string> m_majorMarks;
    std::map<int, std::string> m_middleMarks;
    std::map<int, std::string> m_minorMarks;
    // The value last sent while dragging, and the one the pointer selected
    // since (sent at the release when it differs).
    std::optional<int> m_lastSentValue;
    std::optional<int> m_pendingValue;
    // The slit in the off colour with its border, and the captions.
    WidgetSurfaceDelegate m_surface;
    std::unique_ptr<WidgetCaptions> m_captions;
    std::unique_ptr<PainterBackground> m_background;
    StaticLayerCache m_staticLayer;
    // The whole slit lit, of which the value shows a part; the knob, kept
    // for as many offsets inside a screen pixel as a scaled view gives its
    // positions along a typical track (a view scaled by n/64 gives 64).
    StaticLayerCache m_litLayer;
    StaticLayerCache m_knobLayer {64};
    // The knob's project picture at the knob's size, held while the knob
    // layer may be drawn again (the pixmap budget may take it back).
    mutable ScaledPixmapRef m_knobPicture;
    // A scale or knob picture a layer was drawn without (being decoded)
    // landed: the slider repaints.
    PictureWaiter m_pictureWaiter {[this] { update(); }};
    std::unique_ptr<PainterBorder> m_border;
    WidgetControlPtr m_control;
    std::unique_ptr<PainterLabel> m_label;
    std::unique_ptr<PainterValueLabel> m_valueLabel;
};
