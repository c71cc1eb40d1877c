// Linked into the programs of a ThreadSanitizer build (KIOSK_TSAN) only: the
// test programs and the kiosk program.
//
// Qt is not built with ThreadSanitizer, and the lock that orders an event
// posted on one thread before its delivery on another (the receiving
// thread's posted-event queue, a futex-based QMutex) is invisible to it. A
// value handed over through a queued call or a queued signal would then be
// reported as a race although Qt orders it. This file tells ThreadSanitizer
// about that order, per receiving thread, as Qt's queues give it:
//  - every post wakes the receiving thread's GLib main context (each thread
//    with an event loop has its own; Qt's event dispatcher makes it the
//    thread's default context) after queueing the event: the wake-up
//    releases on that context;
//  - every event delivery goes through QCoreApplication::notifyInternal2,
//    which first calls the EventNotifyCallback hooks: the hook acquires on
//    the delivering thread's own context.
// A post to one thread therefore orders nothing on another thread, so data
// that two threads share without a hand-over stays checked.
//
// The wake-up follows the queueing, so a receiving thread that is already
// busy delivering may take the event before the poster's release: such a
// hand-over can still be reported (never hidden).

#include <QtCore/qnamespace.h>

#include <sanitizer/tsan_interface.h>

#include <dlfcn.h>

extern "C" {
struct _GMainContext;
void g_main_context_wakeup(_GMainContext* context);
}

namespace {

using ContextQuery = _GMainContext* (*)();
using Wakeup = void (*)(_GMainContext*);

template <typename Function>
Function glibFunction(const char* name, void* handle = RTLD_DEFAULT)
{
    return reinterpret_cast<Function>(dlsym(handle, name));
}

// GLib's functions, looked up once while the program loads, before main and
// before any other initialiser of the program (the highest initialisation
// priority). Plain objects, so that no one-time guard sits in the hooks:
// ThreadSanitizer takes such a guard as a hand-over from the thread that
// first passes it to every thread that passes it later, which would order
// the first poster's whole history before every later post.
struct GlibFunctions
{
    ContextQuery globalDefault = glibFunction<ContextQuery>("g_main_context_default");
    ContextQuery threadDefault = glibFunction<ContextQuery>("g_main_context_get_thread_default");
    Wakeup wakeup = glibFunction<Wakeup>("g_main_context_wakeup", RTLD_NEXT);
};

const GlibFunctions glib __attribute__((init_priority(101)));

// GLib's global default context (the main thread's), which a wake-up of no
// context and a thread-default query that answers none both stand for.
_GMainContext* globalContext()
{
    return glib.globalDefault ? glib.globalDefault() : nullptr;
}

// The GLib context whose wake-ups announce events for the calling thread.
_GMainContext* ownContext()
{
    _GMainContext* context = glib.threadDefault ? glib.threadDefault() : nullptr;
    return context ? context : globalContext();
}

bool acquirePostedEvents(void**)
{
    if (_GMainContext* context = ownContext())
        __tsan_acquire(context);
    return false;
}

const bool hooked = QInternal::registerCallback(QInternal::EventNotifyCallback, acquirePostedEvents);

} // namespace

extern "C" void g_main_context_wakeup(_GMainContext* context)
{
    if (_GMainContext* receiving = context ? context : globalContext())
        __tsan_release(receiving);
    glib.wakeup(context);
}
