/*
 * Turns a press of any mouse button into clicked(), without awaiting release.
 */
#include "View/Utility/Controls/ClickableLabel.h"

#include <QMouseEvent>

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    Q_EMIT clicked();
}
