#pragma once

#include <QEvent>
#include <QObject>

#include <cstdint>

// Counts the repaints of the widgets (views) it is installed on as an event
// filter.
class PaintCount : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    std::int64_t paints = 0;
};
