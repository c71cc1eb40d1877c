// The entry point of the loadable monitoring-view module.
#include "View/Monitoring/DialogWebView.h"
#include "View/Monitoring/MonitoringViewLoader.h"

extern "C" __attribute__((visibility("default"))) void dodazevuvShowMonitoringPage(QWidget* parent, const QUrl& url)
{
    // No exception may cross into the loading program's C call.
    try {
        DialogWebView::showMonitoringPage(parent, url);
    } catch (const std::exception& error) {
        qWarning("The monitoring view failed: %s", error.what());
    } catch (...) {
        qWarning("The monitoring view failed");
    }
}
