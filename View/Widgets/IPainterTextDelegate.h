#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <string>

class PainterText;

// What a PainterText draws, asked by the painter at each update.
class IPainterTextDelegate
{
public:
    virtual ~IPainterTextDelegate() = default;
    // The text's clip: the item's shape.
    virtual QPainterPath textPath(PainterText* painter) = 0;
    // The text area, item coordinates, top-left at (0, 0).
    virtual QRectF textRect(PainterText* painter) = 0;
    virtual bool isTextVisible(PainterText* painter) = 0;
    virtual QColor textColor(PainterText* painter) = 0;
    // A font description in the toolkit's comma-separated text form.
    virtual QString textFont(PainterText* painter) = 0;
    // Lines separated by new-line characters.
    virtual QString text(PainterText* painter) = 0;
    // "ID_RESSTR_LISTS_HALIGNMENT_LEFT", "_CENTER" or "_RIGHT".
    virtual std::string textHorizontalAlignment(PainterText* painter) = 0;
    // "ID_RESSTR_LISTS_VALIGNMENT_TOP", "_CENTER" or "_BOTTOM".
    virtual std::string textVerticalAlignment(PainterText* painter) = 0;
    // "ID_RESSTR_LISTS_DIRECTION_ZERODEGREES", "_POSITIVENINETYDEGREES" or
    // "_NEGATIVENINETYDEGREES".
    virtual std::string textDirection(PainterText* painter) = 0;
};
