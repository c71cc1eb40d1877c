/*
 * Turns a key into +1, -1 or 0, where 0 tells callers to ignore it.
 */
#include "View/Widgets/KeyStep.h"

#include <Qt>

int keyStep(int key)
{
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        return 1;
    case Qt::Key_Minus:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        return -1;
    default:
        return 0;
    }
}
