// The dialog tests run inside one QZCApplication on the offscreen platform,
// with the settings and data folders redirected into a private temporary
// folder. The web engine runs without its sandbox (the tests may run as
// root) and draws in software.
#include "View/Monitoring/DialogWebView.h"
#include "View/Utility/System/ShellHooks.h"
#include "tests/Support/KioskTestMain.h"
#include "tests/Support/WebEngineTestStart.h"

int main(int argc, char** argv)
{
    return runTestsInKioskApplication(argc, argv, [] {
        startWebEngineInSoftware();
        ShellHooks::instance().showMonitoringPage = &DialogWebView::showMonitoringPage;
    });
}
