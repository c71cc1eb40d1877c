// Shows what a ThreadSanitizer build reports about a value that threads share
// around Qt's posted events. A writer thread sets sharedValue and posts an
// event; the value is then read on a receiving thread (the main thread or a
// worker thread with its own event loop) inside an event delivered there:
//
//   handover-main, handover-worker
//       the writer posts the read itself to the receiving thread: Qt's queue
//       orders the write before the read, nothing may be reported;
//   race-main, race-worker
//       the writer posts to the other thread; the receiving thread reads in
//       an event it got from elsewhere, after it saw (through a relaxed
//       atomic, which orders nothing) that the write was made. Nothing
//       orders the two accesses: the race must be reported;
//   race-first-poster
//       the writer is the first thread of the process to post: it writes,
//       then posts to the main thread, which posts once the write is made
//       and reads before it delivers any event. Nothing orders the two
//       accesses either (what the first post sets up must hand nothing to
//       later posters): the race must be reported.
//
// Usage: posted_event_order_probe <mode>. Prints "read <value>" at the end.
#include "tests/Support/BlockedThreadProbe.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QThread>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

int sharedValue = 0;
std::atomic<bool> written{false};
std::atomic<pid_t> workerThread{0};
std::atomic<int> valueRead{-1};

// Out of line, so that ThreadSanitizer's report names the two accesses.
__attribute__((noinline)) void writeShared()
{
    sharedValue = 42;
}

__attribute__((noinline)) void readShared()
{
    valueRead.store(sharedValue, std::memory_order_relaxed);
}

void waitUntilWritten()
{
    while (!written.load(std::memory_order_relaxed))
        std::this_thread::yield();
}

// A first post from a thread sets up what Qt keeps for it (its thread data,
// statics initialised once); ThreadSanitizer sees real order in that set-up.
// Posting once before the write keeps that order away from the shared value.
void postNothing(QObject* target)
{
    QMetaObject::invokeMethod(target, [] {}, Qt::QueuedConnection);
}

// The same first post for a hand-over, which then waits until the receiving
// thread has delivered it: an event still queued there would keep that
// thread busy delivering when the hand-over's event comes, and a busy
// receiver may take an event before its poster's wake-up.
void postNothingAndWait(QObject* target)
{
    QMetaObject::invokeMethod(target, [] {}, Qt::BlockingQueuedConnection);
}

void quit()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

// The writer posts only once the receiving thread sleeps in its event loop,
// so that the event is taken after the post's wake-up, as a hand-over is.
void waitUntilIdle(pid_t receiving)
{
    if (!BlockedThreadProbe::waitUntilBlockedIn({receiving}, {BlockedThreadProbe::kPoll, BlockedThreadProbe::kPpoll})) {
        std::fprintf(stderr, "the receiving thread never waited in its event loop\n");
        std::_Exit(3);
    }
}

// No thread has posted before the writer, so no worker is started.
int raceWithTheFirstPoster(QCoreApplication& app)
{
    std::thread writer([&app] {
        writeShared();
        postNothing(&app);
        written.store(true, std::memory_order_relaxed);
    });
    waitUntilWritten();
    quit();
    readShared();
    const int result = app.exec();
    writer.join();
    std::fprintf(stderr, "read %d\n", valueRead.load());
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "race-first-poster") == 0)
        return raceWithTheFirstPoster(app);
    const pid_t mainThread = BlockedThreadProbe::currentThread();

    QThread worker;
    worker.start();
    QObject workerObject;
    workerObject.moveToThread(&worker);
    QMetaObject::invokeMethod(&workerObject, [] { workerThread = BlockedThreadProbe::currentThread(); },
                              Qt::BlockingQueuedConnection);

    std::thread writer;
    if (std::strcmp(mode, "handover-main") == 0) {
        writer = std::thread([&] {
            postNothingAndWait(&app);
            waitUntilIdle(mainThread);
            writeShared();
            QMetaObject::invokeMethod(&app, [] { readShared(); QCoreApplication::quit(); }, Qt::QueuedConnection);
        });
    } else if (std::strcmp(mode, "handover-worker") == 0) {
        writer = std::thread([&] {
            postNothingAndWait(&workerObject);
            waitUntilIdle(workerThread);
            writeShared();
            QMetaObject::invokeMethod(&workerObject, [] { readShared(); quit(); }, Qt::QueuedConnection);
        });
    } else if (std::strcmp(mode, "race-main") == 0) {
        writer = std::thread([&] {
            postNothing(&workerObject);
            writeShared();
            postNothing(&workerObject);
            written.store(true, std::memory_order_relaxed);
        });
        waitUntilWritten();
        QMetaObject::invokeMethod(&app, [] { readShared(); QCoreApplication::quit(); }, Qt::QueuedConnection);
    } else if (std::strcmp(mode, "race-worker") == 0) {
        QMetaObject::invokeMethod(
            &workerObject,
            [&workerObject] {
                waitUntilWritten();
                QMetaObject::invokeMethod(&workerObject, [] { readShared(); quit(); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        writer = std::thread([&] {
            postNothing(&app);
            writeShared();
            postNothing(&app);
            written.store(true, std::memory_order_relaxed);
        });
    } else {
        std::fprintf(stderr, "usage: posted_event_order_probe "
                             "handover-main|handover-worker|race-main|race-worker|race-first-poster\n");
        return 2;
    }
    const int result = app.exec();
    writer.join();
    worker.quit();
    worker.wait();
    std::fprintf(stderr, "read %d\n", valueRead.load());
    return result;
}
