// The dialog tests run inside one QZCApplication on the offscreen platform,
// with the settings and data folders redirected into a private temporary
// folder. The web engine runs without its sandbox (the tests may run as
// root) and without a GPU.
#include "View/Monitoring/DialogWebView.h"
#include "View/Monitoring/MonitoringViewLoader.h"
#include "View/Utility/System/ShellHooks.h"
#include "tests/Support/KioskTestMain.h"

int main(int argc, char** argv)
{
    return runTestsInKioskApplication(argc, argv, [] {
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
        MonitoringViewLoader::prepareWebEngine();
        ShellHooks::instance().showMonitoringPage = &DialogWebView::showMonitoringPage;
    });
}
