// Messages of the monitoring service through its client, as the WebSocket
// hands them over as text frames, without a network: the client has no
// socket (its URL names no port), so nothing is sent. Every status it
// reports is one of the known severities.
//
// Input: text frames separated by lines "%%".

#include "FuzzInput.h"

#include "View/Monitoring/QZMSClient.h"

#include <QCoreApplication>
#include <QString>
#include <QUrl>

#include <memory>

namespace {

// The client's queued calls need an application object; the replay test
// has none of its own.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz_monitoring";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ensureApplication();
    QZMSClient client(QUrl(QStringLiteral("http://127.0.0.1/")));
    int reports = 0;
    QObject::connect(&client, &QZMSClient::systemOverallStatusChanged, [&reports](QZCentre::EFaultSeverity status) {
        fuzzRequire(status >= QZCentre::Normal && status <= QZCentre::Unrecognised, "a status is a known severity");
        ++reports;
    });
    for (const std::string_view frame : FuzzInput::split(FuzzInput(data, size).text(), "\n%%\n"))
        client.textMessageReceived(QString::fromUtf8(frame.data(), static_cast<int>(frame.size())));
    QCoreApplication::processEvents();
    fuzzRequire(!client.isOnline(), "a client without a socket never comes online");
    return 0;
}
