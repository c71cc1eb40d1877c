#pragma once

#include "Model/DictionaryType.h"

#include <QPointF>

class QPainter;

// One face of a transport panel: the row of player buttons or the offline
// text. The panel paints the face in use and hands it the pointer. GUI
// thread.
class ITransportTemplate
{
public:
    virtual ~ITransportTemplate() = default;
    virtual void paint(QPainter* painter) = 0;
    virtual void pressAt(const QPointF& point) = 0;
    virtual void moveAt(const QPointF& point) = 0;
    virtual void releaseAt(const QPointF& point) = 0;
    // Re-read what the face draws.
    virtual void refresh() = 0;
    // A transport record of the player for a parameter index.
    virtual void transportInfoChanged(int index, const DictionaryType& record) = 0;
};
