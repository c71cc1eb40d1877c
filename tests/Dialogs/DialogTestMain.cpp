// The dialog tests run inside one QZCApplication on the offscreen platform,
// with the settings and data folders redirected into a private temporary
// folder. The web engine runs without its sandbox (the tests may run as
// root) and without a GPU.
#include "View/Dialogs/DialogWebView.h"
#include "View/QZCApplication.h"
#include "View/Utility/ResourceCatalogue.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:QGuiApplicationPrivate::createPlatformIntegration\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("KORVAN_MONITORING_SERVICE_LOCATOR", (home.path() + QStringLiteral("/no-locator.ini")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    DialogWebView::prepareWebEngine();

    QZCApplication application(argc, argv);
    application.installEventFilter(&application);
    QCoreApplication::setApplicationName(QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUVKIOSK"));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.12.0.193"));
    const std::unique_ptr<QTranslator> catalogue = ResourceCatalogue::loadTranslator();
    if (!catalogue || !QCoreApplication::installTranslator(catalogue.get()))
        return 3;
    return RUN_ALL_TESTS();
}
