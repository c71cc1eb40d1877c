#pragma once

#include "View/Widgets/WidgetBase.h"

#include <QColor>
#include <QGraphicsItem>
#include <QPolygonF>

#include <functional>

// The line widget: one straight segment between two points, drawn with a
// colour, a width and one of five line styles. It binds no parameter and
// has no control and no status icon. Its geometry is held in step in three
// forms: the two points in item coordinates, the point keys, and the polar
// form (WIDGET_APPEARANCE_ARGUMENT, the bearing: 0 up, 90 right, 180 down;
// WIDGET_APPEARANCE_MOVINGRADIUS, the length). The line's colour and width
// live under the border keys. GUI thread.
class Line : public WidgetBase
{
public:
    // Draws the segment p0-p1 with the brush and pen width.
    using DrawingRoutine = std::function<void(QPainter*, const QPolygonF&, const QBrush&, int)>;

    Line(const DictionaryType& properties, bool operate);
    ~Line() override;

    // IWidget
    void propertyChanged(Key key, int index, const boost::any& value) override;
    // The point keys answer in scene coordinates.
    boost::any valueAt(Key key, int index) const override;
    float aspectRatio() const override;
    QString parameterDescription() const override { return {}; }
    QSize minimumSize() const override { return {}; }
    bool isSelectable() const override { return false; }
    bool typeFlagA() const override { return false; }
    bool typeFlagB() const override { return false; }
    bool hasStatefulIndicator() const override { return false; }
    bool isNonTouchParameterWidget() const override { return false; }

    // QGraphicsItem: (0, 0) to the largest x and y of the points; the hit area
    // is a band 20 pixels wide that reaches 10 pixels beyond each end.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    const QPolygonF& points() const { return m_points; }

    // The routine of a line style id; none for an id of no style.
    static DrawingRoutine drawingRoutine(const std::string& lineStyle);

private:
    // The points' extent is the geometry's size; the properties keep the
    // shape points of the new geometry and the bounding rectangle.
    void resizeContent(const QRect& rect) override;
    QRectF geometryRect() const override { return boundingRect(); }

    void applyPointsFromDictionary(const DictionaryType& properties);
    void setShapePoints(int index, const boost::any& value);
    void moveStart(bool horizontal, const boost::any& value);
    void moveTo(const QPolygonF& scenePoints);
    void storePointKeys();
    void storePolarForm();
    void moveExtremePoint(bool horizontal, double extent);
    void scheduleRepaint();
    double extent(bool horizontal) const;

    QPolygonF m_points;
    QColor m_color = Qt::black;
    int m_width = 1;
    DrawingRoutine m_drawingRoutine;
};
