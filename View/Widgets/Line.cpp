/*
 * Draws one segment and keeps its points, shape text, point keys and polar form together as
 * properties change. The constructor applies the general values first and the points last. Later
 * changes come through propertyChanged, which lays out a new shape text, moves the line to a new
 * start, or stores a value and the member that paint reads. Painting is left to a routine chosen
 * by the line style id.
 */
#include "View/Widgets/Line.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/ShapeFunctions.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/WidgetKeys.h"

#include <QPainter>
#include <QVector2D>

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;
// Half the hit band's width and its reach beyond each end.
constexpr double hitReach = 10;
// A repaint of a line without width or height covers this much.
constexpr double minimumRepaintSide = 10;

bool isPointKey(DictionaryType::Key key)
{
    return key == WIDGET_APPEARANCE_SHAPEPOINTS || key == WIDGET_APPEARANCE_STARTPOINTX ||
           key == WIDGET_APPEARANCE_STARTPOINTY || key == WIDGET_APPEARANCE_ENDPOINTX ||
           key == WIDGET_APPEARANCE_ENDPOINTY;
}

Line::DrawingRoutine penRoutine(const QPen& pattern)
{
    // The pattern is captured by value and copied again for each call, so one paint's brush and
    // width never carry over to the next. The routine reads points 0 and 1 unchecked; paint makes
    // sure there are exactly two.
    return [pattern](QPainter* painter, const QPolygonF& points, const QBrush& brush, int width) {
        QPen pen = pattern;
        pen.setBrush(brush);
        pen.setWidth(width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        painter->drawLine(points.at(0), points.at(1));
    };
}

QPen dotPattern()
{
    // A dash of almost nothing with round caps is a round dot; the gap is
    // three pen widths.
    QPen pen(Qt::CustomDashLine);
    // Dash lengths count in pen widths. At width 4 the dots lie about 12 apart, and the round caps
    // take half a width from each end of the gap, leaving about 8 clear.
    pen.setDashPattern({0.001, 3});
    return pen;
}

} // namespace

Line::DrawingRoutine Line::drawingRoutine(const std::string& lineStyle)
{
    if (lineStyle == "ID_RESSTR_LISTS_LINESTYLE_SOLIDLINE")
        return penRoutine(QPen(Qt::SolidLine));
    if (lineStyle == "ID_RESSTR_LISTS_LINESTYLE_DASHLINE")
        return penRoutine(QPen(Qt::DashLine));
    if (lineStyle == "ID_RESSTR_LISTS_LINESTYLE_DOTLINE")
        return penRoutine(dotPattern());
    if (lineStyle == "ID_RESSTR_LISTS_LINESTYLE_DASHDOTLINE")
        return penRoutine(QPen(Qt::DashDotLine));
    if (lineStyle == "ID_RESSTR_LISTS_LINESTYLE_DASHDOTDOTLINE")
        return penRoutine(QPen(Qt::DashDotDotLine));
    // The empty function makes paint draw nothing, so changing to an unknown id hides the line
    // instead of keeping the former style.
    return {};
}

Line::Line(const DictionaryType& properties, bool operate)
    : WidgetBase(nullptr, {}, operate)
{
    // setShapePoints reads the default length from the stored values, so the points are applied
    // only after this call.
    applyAllPropertyValues(properties, isPointKey);
    applyPointsFromDictionary(properties);
    storePolarForm();
}

Line::~Line() = default;

