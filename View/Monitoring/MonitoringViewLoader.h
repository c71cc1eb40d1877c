#pragma once

#include <QLibrary>
#include <QString>

class QUrl;
class QWidget;

// The entry point of the loadable monitoring-view module: shows the
// monitoring service's page at `url` modally over the parent. The module
// takes the view library's code and singletons from the program that loads
// it, which exports its symbols.
extern "C" void dodazevuvShowMonitoringPage(QWidget* parent, const QUrl& url);

// Loads the monitoring view, and with it the web engine, from its module
// the first time the view opens, so that start-up loads only what the first
// page needs.
class MonitoringViewLoader
{
public:
    using ShowPage = void (*)(QWidget* parent, const QUrl& url);

    // The module's file name without prefix and suffix, and its entry point.
    static const char* const moduleName;
    static const char* const entryPointName;

    // Loads from `modulePath` (a full path); empty: the module beside the
    // program.
    explicit MonitoringViewLoader(const QString& modulePath = QString());

    // The module's entry point, loaded with every symbol bound at once so
    // that a missing one shows here rather than as a crash later; null with
    // `error` set when the module cannot be loaded or resolved.
    ShowPage entryPoint(QString* error = nullptr);

    // The web engine's set-up that must happen before the application
    // object exists: raster-only windows until the view first opens, and no
    // sandbox when running as root (the sandbox refuses to run as root).
    static void prepareWebEngine();

    // The web engine's graphics, made when the view first opens (before its
    // module loads): windows may hold OpenGL children again, and the OpenGL
    // context the web engine's contexts share is made once, unless the
    // platform has no OpenGL.
    static void prepareWebEngineGraphics();

    // What the program installs as its monitoring-page hook: loads the
    // module on first use and shows the page, or an error box saying why
    // the view cannot open.
    static void showMonitoringPage(QWidget* parent, const QUrl& url);

private:
    QLibrary m_library;
    ShowPage m_entryPoint = nullptr;
};
