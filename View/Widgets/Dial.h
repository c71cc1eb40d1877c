#pragma once

#include "View/Widgets/IStatusIndicatorDelegate.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/StaticLayerCache.h"
#include "View/Widgets/ValueTable.h"
#include "View/Widgets/WidgetBase.h"

#include <QColor>
#include <QGraphicsItem>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PainterLabel;
class PainterValueLabel;
class WidgetCaptions;

// The rotary knob of a page: a knob with an optional coloured band around it
// and a grip mark at the current position, bound to one device parameter.
// The entries of the parameter's value table between the lower and upper
// bound ("steps") are spread evenly over the arc from the start angle
// clockwise to the end angle. Dragging, the wheel and the keys choose a step
// and hand its device value to the control; the knob moves only when the
// device (or the controller's echo) reports the value back. While dragging
// at most one value is sent per 50 ms of the injectable clock; the step the
// pointer rests on at the release is sent when it was not sent yet.
//
// Angles are degrees clockwise from 3 o'clock; a "position" is an angle
// offset from the start, 0 .. sweep. Types A to D differ in knob, band and
// grip geometry. The knob face and the band's off colour are drawn once into
// a cached layer, drawn anew when the size or the look changes. GUI thread.
class Dial : public WidgetBase, public IStatusIndicatorDelegate
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr int sendIntervalMs = 50;

    Dial(const DictionaryType& properties, bool operate);
    ~Dial() override;

    // Replaces the steady clock that paces the drag (tests).
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // State and arithmetic, for tests and the painting.
    int dialType() const { return m_dialType; }
    int startAngle() const { return m_startAngle; }
    int sweep() const { return m_sweep; }
    int currentIndex() const { return m_currentIndex; }
    int basePosition() const { return m_basePosition; }
    const std::vector<int>& steps() const { return m_steps; }
    double knobRadius() const { return m_knobRadius; }
    double gripRadius() const { return m_gripRadius; }
    double gripSize() const { return m_gripSize; }
    double bandRadius() const { return m_bandRadius; }
    // The position of a step's device value; -1 for a value the steps lack.
    // Without steps the value is a position itself.
    int positionOfValue(int value) const;
    int positionOfIndex(int index) const;
    // The step at a position (clamped to the arc).
    int valueAtPosition(int position) const;
    // The step nearest to a reported device value; none without steps.
    std::optional<int> nearestStepIndex(int value) const;
    // Pointer angle around the centre, 0 < angle <= 360.
    double angleOfPoint(const QPointF& point) const;
    // An angle property (clockwise from 12 o'clock) as an internal angle.
    static int internalAngle(int propertyAngle);

    // IWidget
    IWidgetControl* widgetControl() const override { return m_control.get(); }
    void propertyChanged(Key key, int index, const boost::any& value) override;
    QString parameterDescription() const override { return WidgetBase::parameterDescription(); }
    QSize minimumSize() const override;
    bool isSelectable() const override { return true; }
    bool typeFlagA() const override { return false; }
    bool typeFlagB() const override { return true; }
    bool hasStatefulIndicator() const override { return false; }
    bool isNonTouchParameterWidget() const override { return false; }

    // QGraphicsItem: the dial with its captions and status icon; hits go to
    // the dial's own rectangle.
    QPainterPath shape() const override { return widgetRectPath(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // IStatusIndicatorDelegate
    QPoint statusIndicatorPosition(StatusIndicator*) override { return {widgetWidth(), 0}; }
    void statusIndicatorChanged() override { showStatusIcon(); }

    // The shown step's text and unit, the value caption's text.
    QString valueLabelText() const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    void resizeContent(const QRect& rect) override;
    void geometryChanged(bool sizeChanged) override;
    void setSteps(std::size_t first, std::size_t count);
    void prepareForControl() override;
    void takeControl(WidgetControlPtr control) override;
    void initialised() override { refresh(); }
    bool applyLook(Key key, const boost::any& value);
    void applyBoundChange(Key key);
    void updateSweep();
    void layoutForDialType();
    void fitToWidth();
    void loadValueTables();
    void applyBounds();
    void updateBasePosition();
    int indexOfValueText(std::string text, const std::string& unit, int from) const;
    std::string valueText(int index) const;
    void resetIndex();
    void refresh();
    void updatePaintedRect();
    void step(int by);
    int dragPosition(const QPointF& point);
    void dragTo(const QPointF& point);
    void send(int value);
    QRect captionRect() const;

    void paintKnob(QPainter* painter) const;
    void paintBandArc(QPainter* painter, const QColor& color, int start, int span) const;
    void paintGrip(QPainter* painter, int position) const;

    std::string m_modelName;
    std::string m_parameterKey;
    Clock m_clock;
    std::optional<std::chrono::steady_clock::time_point> m_lastSendTime;
    int m_currentIndex = 0;
    // The parameter's whole table, shared with the other widgets showing it.
    std::shared_ptr<const ValueTable> m_table = ValueTable::none();
    // The steps between the bounds: a stretch of the table from m_stepsFirst
    // (empty without bounds found in the table).
    std::vector<int> m_steps;
    std::size_t m_stepsFirst = 0;
    bool m_stepsOneWay = false;
    WidgetControlPtr m_control;
    std::unique_ptr<WidgetCaptions> m_captions;
    std::unique_ptr<PainterLabel> m_label;
    std::unique_ptr<PainterValueLabel> m_valueLabel;
    // Everything the dial paints: its rectangle, its captions and its
    // status icon, which stands outside the rectangle.
    int m_dialType = 2;
    int m_basePosition = 0;
    int m_startAngle = 120;
    int m_endAngle = 60;
    int m_sweep = 300;
    int m_borderSolid = 0;
    QColor m_borderColor;
    int m_borderWidth = 0;
    int m_gradientStyle = 0;
    bool m_knobVisible = true;
    double m_knobRadius = 80.0;
    QColor m_knobColor {36, 37, 41, 255};
    bool m_gripVisible = true;
    int m_gripShape = 0;
    double m_gripSize = 20.0;
    double m_gripRadius = 60.0;
    QColor m_gripColor {255, 255, 255, 255};
    bool m_bandVisible = true;
    double m_bandRadius = 60.0;
    double m_bandWidth = 20.0;
    QColor m_bandOnColor {53, 161, 107, 255};
    QColor m_bandOffColor {40, 68, 58, 255};
    bool m_bandRoundCap = true;
    double m_knobDiameter = 0;
    double m_centre = 0;
    double m_knobOffset = 0;
    double m_layoutWidth = 0;
    int m_pinnedEnd = 0;
    double m_lastDragAngle = 0;
    int m_dragRegion = 0;
    double m_grabOffset = 0;
    bool m_forceSend = false;
    bool m_dragging = false;
    // The step last sent in this drag, and the step the pace held back
    // (sent at the release when it differs).
    std::optional<int> m_lastSentValue;
    std::optional<int> m_pendingValue;
    // The knob face and the band's off arc.
    StaticLayerCache m_staticLayer;
};