void Line::applyPointsFromDictionary(const DictionaryType& properties)
{
    propertyChanged(WIDGET_APPEARANCE_SHAPEPOINTS, 0, properties.get(WIDGET_APPEARANCE_SHAPEPOINTS));
    // With the mark present, the four integer keys replace whatever the shape text gave, because
    // they hold the exact ends while the text is laid out in an area.
    if (properties.contains(WidgetKey::LineEndPointsGiven)) {
        const auto read = [&properties](Key key) { return double(anyCastIntOrZero(properties.get(key))); };
        m_points = QPolygonF(QVector<QPointF> {
            QPointF(read(WIDGET_APPEARANCE_STARTPOINTX), read(WIDGET_APPEARANCE_STARTPOINTY)),
            QPointF(read(WIDGET_APPEARANCE_ENDPOINTX), read(WIDGET_APPEARANCE_ENDPOINTY))});
    }
    storePointKeys();
    // The size runs from the item's origin to the largest coordinates, not from one point to the
    // other: (0, 30) and (80, 10) give 80 by 30.
    QRect rect(anyCastIntOrZero(properties.get(WIDGET_APPEARANCE_POSITIONX)),
               anyCastIntOrZero(properties.get(WIDGET_APPEARANCE_POSITIONY)), 0, 0);
    if (m_points.size() == 2) {
        rect.setWidth(std::max(int(m_points[0].x()), int(m_points[1].x())));
        rect.setHeight(std::max(int(m_points[0].y()), int(m_points[1].y())));
    }
    setGeometry(rect);
}

void Line::propertyChanged(Key key, int index, const boost::any& value)
{
    if (key == WIDGET_APPEARANCE_SHAPEPOINTS) {
        setShapePoints(index, value);
    } else if (key == WIDGET_APPEARANCE_STARTPOINTX || key == WIDGET_APPEARANCE_STARTPOINTY) {
        // The start keys are not stored as given: the value is a scene coordinate while the stored
        // key is relative to the item, so moveStart works out the move and moveTo writes the keys.
        moveStart(key == WIDGET_APPEARANCE_STARTPOINTX, value);
    } else {
        setProperty(key, index, value);
        // Outside operation the value is stored but the item's visibility is left alone.
        if (key == WIDGET_GENERAL_VISIBLE && m_operating)
            setVisible(anyCastBoolOrFalse(value));
        else if (key == WIDGET_APPEARANCE_LINESTYLE)
            m_drawingRoutine = drawingRoutine(anyCastStringOrEmpty(value));
        else if (key == WIDGET_APPEARANCE_BORDERWIDTH)
            m_width = intValue(WIDGET_APPEARANCE_BORDERWIDTH);
        else if (key == WIDGET_APPEARANCE_BORDERCOLOR)
            m_color = colorValue(WIDGET_APPEARANCE_BORDERCOLOR);
    }
    scheduleRepaint();
}

// Lays the points text out in the bounding rectangle (or, for a line without
// points yet, in the default square) and keeps its first two points; a text
// with fewer than two points leaves the points as they are.
void Line::setShapePoints(int index, const boost::any& value)
{
    setProperty(WIDGET_APPEARANCE_SHAPEPOINTS, index, value);
    const double side = anyCastIntOrZero(firstValue(WidgetKey::LineDefaultLength));
    const QRectF area = m_points.size() == 2 ? boundingRect() : QRectF(0, 0, side, side);
    const QPolygonF laidOut = Common::polygonFromString(Common::toQString(anyCastStringOrEmpty(value)), area);
    if (laidOut.size() - 1 < 2)
        return;
    // Qt must hear of the change while boundingRect still gives the old area; it is computed from
    // m_points, so this comes before the assignment.
    prepareGeometryChange();
    m_points = QPolygonF(QVector<QPointF> {laidOut.at(0), laidOut.at(1)});
    storePointKeys();
    storePolarForm();
    // A line built from a dictionary with this mark takes its ends from the point keys just
    // stored.
    setProperty(WidgetKey::LineEndPointsGiven, index, true);
}

// The value is the first point's new scene coordinate; the whole line moves.
void Line::moveStart(bool horizontal, const boost::any& value)
{
    if (m_points.size() != 2)
        return;
    // With the item at (100, 50) and the first point at (20, 0), its scene x is 120. A target of
    // 150 gives a delta of (30, 0), and moveTo receives the first point as (150, 50). The other
    // axis keeps its place.
    const QPointF origin = scenePos();
    const double target = anyCastIntOrZero(value);
    const double current = horizontal ? m_points[0].x() + origin.x() : m_points[0].y() + origin.y();
    const QPointF delta = horizontal ? QPointF(target - current, 0) : QPointF(0, target - current);
    moveTo(m_points.translated(origin + delta));
}

