// Linked into the test programs of a ThreadSanitizer build (KIOSK_TSAN) only.
//
// Qt is not built with ThreadSanitizer, and the lock that orders an event
// posted on one thread before its delivery on another (the receiving
// thread's posted-event queue, a futex-based QMutex) is invisible to it. A
// value handed over through a queued call or a queued signal would then be
// reported as a race although Qt orders it. This file tells ThreadSanitizer
// about that order, as Qt's own lock gives it:
//  - every post wakes the receiving thread's GLib main context (Qt's event
//    dispatcher) after queueing the event: the wake-up releases;
//  - every event delivery goes through QCoreApplication::notifyInternal2,
//    which first calls the EventNotifyCallback hooks: the hook acquires.
// One synchronisation object stands for every queue. That orders a little
// more than Qt does (a post to one thread before any later delivery), never
// less; data that two threads share without a hand-over stays checked.

#include <QtCore/qnamespace.h>

#include <sanitizer/tsan_interface.h>

#include <dlfcn.h>

extern "C" {
struct _GMainContext;
void g_main_context_wakeup(_GMainContext* context);
}

namespace {

char postedEventOrder;

bool acquirePostedEvents(void**)
{
    __tsan_acquire(&postedEventOrder);
    return false;
}

const bool hooked = QInternal::registerCallback(QInternal::EventNotifyCallback, acquirePostedEvents);

} // namespace

extern "C" void g_main_context_wakeup(_GMainContext* context)
{
    using Wakeup = void (*)(_GMainContext*);
    static const Wakeup next = reinterpret_cast<Wakeup>(dlsym(RTLD_NEXT, "g_main_context_wakeup"));
    __tsan_release(&postedEventOrder);
    next(context);
}
