#pragma once

// How the test programs that open the monitoring web view start the web
// engine: before the application object exists, pass this to
// runTestsInKioskApplication. Include it from the program's main source only.
#include "View/Monitoring/MonitoringViewLoader.h"

#include <QByteArray>
#include <QtGlobal>

// The engine runs without its sandbox (the tests may run as root) and draws
// in software, so that no OpenGL context is made in the test process,
// whatever display the environment names (under load, making one has failed
// and ended a test program). Chromium composes without the GPU; the web
// view's Qt Quick widget draws into an image with the software scene graph,
// and so asks the engine for no OpenGL either; the offscreen platform does
// not reach for GLX, so the shared context the loader tries fails at once
// instead of loading the display's driver.
inline void startWebEngineInSoftware()
{
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-gpu-compositing");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    MonitoringViewLoader::prepareWebEngine();
}
