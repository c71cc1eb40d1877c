#pragma once

#include "View/Widgets/CachedLabel.h"

class IPainterLabelDelegate;
class QPainter;

// Draws a widget's caption outside or over the widget's rectangle (above,
// below, left, right or centred), aligned along that side with a gap. A
// caption may have several lines. Follows the painter pattern of
// PainterBackground. GUI thread.
class PainterLabel
{
public:
    explicit PainterLabel(IPainterLabelDelegate* delegate);
    virtual ~PainterLabel();

    // The alignment a widget answers for a label at `position`: the
    // horizontal one above or below, the vertical one left or right, else
    // empty.
    static std::string alignmentFor(const std::string& position, const std::string& horizontal,
                                     const std::string& vertical);

    void update();
    void paint(QPainter* painter) { m_label.paint(painter); }

    const CachedLabel& label() const { return m_label; }

private:
    IPainterLabelDelegate* const m_delegate;
    CachedLabel m_label;
};
