#pragma once

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <string>

// Widget outlines. A points text lists polygon vertices as "x,y" pairs
// separated by blanks, x and y being fractions of the shape rectangle's
// width and height ("0.5,0 1,1 0,1").
namespace Common {

// The outline of a shape of the given kind ("ID_RESSTR_LISTS_SHAPE_ELLIPSE",
// "ID_RESSTR_LISTS_SHAPE_POLYGON", anything else a rounded rectangle with
// the corner radius) in the rectangle, 1 smaller on every side when `inset`.
// Polygon points are not offset by the rectangle's position.
QPainterPath shapePath(const std::string& shapeKind, const QRectF& rect, int cornerRadius, bool inset,
                       const QString& points);

// The points of a points text scaled to the rectangle's size, closed by
// repeating the first point ((0, 0) when the first piece is not a pair).
QPolygonF polygonFromString(const QString& points, const QRectF& rect);

// The points as fractions of the rectangle (up to 6 significant digits); a
// coordinate or rectangle side of 0 or less is written "0".
QString polygonToString(const QPolygonF& points, const QRectF& rect);

// The outline of the path stroked 2 x halfWidth wide with mitred joins,
// united with the path itself; the path unchanged for a half width of 0 or less.
QPainterPath strokedPath(const QPainterPath& path, double halfWidth);

} // namespace Common