// Places the item at the smaller x and y of the points (scene coordinates)
// and stores the geometry the points now have.
void Line::moveTo(const QPolygonF& scenePoints)
{
    // Scene points (150, 50) and (110, 90) give the top left (110, 50) and the item points (40, 0)
    // and (0, 40), so both coordinates start at 0.
    const QPointF topLeft(std::min(scenePoints[0].x(), scenePoints[1].x()),
                          std::min(scenePoints[0].y(), scenePoints[1].y()));
    prepareGeometryChange();
    m_points = scenePoints.translated(-topLeft);
    // setPos expects parent coordinates, hence the mapping for a child item; the position keys
    // below keep the scene coordinates.
    setPos(parentItem() ? parentItem()->mapFromScene(topLeft) : topLeft);
    // Taken after the points were replaced, so the text and the size keys describe the new extent.
    const QRectF rect = boundingRect();
    setProperty(WIDGET_APPEARANCE_SHAPEPOINTS, 0, Common::toStdString(Common::polygonToString(m_points, rect)));
    setProperty(WIDGET_APPEARANCE_POSITIONX, 0, int(topLeft.x()));
    setProperty(WIDGET_APPEARANCE_POSITIONY, 0, int(topLeft.y()));
    setProperty(WIDGET_APPEARANCE_SIZEWIDTH, 0, int(rect.width()));
    setProperty(WIDGET_APPEARANCE_SIZEHEIGHT, 0, int(rect.height()));
    storePointKeys();
    storePolarForm();
}

void Line::storePointKeys()
{
    if (m_points.size() != 2)
        return;
    // The keys drop fractions, 12.7 becoming 12, while m_points keeps them.
    setProperty(WIDGET_APPEARANCE_STARTPOINTX, 0, int(m_points[0].x()));
    setProperty(WIDGET_APPEARANCE_STARTPOINTY, 0, int(m_points[0].y()));
    setProperty(WIDGET_APPEARANCE_ENDPOINTX, 0, int(m_points[1].x()));
    setProperty(WIDGET_APPEARANCE_ENDPOINTY, 0, int(m_points[1].y()));
}

// The length, and the bearing in degrees (0 up, 90 right, -90 left, 180 down;
// y grows downward).
void Line::storePolarForm()
{
    if (m_points.size() != 2)
        return;
    const double dx = m_points[1].x() - m_points[0].x();
    const double dy = m_points[1].y() - m_points[0].y();
    // The swapped arguments measure the angle from straight down, and the last line turns it into
    // the bearing. To the right (10, 0) gives 90 and stays 90; straight up (0, -10) gives 180 and
    // becomes 0; to the left (-10, 0) gives -90 and stays -90. Two equal points give length 0 and
    // bearing 180.
    const double a = std::atan2(dx, dy) * 180.0 / pi;
    setProperty(WIDGET_APPEARANCE_MOVINGRADIUS, 0, std::sqrt(dx * dx + dy * dy));
    setProperty(WIDGET_APPEARANCE_ARGUMENT, 0, a >= 0 ? 180.0 - a : -180.0 - a);
}

boost::any Line::valueAt(Key key, int index) const
{
    const bool horizontal = key == WIDGET_APPEARANCE_STARTPOINTX || key == WIDGET_APPEARANCE_ENDPOINTX;
    const bool vertical = key == WIDGET_APPEARANCE_STARTPOINTY || key == WIDGET_APPEARANCE_ENDPOINTY;
    if (!horizontal && !vertical)
        return WidgetBase::valueAt(key, index);
    // The stored keys are relative to the item, so the position is added: a stored 20 at position
    // 100 answers 120, the same coordinate moveStart accepts.
    const Key offsetKey = horizontal ? WIDGET_APPEARANCE_POSITIONX : WIDGET_APPEARANCE_POSITIONY;
    return anyCastIntOrZero(WidgetBase::valueAt(key, index)) + anyCastIntOrZero(WidgetBase::valueAt(offsetKey, 0));
}

