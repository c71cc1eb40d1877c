// Opens a controller file of one page with N widgets (every widget type in
// turn, default 10,000) in the kiosk window and paints it once, for
// measuring time and memory from outside (/usr/bin/time -v):
//
//   page_open_probe [--help] [N]
//
// Prints the time from the open to the painted page, the peak resident
// memory of the process, and the peak resident memory of the open and paint
// alone: the file is written by this process first, so the peak is reset
// (and freed memory handed back) before the open. A page the kiosk refuses
// (over the widget limit) shows an error box; the probe closes it, prints
// its text and fails.

#include "Controller/Communications/Manager/DataManager.h"
#include "Controller/ControllerFacade.h"
#include "Controller/QZCController.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/EQZCWidgetType.h"
#include "Model/ProjectRoot.h"
#include "View/QZCApplication.h"
#include "View/Shell/ApplicationRun.h"
#include "View/Shell/MainWindow.h"
#include "View/Utility/Link/FacadeControllerLink.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/System/ShellHooks.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include "bench/OpenBenchSupport.h"
#include "bench/ProbeCommandLine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <fstream>
#include <malloc.h>
#include <sys/resource.h>

namespace {

ProjectRoot onePage(int widgets)
{
    ProjectRoot root;
    ProjectConfig& config = *root.Config;
    config.FileFormatVersion = 10;
    config.Application = QZCController::kKioskApplication;
    auto panel = std::make_unique<PanelInfo>();
    panel->ControllerId = 1;
    auto page = std::make_unique<PageInfo>();
    page->PageId = 1;
    page->Title = "Page";
    for (int w = 0; w < widgets; ++w) {
        auto widget = std::make_unique<WidgetInfo>(w % WIDGETTYPE_COUNT);
        widget->Name = "W" + std::to_string(w);
        widget->Visible = true;
        widget->Left = (w % 100) * 19;
        widget->Top = (w / 100) * 10;
        widget->Width = 18;
        widget->Height = 9;
        page->Widgets->append(std::move(widget));
    }
    panel->Pages->PageOrder.push_back(1);
    panel->Pages->pages.emplace_back(std::move(page));
    panel->Pages->HomePage = 1;
    config.Controllers->panels.emplace_back(std::move(panel));
    config.Controllers->ControllerOrder = {1};
    return root;
}

// VmHWM of this process in MB.
long peakResidentMB()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024;
        }
    }
    return -1;
}

// Hands freed memory back and starts the peak anew from the current size.
void resetPeakResident()
{
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QZCApplication application(argc, argv);
    ProbeCommandLine commandLine(
        QStringLiteral("Opens a controller file of one page of N widgets in the kiosk window and paints it once."));
    commandLine.parser().addPositionalArgument(QStringLiteral("N"), QStringLiteral("Widgets on the page (10000)."),
                                               QStringLiteral("[N]"));
    if (const std::optional<int> exitCode = commandLine.read(QCoreApplication::arguments(), 0, 1))
        return *exitCode;
    const std::optional<long long> count =
        commandLine.values().isEmpty() ? 10000 : ProbeCommandLine::number(commandLine.values().at(0), 0);
    if (!count || *count > std::numeric_limits<int>::max())
        return commandLine.refuse(QStringLiteral("N is a count of widgets."));
    const int widgets = static_cast<int>(*count);
    const std::string path = OpenBench::writeControllerFile(*onePage(widgets).Config, "page_open_probe.kqzc");
    OpenBench::KioskFacade kiosk;
    ControllerFacade& facade = *kiosk.facade;
    FacadeControllerLink link(facade);
    FacadeControllerLink::install(&link);
    Shell::installFacade(&facade);
    installShellHooks();
    // The file names no network adapter of this machine; the setup dialog
    // that would ask for one is not part of the measurement.
    ShellHooks::instance().runSetupDialog = nullptr;

    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    auto window = std::make_unique<MainWindow>(QStringList{QStringLiteral("kiosk")});
    window->resize(1920, 1080);
    // The error box of a refused open waits for an answer in a loop of its
    // own; this timer runs in that loop and answers it.
    QString refusal;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&refusal] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        for (const QLabel* label : box->findChildren<QLabel*>())
            refusal += label->text() + QLatin1Char(' ');
        box->close();
    });
    closer.start();
    resetPeakResident();
    const long before = peakResidentMB();
    const auto start = std::chrono::steady_clock::now();
    const bool opened = facade.openProjectFile("", 2, path);
    window->render(&image);
    closer.stop();
    const auto took = std::chrono::steady_clock::now() - start;
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const long peak = peakResidentMB();
    std::printf("%d widgets: %s, open and paint %.2f s, peak RSS %ld MB; open and paint alone: %ld MB from %ld MB\n",
                widgets, opened ? "opened" : "NOT opened", std::chrono::duration<double>(took).count(),
                usage.ru_maxrss / 1024, peak, before);
    if (!refusal.isEmpty())
        std::printf("refused with: %s\n", refusal.simplified().toLocal8Bit().constData());
    window.reset();
    FacadeControllerLink::install(nullptr);
    return opened ? 0 : 1;
}
