/*
 * Builds widget outlines as painter paths and converts polygons between points and their text
 * form. shapePath picks the outline and leaves polygon texts to polygonFromString; polygonToString
 * writes points back as fractions. strokedPath widens any finished path and does not depend on the
 * shape kind.
 */
#include "View/Utility/Geometry/ShapeFunctions.h"

#include <QPainterPathStroker>
#include <QStringList>

namespace Common {

namespace {

const char* const ellipseKind = "ID_RESSTR_LISTS_SHAPE_ELLIPSE";
const char* const polygonKind = "ID_RESSTR_LISTS_SHAPE_POLYGON";

// One "x,y" piece as a point scaled to the size; nothing for other pieces.
bool readPoint(const QString& piece, const QSizeF& size, QPointF& point)
{
    // At a size of 200 x 100 the piece "0.5,1" becomes (100, 100). A part that is not a number
    // counts as 0 and the piece still passes as a pair.
    const QStringList parts = piece.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    point = QPointF(parts.at(0).toDouble() * size.width(), parts.at(1).toDouble() * size.height());
    return true;
}

QString fraction(double coordinate, double side)
{
    // This also keeps a side of 0 out of the division below.
    if (coordinate <= 0 || side <= 0)
        return QStringLiteral("0");
    return QString::number(coordinate / side, 'g', 6);
}

} // namespace

QPolygonF polygonFromString(const QString& points, const QRectF& rect)
{
    // Skipping empty parts lets runs of blanks count as one separator, so the piece at index 0 is
    // real text.
    const QStringList pieces = points.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QPolygonF polygon;
    QPointF first;
    bool firstIsPair = false;
    for (int i = 0; i < pieces.size(); ++i) {
        QPointF point;
        const bool pair = readPoint(pieces.at(i), rect.size(), point);
        if (i == 0) {
            firstIsPair = pair;
            first = point;
        }
        if (pair)
            polygon << point;
    }
    // The closing point is added even for an empty text, which gives a polygon of the single point
    // (0, 0).
    polygon << (firstIsPair ? first : QPointF(0, 0));
    return polygon;
}

QPainterPath shapePath(const std::string& shapeKind, const QRectF& rect, int cornerRadius, bool inset,
                       const QString& points)
{
    // The inset takes 2 off each side length, so a polygon in a 100 wide rectangle is scaled to
    // 98.
    const QRectF area = inset ? rect.adjusted(1, 1, -1, -1) : rect;
    QPainterPath path;
    if (shapeKind == ellipseKind)
        path.addEllipse(area);
    else if (shapeKind == polygonKind)
        path.addPolygon(polygonFromString(points, area));
    else
        path.addRoundedRect(area, cornerRadius, cornerRadius, Qt::AbsoluteSize);
    return path;
}

QString polygonToString(const QPolygonF& points, const QRectF& rect)
{
    QStringList pairs;
    for (const QPointF& point : points)
        pairs << fraction(point.x(), rect.width()) + QLatin1Char(',') + fraction(point.y(), rect.height());
    return pairs.join(QLatin1Char(' '));
}

QPainterPath strokedPath(const QPainterPath& path, double halfWidth)
{
    if (halfWidth <= 0)
        return path;
    QPainterPathStroker stroker;
    // A stroke lies centred on the path, so twice the half width reaches halfWidth outwards. A 10
    // x 10 square with half width 2 grows to 14 x 14; the union fills the middle that the stroke
    // alone leaves open.
    stroker.setWidth(2 * halfWidth);
    stroker.setJoinStyle(Qt::MiterJoin);
    return stroker.createStroke(path).united(path);
}

} // namespace Common