float Line::aspectRatio() const
{
    const QRectF rect = boundingRect();
    // A horizontal line has height 0 and answers 0, which avoids the division.
    return rect.height() == 0 ? 0.0f : static_cast<float>(rect.width()) / static_cast<float>(rect.height());
}

// The largest x (or y) of the points, at least 0.
double Line::extent(bool horizontal) const
{
    double largest = 0;
    for (const QPointF& point : m_points)
        largest = std::max(largest, horizontal ? point.x() : point.y());
    return largest;
}

QRectF Line::boundingRect() const
{
    return QRectF(0, 0, extent(true), extent(false));
}

QPainterPath Line::shape() const
{
    QPainterPath path;
    if (m_points.size() != 2)
        return path;
    const QPointF p0 = m_points[0];
    const QPointF p1 = m_points[1];
    if (p0 == p1) {
        // No direction: the band is a square around the one point.
        path.addRect(QRectF(p0 - QPointF(hitReach, hitReach), QSizeF(2 * hitReach, 2 * hitReach)));
        return path;
    }
    // u runs along the line and n across it, both 10 long. From (0, 0) to (100, 0), u is (10, 0)
    // and n is (0, -10), so the band covers x -10 to 110 and y -10 to 10. Equal points had to be
    // handled above, as a zero vector has no direction to normalize.
    const QPointF u = (QVector2D(p1 - p0).normalized() * float(hitReach)).toPointF();
    const QPointF n(u.y(), -u.x());
    path.addPolygon(QPolygonF(QVector<QPointF> {p0 - u + n, p0 - u - n, p1 + u - n, p1 + u + n}));
    path.closeSubpath();
    return path;
}

void Line::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_drawingRoutine || m_points.size() != 2)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    m_drawingRoutine(painter, m_points, QBrush(m_color), m_width);
}

void Line::resizeContent(const QRect& rect)
{
    // Each axis picks its point separately, so the two calls may move different points. Resizing
    // (0, 30) and (80, 10) to 160 by 60 gives (0, 60) and (160, 10).
    moveExtremePoint(true, rect.width());
    moveExtremePoint(false, rect.height());
    setProperty(WIDGET_APPEARANCE_SHAPEPOINTS, 0, Common::toStdString(Common::polygonToString(m_points, rect)));
}

// The point farthest right (of equal ones the later) takes the width; for a
// negative width the point farthest left at or below 0 takes it. The same
// for the bottom-most point and the height.
void Line::moveExtremePoint(bool horizontal, double extent)
{
    const auto coordinate = [horizontal](const QPointF& point) { return horizontal ? point.x() : point.y(); };
    int chosen = -1;
    for (int i = 0; i < m_points.size(); ++i) {
        const double c = coordinate(m_points[i]);
        // The test for chosen < 0 comes first so that m_points is not indexed with -1.
        const bool better = chosen < 0 || (extent >= 0 ? c >= coordinate(m_points[chosen])
                                                       : c <= coordinate(m_points[chosen]));
        // Points on the other side of 0 do not count. For a width of 50 and x values of -20 and -5
        // none qualifies, and the points stay as they are.
        if ((extent >= 0 ? c >= 0 : c <= 0) && better)
            chosen = i;
    }
    if (chosen < 0)
        return;
    if (horizontal)
        m_points[chosen].setX(extent);
    else
        m_points[chosen].setY(extent);
}

void Line::scheduleRepaint()
{
    // A horizontal or vertical line has an empty bounding rectangle, and an update over an empty
    // area would not repaint it, so a flat side is widened first.
    QRectF rect = boundingRect();
    if (rect.width() <= 0)
        rect.setWidth(minimumRepaintSide);
    if (rect.height() <= 0)
        rect.setHeight(minimumRepaintSide);
    update(rect);
}
