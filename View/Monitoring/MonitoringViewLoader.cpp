#include "View/Monitoring/MonitoringViewLoader.h"

#include "View/Dialogs/CustomMessageBox.h"

#include <QCoreApplication>
#include <QDir>

#include <unistd.h>

const char* const MonitoringViewLoader::moduleName = "dodazevuvMonitoringView";
const char* const MonitoringViewLoader::entryPointName = "dodazevuvShowMonitoringPage";

MonitoringViewLoader::MonitoringViewLoader(const QString& modulePath)
{
    // A full path, never the library search path: only the module installed
    // with the program is loaded.
    m_library.setFileName(!modulePath.isEmpty()
                              ? modulePath
                              : QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(moduleName)));
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

MonitoringViewLoader::ShowPage MonitoringViewLoader::entryPoint(QString* error)
{
    if (!m_entryPoint) {
        if (!m_library.isLoaded() && !m_library.load()) {
            if (error)
                *error = m_library.errorString();
            return nullptr;
        }
        m_entryPoint = reinterpret_cast<ShowPage>(m_library.resolve(entryPointName));
        if (!m_entryPoint && error)
            *error = m_library.errorString();
    }
    return m_entryPoint;
}

void MonitoringViewLoader::prepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void MonitoringViewLoader::showMonitoringPage(QWidget* parent, const QUrl& url)
{
    // Kept for the program's lifetime: the web engine cannot be unloaded.
    static MonitoringViewLoader loader;
    QString error;
    if (const ShowPage show = loader.entryPoint(&error)) {
        show(parent, url);
        return;
    }
    CustomMessageBox::error(parent, QStringLiteral("The monitoring view cannot be opened: %1").arg(error));
}
