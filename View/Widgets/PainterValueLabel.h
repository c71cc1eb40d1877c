#pragma once

#include "View/Widgets/CachedLabel.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <optional>

class IPainterValueLabelDelegate;
class QPainter;

// Draws the single-line value read-out of a dial or slider, placed as
// PainterLabel places a caption; a new-line in the text does not add a line
// to its measure. Follows the painter pattern of PainterBackground. GUI thread.
class PainterValueLabel
{
public:
    explicit PainterValueLabel(IPainterValueLabelDelegate* delegate);
    virtual ~PainterValueLabel();

    // Reads every input of the label anew (after a property change).
    void update();
    // Reads only the text (a new value), keeping what update() read last.
    void updateText();
    void paint(QPainter* painter) { m_label.paint(painter); }

    const CachedLabel& label() const { return m_label; }

private:
    void place();

    IPainterValueLabelDelegate* const m_delegate;
    CachedLabel m_label;
    // What update() read last; updateText() renews only the text.
    CachedLabel::Inputs m_inputs;
    QString m_fontDescription;
    QFont m_font;
    std::optional<QFontMetrics> m_metrics;
};
