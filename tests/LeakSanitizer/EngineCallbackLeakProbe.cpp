// Shows what LeakSanitizer reports, with scripts/lsan.supp, about memory our
// code loses while the web engine calls it. The suppressions drop what the
// engine keeps to process exit by the engine's own functions; a block our
// code allocates and loses in a call from the engine (here a request
// interceptor, as the monitoring view's request guard is called) must still
// be reported, though the engine's library is on its allocation stack.
//
//   leak    the interceptor allocates a block of 4242 bytes and loses it;
//   clean   the interceptor loses nothing.
//
// Usage: engine_callback_leak_probe leak|clean. A page asks for one
// loopback URL, whose request the interceptor refuses, so nothing is sent.
// Prints "request refused" from the interceptor and "page ended" once the
// load has ended and the page and its profile are gone.
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/WebEngineTestStart.h"

#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <cstdio>
#include <cstring>
#include <memory>

// As in the test programs: the toolkit's platform integration keeps its
// screen and cursor objects to process exit.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:QGuiApplicationPrivate::createPlatformIntegration\n";
}

namespace {

constexpr std::size_t kLostBytes = 4242;

// Where the lost block passes, so that the compiler keeps its allocation.
void* volatile g_lastBlock = nullptr;

// Refuses every request; in the leak mode, loses a block each time.
class LeakingInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    explicit LeakingInterceptor(bool loses) : m_loses(loses) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (m_loses) {
            char* block = new char[kLostBytes];
            std::memset(block, 0x5a, kLostBytes);
            g_lastBlock = block;
            g_lastBlock = nullptr;
        }
        info.block(true);
        std::fprintf(stderr, "request refused\n");
    }

private:
    const bool m_loses;
};

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    const bool leak = std::strcmp(mode, "leak") == 0;
    if (!leak && std::strcmp(mode, "clean") != 0) {
        std::fprintf(stderr, "usage: engine_callback_leak_probe leak|clean\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    startWebEngineInSoftware();
    QApplication application(argc, argv);

    bool ended = false;
    {
        LeakingInterceptor interceptor(leak);
        // Without a storage name the profile keeps nothing on disk.
        auto profile = std::make_unique<QWebEngineProfile>();
        profile->setUrlRequestInterceptor(&interceptor);
        auto page = std::make_unique<QWebEnginePage>(profile.get());
        QObject::connect(page.get(), &QWebEnginePage::loadFinished, &application, [&ended] {
            ended = true;
            QCoreApplication::quit();
        });
        // The deadline of the one load the probe asks for.
        QTimer::singleShot(120000, &application, &QCoreApplication::quit);
        page->load(QUrl(QStringLiteral("http://%1:9/").arg(QString::fromStdString(randomLoopbackAddress()))));
        QApplication::exec();
        page.reset();
        profile.reset();
    }
    if (!ended) {
        std::fprintf(stderr, "the load did not end\n");
        return 1;
    }
    std::fprintf(stderr, "page ended\n");
    return 0;
}
