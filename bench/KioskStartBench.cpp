// Start-up of the kiosk window to its first painted page on a controller
// file of 1,000 widgets (one page of image and line widgets, every one of
// which the page builds), against opening the same file through the facade
// alone, in the same run.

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

#include <QImage>

#include "bench/OpenBenchSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

ProjectRoot thousandWidgets()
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
    for (int w = 0; w < 1000; ++w) {
        auto widget = std::make_unique<WidgetInfo>(w % 2 == 0 ? WIDGETTYPE_IMAGE : WIDGETTYPE_LINE);
        widget->Name = "W" + std::to_string(w);
        widget->Visible = true;
        widget->Left = (w % 40) * 25;
        widget->Top = (w / 40) * 30;
        widget->Width = 24;
        widget->Height = 28;
        page->Widgets->append(std::move(widget));
    }
    panel->Pages->PageOrder.push_back(1);
    panel->Pages->pages.emplace_back(std::move(page));
    panel->Pages->HomePage = 1;
    config.Controllers->panels.emplace_back(std::move(panel));
    config.Controllers->ControllerOrder = {1};
    return root;
}

const std::string& controllerFilePath()
{
    static const std::string path = OpenBench::writeControllerFile(*thousandWidgets().Config, "kiosk_start_bench.kqzc");
    return path;
}

struct Program
{
    Program()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "kiosk_start_bench";
        static char* argv[] = {name, nullptr};
        static QZCApplication application(argc, argv);
        controller = std::make_unique<QZCController>(registry);
        controller->setNetworkAddress(std::make_unique<OpenBench::NoAdapters>());
        controller->initialize(QZCController::kKioskApplication);
        facade = std::make_unique<ControllerFacade>(std::move(controller));
        spec = std::make_shared<OpenBench::LoadedSpec>();
        facade->setDeviceSpec(std::shared_ptr<const Device::CExtract>(spec, &spec->extract));
        link = std::make_unique<FacadeControllerLink>(*facade);
        ControllerLink::install(link.get());
        Shell::installFacade(facade.get());
        installShellHooks();
    }

    TRLN_Communications::DataManager registry;
    std::unique_ptr<QZCController> controller;
    std::unique_ptr<ControllerFacade> facade;
    std::shared_ptr<OpenBench::LoadedSpec> spec;
    std::unique_ptr<FacadeControllerLink> link;
};

Program& program()
{
    static Program running;
    return running;
}

void FacadeOpenAlone(benchmark::State& state)
{
    ControllerFacade& facade = *program().facade;
    const std::string& path = controllerFilePath();
    for (auto _ : state) {
        facade.setMode(1);
        if (!facade.openProjectFile("", 2, path))
            state.SkipWithError("the open failed");
        state.PauseTiming();
        facade.setMode(1);
        state.ResumeTiming();
    }
}

void WindowToFirstPaintedPage(benchmark::State& state)
{
    ControllerFacade& facade = *program().facade;
    const std::string& path = controllerFilePath();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>(QStringList{QStringLiteral("kiosk")});
        window->resize(1920, 1080);
        if (!facade.openProjectFile("", 2, path))
            state.SkipWithError("the open failed");
        window->render(&image);
        benchmark::DoNotOptimize(image.bits());
        state.PauseTiming();
        facade.setMode(1);
        window.reset();
        state.ResumeTiming();
    }
}

// The window without a file, for the share of the window itself.
void WindowAlone(benchmark::State& state)
{
    program();
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>(QStringList{QStringLiteral("kiosk")});
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(FacadeOpenAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowToFirstPaintedPage)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowAlone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
