#pragma once

#include "Model/ImageTypeIDPair.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <string>

class PainterBackground;

// What a PainterBackground draws, asked by the painter at each update.
class IPainterBackgroundDelegate
{
public:
    virtual ~IPainterBackgroundDelegate() = default;
    // The item's shape; the fill is clipped to it.
    virtual QPainterPath backgroundPath(PainterBackground* painter) = 0;
    // The area to fill, item coordinates, top-left at (0, 0).
    virtual QRectF backgroundRect(PainterBackground* painter) = 0;
    virtual QColor backgroundColor(PainterBackground* painter) = 0;
    // A gradient style id ("ID_RESSTR_LISTS_GRADIENT_NONE" and its kin).
    virtual std::string gradientStyle(PainterBackground* painter) = 0;
    // An expansion mode id ("ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT" and its kin).
    virtual std::string imageExpansionMode(PainterBackground* painter) = 0;
    virtual ImageTypeIDPair backgroundImage(PainterBackground* painter) = 0;
    virtual bool isBackgroundImageVisible(PainterBackground* painter) = 0;
    // Draw the darkening overlay of a pressed item.
    virtual bool isPressed(PainterBackground* painter) = 0;
    // The picture the painter drew without (it was being decoded) has
    // landed: the item repaints where it shows it (the painter's
    // pendingTarget()).
    virtual void pictureLanded(PainterBackground* painter) = 0;
};
