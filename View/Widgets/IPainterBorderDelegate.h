#pragma once

#include <QColor>
#include <QPainterPath>

#include <string>

class PainterBorder;

// What a PainterBorder draws, asked by the painter at each update.
class IPainterBorderDelegate
{
public:
    virtual ~IPainterBorderDelegate() = default;
    // The item's shape; with `inset` built in the rectangle shrunk by 1 pixel
    // on every side.
    virtual QPainterPath borderPath(PainterBorder* painter, bool inset) = 0;
    virtual QColor borderColor(PainterBorder* painter) = 0;
    virtual int borderWidth(PainterBorder* painter) = 0;
    // A border style id ("ID_RESSTR_LISTS_BORDERSTYLE_NONE" and its kin).
    virtual std::string borderStyle(PainterBorder* painter) = 0;
};
