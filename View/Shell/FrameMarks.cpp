/*
 * Puts one event filter on the application object and looks only at paint events. The first paint
 * of the code dialog and the first paint of a page view with items in its scene each set a flag
 * and queue one line of timings. With both flags set the filter takes itself off. It passes on
 * each event it sees, so painting goes on as usual.
 */
#include "View/Shell/FrameMarks.h"

#include "View/Dialogs/DialogAuthenticate.h"
#include "View/Page/PageView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsScene>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

namespace {

long long nanoseconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    // The long long factor keeps the product in 64 bits: 2 s and 5 ns give 2000000005.
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

FrameMarks* FrameMarks::installIfAsked(QObject* parent)
{
    if (!qEnvironmentVariableIsSet("KORVAN_FRAME_MARKS"))
        return nullptr;
    auto* marks = new FrameMarks(parent);
    QCoreApplication::instance()->installEventFilter(marks);
    return marks;
}

FrameMarks::FrameMarks(QObject* parent) : QObject(parent) {}

bool FrameMarks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return false;
    if (!m_dialogMarked && qobject_cast<DialogAuthenticate*>(watched)) {
        m_dialogMarked = true;
        markAfterFlush("dialog");
    } else if (!m_pageMarked) {
        // The page's frame: the page view's viewport painting a built page.
        auto* view = watched->parent() ? dynamic_cast<PageView*>(watched->parent()) : nullptr;
        if (view && watched == view->viewport() && view->scene() && !view->scene()->items().isEmpty()) {
            m_pageMarked = true;
            markAfterFlush("page");
        }
    }
    // Lines still queued are written all the same: removing the filter leaves this object, the
    // timers' context, alive.
    if (m_dialogMarked && m_pageMarked)
        QCoreApplication::instance()->removeEventFilter(this);
    return false;
}

void FrameMarks::markAfterFlush(const char* what)
{
    // Posted: it runs once the paint that is under way has reached the
    // display, in whichever event loop runs then (a dialog's own included).
    QTimer::singleShot(0, this, [what] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        std::fprintf(stderr, "frame %s %lld %lld %ld\n", what, nanoseconds(CLOCK_MONOTONIC),
                     nanoseconds(CLOCK_PROCESS_CPUTIME_ID), usage.ru_maxrss);
        std::fflush(stderr);
    });
}
