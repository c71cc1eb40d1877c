/*
 * Turns the border inputs read from the delegate into nested outlines, then fills the gaps between
 * them. update() must run before paint(), which works from the stored style, colours and paths
 * alone. Each band is one outline filled while the clip cuts out the next smaller one, so the
 * inside of the shape stays untouched.
 */
#include "View/Widgets/PainterBorder.h"

#include "View/Utility/Geometry/ShapeFunctions.h"
#include "View/Widgets/IPainterBorderDelegate.h"

#include <QPainter>

namespace {

const char* const styleNone = "ID_RESSTR_LISTS_BORDERSTYLE_NONE";
const char* const styleThick = "ID_RESSTR_LISTS_BORDERSTYLE_THICK";
const char* const styleSolid = "ID_RESSTR_LISTS_BORDERSTYLE_SOLID";
const char* const styleThinOnWhite = "ID_RESSTR_LISTS_BORDERSTYLE_THINONWHITE";
const char* const styleThinOnBlack = "ID_RESSTR_LISTS_BORDERSTYLE_THINONBLACK";

QColor withLevel(const QColor& color, int level)
{
    // The alpha is kept, so the white or black bands of a translucent border are as translucent as
    // its middle band.
    return QColor(level, level, level, color.alpha());
}

// Fills `filled` within `clip` between save and restore.
void fillClipped(QPainter* painter, const QPainterPath& clip, const QPainterPath& filled, const QColor& color)
{
    painter->save();
    // ReplaceClip drops the clip the painter came with; the restore below brings it back.
    painter->setClipPath(clip, Qt::ReplaceClip);
    painter->fillPath(filled, color);
    painter->restore();
}

} // namespace

PainterBorder::PainterBorder(IPainterBorderDelegate* delegate)
    : m_delegate(delegate)
{
}

PainterBorder::~PainterBorder() = default;

void PainterBorder::update()
{
    m_style = m_delegate->borderStyle(this);
    // Cleared before the early return, so a border switched to NONE no longer reports an opaque
    // area.
    m_opaqueArea = QPainterPath();
    if (m_style == styleNone)
        return;
    m_innerPath = m_delegate->borderPath(this, true);
    m_color = m_delegate->borderColor(this);
    m_secondColor = m_color;
    const QPainterPath base = m_delegate->borderPath(this, false);
    // With a border width of 6 the step is 2, and the three outlines are stroked with 6, 4 and 2.
    const double step = m_delegate->borderWidth(this) / 3.0;
    m_outerPath = Common::strokedPath(base, 3 * step);
    m_middlePath = Common::strokedPath(base, 2 * step);
    m_innerBandPath = Common::strokedPath(base, step);
    if (m_style == styleThinOnWhite)
        m_secondColor = withLevel(m_color, 255);
    else if (m_style == styleThinOnBlack)
        m_secondColor = withLevel(m_color, 0);
    const bool drawn = m_style == styleThick || m_style == styleSolid || m_style == styleThinOnWhite
                       || m_style == styleThinOnBlack;
    // A width of 1 or less would leave nothing to stroke once the edge pixel is taken off.
    if (drawn && m_color.alpha() == 255 && 3 * step > 1)
        m_opaqueArea = Common::strokedPath(base, 3 * step - 1);
}

void PainterBorder::paint(QPainter* painter)
{
    const bool thin = m_style == styleThinOnWhite || m_style == styleThinOnBlack;
    // An unknown style draws nothing, although update() has built its paths.
    if (m_style != styleThick && m_style != styleSolid && !thin)
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    if (thin)
        paintThinBorderBands(painter);
    else
        fillClipped(painter, m_outerPath.subtracted(m_innerPath), m_outerPath, m_color);
    painter->restore();
}

void PainterBorder::paintThinBorderBands(QPainter* painter) const
{
    fillClipped(painter, m_outerPath.subtracted(m_middlePath), m_outerPath, m_secondColor);
    // The clip still reaches the outermost outline; it is the filled middle path that ends this
    // band on the outside.
    fillClipped(painter, m_outerPath.subtracted(m_innerBandPath), m_middlePath, m_color);
    fillClipped(painter, m_outerPath.subtracted(m_innerPath), m_innerBandPath, m_secondColor);
}
