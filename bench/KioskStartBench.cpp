// Start-up of the kiosk to its first painted page, for the demo controller
// file and a file of 1,000 widgets (one page of image and line widgets,
// every one of which the page builds):
// - from exec: a fresh process of this program starts the kiosk's window
//   offscreen, opens the file and reports when the page view has painted,
//   with its peak resident memory;
// - in process: the window to its first painted page, against opening the
//   same file through the facade alone, in the same run.
// Nobody answers dialogs offscreen: the benchmark leaves the setup dialog
// hook empty, so a network question cannot stop a run.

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
#include "tools/demofile/DemoProject.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QImage>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>

#include "bench/OpenBenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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

const std::string& demoFilePath()
{
    static const std::string path = OpenBench::writeControllerFile(*DemoProject::build(), "kiosk_start_demo.kqzc");
    return path;
}

const std::string& benchFile(int which)
{
    return which == 0 ? demoFilePath() : controllerFilePath();
}

// The power-user code the file opens with (level 2).
std::string benchCode(int which)
{
    return which == 0 ? DemoProject::PowerUserCode : "";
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
        FacadeControllerLink::install(link.get());
        Shell::installFacade(facade.get());
        installShellHooks();
        ShellHooks::instance().runSetupDialog = nullptr;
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
    const std::string& path = benchFile(int(state.range(0)));
    const std::string code = benchCode(int(state.range(0)));
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>(QStringList{QStringLiteral("kiosk")});
        window->resize(1920, 1080);
        if (!facade.openProjectFile(code, 2, path))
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

// A fresh process of this program (see firstPage) from its start to the
// line it prints once the page is painted. Arg 0: the demo, 1: 1,000 widgets.
void ExecToFirstPaintedPage(benchmark::State& state)
{
    const QString which = QString::number(state.range(0));
    const QString path = QString::fromStdString(benchFile(int(state.range(0))));
    double rssMiB = 0;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-page"), which, path});
        if (!child.waitForReadyRead(60000)) {
            child.kill();
            child.waitForFinished();
            state.SkipWithError("the child did not report a painted page within a minute");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        const QList<QByteArray> words = child.readLine().trimmed().split(' ');
        rssMiB = words.size() == 2 ? words[1].toDouble() / 1024.0 : 0;
        child.waitForFinished(10000);
    }
    state.counters["peak_rss_MiB"] = rssMiB;
}

BENCHMARK(FacadeOpenAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowToFirstPaintedPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(ExecToFirstPaintedPage)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The child of ExecToFirstPaintedPage: the kiosk's window on the file; once
// a page view has painted, prints "painted <peak RSS in KiB>" and ends.
int firstPage(int which, const char* path)
{
    Program& running = program();
    bool painted = false;
    class PaintWatch : public QObject
    {
    public:
        explicit PaintWatch(bool& painted) : m_painted(painted) {}
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && object->parent()
                && qobject_cast<QGraphicsView*>(object->parent()))
                m_painted = true;
            return false;
        }

    private:
        bool& m_painted;
    } watch(painted);
    qApp->installEventFilter(&watch);
    MainWindow window(QStringList{QStringLiteral("kiosk")});
    window.resize(1920, 1080);
    window.show();
    if (!running.facade->openProjectFile(benchCode(which), 2, path))
        return 1;
    QElapsedTimer waited;
    waited.start();
    while (!painted && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!painted)
        return 1;
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("painted %ld\n", usage.ru_maxrss);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--first-page")
        return firstPage(std::atoi(argv[2]), argv[3]);
    program();
    benchFile(0);
    benchFile(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
