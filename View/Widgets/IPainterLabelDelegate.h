#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <string>

class PainterLabel;

// What a PainterLabel draws, asked by the painter at each update.
class IPainterLabelDelegate
{
public:
    virtual ~IPainterLabelDelegate() = default;
    virtual bool isLabelVisible(PainterLabel* painter) = 0;
    // The gap in pixels between the anchor rectangle and the text.
    virtual int labelMargin(PainterLabel* painter) = 0;
    // The anchor rectangle, item coordinates.
    virtual QRect labelRect(PainterLabel* painter) = 0;
    // A font description in the toolkit's text form.
    virtual QString labelFont(PainterLabel* painter) = 0;
    virtual QString labelText(PainterLabel* painter) = 0;
    virtual QColor labelColor(PainterLabel* painter) = 0;
    // A label position id ("ID_RESSTR_LISTS_LABELPOSITION_TOP" and its kin).
    virtual std::string labelPosition(PainterLabel* painter) = 0;
    // A horizontal alignment id for the top and bottom positions, a
    // vertical one for left and right.
    virtual std::string labelAlignment(PainterLabel* painter) = 0;
};
