#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <string>

class PainterValueLabel;

// What a PainterValueLabel draws; the same questions as
// IPainterLabelDelegate, for the value read-out of a widget that shows both.
class IPainterValueLabelDelegate
{
public:
    virtual ~IPainterValueLabelDelegate() = default;
    virtual bool isValueLabelVisible(PainterValueLabel* painter) = 0;
    virtual int valueLabelMargin(PainterValueLabel* painter) = 0;
    virtual QRect valueLabelRect(PainterValueLabel* painter) = 0;
    virtual QString valueLabelFont(PainterValueLabel* painter) = 0;
    virtual QString valueLabelText(PainterValueLabel* painter) = 0;
    virtual QColor valueLabelColor(PainterValueLabel* painter) = 0;
    virtual std::string valueLabelPosition(PainterValueLabel* painter) = 0;
    virtual std::string valueLabelAlignment(PainterValueLabel* painter) = 0;
};
