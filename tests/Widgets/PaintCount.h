#pragma once

#include <QEvent>
#include <QObject>

// Counts the repaints of the widgets it is installed on as an event filter.
class PaintCount : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};
