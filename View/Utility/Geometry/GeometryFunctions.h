#pragma once

#include "Model/DictionaryType.h"

#include <QRect>
#include <Qt>

#include <string>

// Geometry and layout read from enumeration ids and property dictionaries.
namespace Common {

// x, y, width and height of a widget dictionary (slot 0 of
// WIDGET_APPEARANCE_POSITIONX, _POSITIONY, _SIZEWIDTH, _SIZEHEIGHT; 0 when absent).
QRect geometryFromDictionary(const DictionaryType& widget);

// Left / right / else centre, and top / bottom / else centre.
Qt::Alignment alignmentFromIds(const std::string& horizontalId, const std::string& verticalId);

// NONE and FULL ignore the aspect ratio, ASPECTFILL keeps it by expanding,
// every other id keeps it inside the target.
Qt::AspectRatioMode aspectRatioModeFromExpansionMode(const std::string& expansionModeId);

// Turns the rectangle for a text direction change between the zero-degree id
// and a ninety-degree id: width and height swap about the centre. Equal ids,
// or a change between +90 and -90, answer false and change nothing.
bool rotateGeometryForDirection(const std::string& newDirectionId, const std::string& oldDirectionId, QRect& rect);

} // namespace Common
