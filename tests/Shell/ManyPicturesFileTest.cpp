// A controller file of 1,000 buttons of 1000 x 1000 pixels, each with a
// 1000 x 1000 picture of its own (about 4 GB decoded at full size), opens in
// the kiosk window and paints its page inside an address space of 2.5 GB:
// the pictures are decoded off the GUI thread as they are drawn, at the size
// drawn, and kept within the budget the program sizes from the machine
// (under the limit, a share of the address space); once every picture has
// landed, the front button shows its own. The open and paint run in a child
// process (a death test), which sets the limit on itself first.

#include "ShellTestSupport.h"

#include "View/Page/ControllerArea.h"
#include "View/Shell/CentralWidget.h"
#include "View/Shell/ControlArea.h"
#include "View/Shell/MainWindow.h"
#include "View/Utility/Images/PixmapBudget.h"
#include "tests/Support/PictureButtonsFile.h"
#include "tests/Support/UnderSanitizer.h"
#include "tests/Support/PicturesLanded.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

using namespace ShellTest;

namespace {

constexpr rlim_t addressSpaceLimit = rlim_t(2560) << 20;
constexpr int buttons = 1000;
constexpr int side = 1000;

// In the child: limits the address space, writes the file, opens it in the
// kiosk window and lets its pictures land, the window painting as it does
// on a screen; ends with 0
// when the page shows the front button's picture, 3 when it shows something
// else, 6 when its pictures did not land.
[[noreturn]] void openUnderTheLimit()
{
    const rlimit limit {addressSpaceLimit, addressSpaceLimit};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        ::_exit(4);
    ShellRig rig;
    // The budget the program installs, sized under the limit.
    PixmapBudget budget(PixmapBudget::Sizing::Machine);
    PixmapBudget::install(&budget);
    const QString path = rig.folder.path() + QStringLiteral("/Pictures.kqzc");
    if (!PictureButtonsFile::write(path.toStdString(), buttons, side, true))
        ::_exit(5);
    answerAuthentication(2, QString::fromLatin1(DemoProject::PowerUserCode));
    MainWindow window(QStringList{QStringLiteral("kiosk"), path});
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    // The page painted as the screen shows it, until every picture asked
    // for has landed (a deadline far beyond a loaded machine's minutes).
    if (!PicturesLanded::wait(std::chrono::minutes(10)))
        ::_exit(6);
    // What the window shows (its backing store), not a paint of its own.
    QCoreApplication::processEvents();
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    // Left of the front button's inner square, halfway down.
    QGraphicsView* view = window.centralArea()->controlArea()->controllerArea()->view();
    const QPoint at = view->mapTo(&window, view->mapFromScene(QPointF(12 + side * 0.06, 12 + side * 0.5)));
    const QColor seen = shown.pixelColor(at);
    const QColor front = PictureButtonsFile::colourOf(buttons - 1);
    const bool near = std::abs(seen.red() - front.red()) <= 6 && std::abs(seen.green() - front.green()) <= 6
        && std::abs(seen.blue() - front.blue()) <= 6;
    std::fprintf(stderr, "shown %s where the front picture is %s\n", qPrintable(seen.name()),
                 qPrintable(front.name()));
    std::fflush(stderr);
    ::_exit(near ? 0 : 3);
}

} // namespace

TEST(ManyPicturesFile, OpensAndPaintsWithinAnAddressSpaceOf2Point5GB)
{
    if (underSanitizer())
        GTEST_SKIP() << "a sanitizer reserves more address space than the limit";
    // The child starts afresh (this program again, only this test) instead
    // of forking a process that runs Qt's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openUnderTheLimit(), ::testing::ExitedWithCode(0), "shown");
}
