// The kiosk viewer: shows controller files full screen and lets an operator
// work the devices they are bound to.
#include "View/Monitoring/MonitoringViewLoader.h"
#include "View/Shell/ApplicationRun.h"
#include "View/Utility/System/ShellHooks.h"

#include <exception>

int main(int argc, char** argv)
{
    try {
        // The system-monitor tile opens the service's page in the web view,
        // which is loaded with the web engine only when it first opens.
        MonitoringViewLoader::prepareWebEngine();
        ShellHooks::instance().showMonitoringPage = &MonitoringViewLoader::showMonitoringPage;
        return runApplication(argc, argv, QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUVKIOSK"),
                              QStringLiteral(":/images/splash_dodazevuv_kiosk.png"));
    } catch (...) {
        // The crash handler reports what std::terminate would; reaching here
        // means the run itself failed.
        return 1;
    }
}
