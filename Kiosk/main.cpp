// The kiosk viewer: shows controller files full screen and lets an operator
// work the devices they are bound to.
#include "View/Dialogs/DialogWebView.h"
#include "View/Shell/ApplicationRun.h"
#include "View/Utility/System/ShellHooks.h"

#include <exception>

int main(int argc, char** argv)
{
    try {
        // The system-monitor tile opens the service's page in the web view.
        DialogWebView::prepareWebEngine();
        ShellHooks::instance().showMonitoringPage = &DialogWebView::showMonitoringPage;
        return runApplication(argc, argv, QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUVKIOSK"),
                              QStringLiteral(":/images/splash_dodazevuv_kiosk.png"));
    } catch (...) {
        // The crash handler reports what std::terminate would; reaching here
        // means the run itself failed.
        return 1;
    }
}
