// Opens a controller file of one page with N widgets (every widget type in
// turn, default 10,000) in the kiosk window and paints it once, for
// measuring time and memory from outside (/usr/bin/time -v):
//
//   page_open_probe [N]
//
// Prints the time from the open to the painted page and the peak resident
// memory of the process.

#include "Controller/Communications/Manager/DataManager.h"
#include "Controller/ControllerFacade.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/EQZCWidgetType.h"
#include "Model/ProjectRoot.h"
#include "View/QZCApplication.h"
#include "View/Shell/ApplicationRun.h"
#include "View/Shell/MainWindow.h"
#include "View/Utility/Link/FacadeControllerLink.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/System/ShellHooks.h"

#include <QImage>

#include "bench/OpenBenchSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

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

} // namespace

int main(int argc, char** argv)
{
    const int widgets = argc > 1 ? std::atoi(argv[1]) : 10000;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string path = OpenBench::writeControllerFile(*onePage(widgets).Config, "page_open_probe.kqzc");
    QZCApplication application(argc, argv);
    OpenBench::KioskFacade kiosk;
    ControllerFacade& facade = *kiosk.facade;
    FacadeControllerLink link(facade);
    ControllerLink::install(&link);
    Shell::installFacade(&facade);
    installShellHooks();
    // The file names no network adapter of this machine; the setup dialog
    // that would ask for one is not part of the measurement.
    ShellHooks::instance().runSetupDialog = nullptr;

    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    auto window = std::make_unique<MainWindow>(QStringList{QStringLiteral("kiosk")});
    window->resize(1920, 1080);
    const auto start = std::chrono::steady_clock::now();
    const bool opened = facade.openProjectFile("", 2, path);
    window->render(&image);
    const auto took = std::chrono::steady_clock::now() - start;
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%d widgets: %s, open and paint %.2f s, peak RSS %ld MB\n", widgets, opened ? "opened" : "NOT opened",
                std::chrono::duration<double>(took).count(), usage.ru_maxrss / 1024);
    window.reset();
    ControllerLink::install(nullptr);
    return opened ? 0 : 1;
}
