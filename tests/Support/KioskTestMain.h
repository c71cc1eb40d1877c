#pragma once

// The start of the test programs that need the application object: one
// QZCApplication on the offscreen platform, the kiosk role, the catalogue
// installed, and the settings and data folders redirected into a private
// temporary folder so that no test touches the user's files. Include it
// from the program's main source only.
#include "View/QZCApplication.h"
#include "Pictures/Exchange/PictureHelperProcess.h"
#include "View/Utility/Images/PixmapBudget.h"
#include "View/Utility/Text/ResourceCatalogue.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTranslator>

#include <functional>
#include <memory>

// Sanitizer builds: the toolkit's platform integration keeps its screen and
// cursor objects to process exit. Full allocation stacks let that one origin
// be told apart from leaks of this project's code.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:QGuiApplicationPrivate::createPlatformIntegration\n";
}

// Each test starts from a pixmap budget of its own (empty books, the
// screens' bytes), as the program starts from the one it owns: what an
// earlier test left in the pools never makes room for a later one's pixmaps.
class FreshPixmapBudget : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_budget = std::make_unique<PixmapBudget>();
        PixmapBudget::install(m_budget.get());
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        PixmapBudget::install(nullptr);
        m_budget.reset();
    }

private:
    std::unique_ptr<PixmapBudget> m_budget;
};

// Runs every test; `beforeApplication` runs once the environment is set and
// before the application object exists.
inline int runTestsInKioskApplication(int& argc, char** argv, const std::function<void()>& beforeApplication = {})
{
    ::testing::InitGoogleTest(&argc, argv);
#ifdef KIOSK_PICTURE_HELPER
    // The helper of this build, where the tests' programs do not lie.
    Pictures::PictureHelperProcess::setProgram(KIOSK_PICTURE_HELPER);
#endif
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("KORVAN_MONITORING_SERVICE_LOCATOR", (home.path() + QStringLiteral("/no-locator.ini")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (beforeApplication)
        beforeApplication();

    QZCApplication application(argc, argv);
    application.installEventFilter(&application);
    QCoreApplication::setApplicationName(QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUVKIOSK"));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.12.0.193"));
    const std::unique_ptr<QTranslator> catalogue = ResourceCatalogue::loadTranslator();
    if (!catalogue || !QCoreApplication::installTranslator(catalogue.get()))
        return 3;
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPixmapBudget);
    return RUN_ALL_TESTS();
}
