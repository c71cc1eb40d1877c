// The kiosk viewer: shows controller files full screen and lets an operator
// work the devices they are bound to.
#include "View/Monitoring/MonitoringViewLoader.h"
#include "View/Shell/ApplicationRun.h"
#include "View/Utility/System/ShellHooks.h"

#include <exception>

#include <malloc.h>

int main(int argc, char** argv)
{
    // Two malloc arenas for the whole program instead of one per thread up
    // to eight per core: each arena reserves 64 MiB of address space, and
    // the device threads, which allocate little and rarely at once, would
    // otherwise take the most of the kiosk's address space for arenas they
    // hardly use (the demo's 36 threads: 1.6 of its 2.1 GB).
    mallopt(M_ARENA_MAX, 2);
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
