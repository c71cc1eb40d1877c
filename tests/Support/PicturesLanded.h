#pragma once

// Waiting for the pictures a test asked for: they are decoded off the GUI
// thread and land from the event loop. The wait runs the event loop until
// the current budget's picture cache has no picture still to land, woken by
// each landing, and gives up at a deadline (a failure, never a pace).

#include "View/Utility/Images/PictureDecoder.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace PicturesLanded {

// True once every picture asked for has landed (or turned out missing) and
// the repaints the landings asked for, handed on, ask for no picture more;
// false at the deadline.
inline bool wait(std::chrono::milliseconds deadline = std::chrono::seconds(60))
{
    QZCFileImagesCacheWithScale& cache = QZCFileImagesCacheWithScale::instance();
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(deadline);
    for (;;) {
        if (!cache.isSettled()) {
            QEventLoop loop;
            QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
            const auto check = [&cache, &loop] {
                if (cache.isSettled())
                    loop.quit();
            };
            QObject::connect(&cache.decoder(), &PictureDecoder::landed, &loop, check);
            // A landing between the check above and the loop's start is not
            // missed: the first check runs from the loop itself.
            QTimer::singleShot(0, &loop, check);
            loop.exec();
            // Quit at the deadline, or by a check that found nothing left to
            // land: a repaint run in the same pass may ask for one more (a
            // face whose picture's declared size landed asks for the picture
            // itself), which the next turn waits for.
            if (!limit.isActive())
                return cache.isSettled();
        }
        // The repaints the landings asked for, and those they post in turn
        // (one pass of the posted events leaves what was posted during
        // it): a page that draws a picture let go meanwhile asks for it
        // again, and is waited for too.
        QEventLoop drain;
        while (drain.processEvents() && limit.isActive()) {
        }
        if (cache.isSettled())
            return true;
        if (!limit.isActive())
            return false;
    }
}

// Waits for the next batch of pictures to land; false when every picture
// has landed already, or at the deadline.
inline bool next(std::chrono::milliseconds deadline = std::chrono::seconds(60))
{
    QZCFileImagesCacheWithScale& cache = QZCFileImagesCacheWithScale::instance();
    if (cache.isSettled())
        return false;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool landed = false;
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&cache.decoder(), &PictureDecoder::landed, &loop, [&landed, &loop] {
        landed = true;
        loop.quit();
    });
    limit.start(deadline);
    loop.exec();
    QCoreApplication::sendPostedEvents();
    return landed;
}

// Paints as a screen does, once and then after each landing, until every
// picture has landed; false at the deadline of a landing, or when the
// pictures keep coming past `paints` paints (a page that never settles).
template <class Paint>
bool paintUntilLanded(Paint paint, std::chrono::milliseconds deadline = std::chrono::seconds(60), int paints = 1000)
{
    QZCFileImagesCacheWithScale& cache = QZCFileImagesCacheWithScale::instance();
    paint();
    for (int painted = 1; !cache.isSettled(); ++painted) {
        if (painted >= paints || !next(deadline))
            return cache.isSettled();
        paint();
    }
    return true;
}

} // namespace PicturesLanded
