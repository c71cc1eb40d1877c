#include "View/Monitoring/MonitoringViewLoader.h"

#include "View/Dialogs/CustomMessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QOpenGLContext>

#include <unistd.h>

#include <memory>

// Qt GUI's setter of the context every OpenGL context of the program shares
// with; exported by the library, declared only in its private headers.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {

QOpenGLContext* g_sharedContext = nullptr;

void releaseSharedContext()
{
    qt_gl_set_global_share_context(nullptr);
    delete g_sharedContext;
    g_sharedContext = nullptr;
}

} // namespace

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
        prepareWebEngineGraphics();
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
    // Top-level widgets are plain raster windows until the web view first
    // opens: a window that may hold OpenGL children has the window system
    // load the OpenGL driver for the very first window, tens of megabytes
    // and a large share of the start-up that no page needs.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void MonitoringViewLoader::prepareWebEngineGraphics()
{
    // Windows made from now on may hold the web view's OpenGL children.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, false);
    if (QOpenGLContext::globalShareContext())
        return;
    // The context the web engine's contexts share with, as Qt makes it at
    // start-up when asked to: without one, the web engine draws its pages
    // without the GPU. Released with the application, after the web
    // engine's own clean-up (which was registered later and runs first).
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create())
        return;
    g_sharedContext = context.release();
    qt_gl_set_global_share_context(g_sharedContext);
    qAddPostRoutine(releaseSharedContext);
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
