// Opening a controller file of 1,000 widgets through ControllerFacade, end
// to end (container, format upgrade, open-time repair, the registrations of
// every bound parameter), against the container reader alone on the same
// file in the same run.

#include "Controller/ControllerFacade.h"
#include "Controller/IParamObserver.h"
#include "Controller/Communications/Manager/DataManager.h"
#include "Controller/QZCController.h"
#include "Model/Container/ProjectFileReader.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/Container/SectionErrorCode.h"
#include "Model/ProjectRoot.h"

#include <QCoreApplication>

#include "bench/OpenBenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kMixer = 0x7F000002u;
constexpr std::uint32_t kUnknownModel = 0x7F000003u;

// 10 pages of 100 widgets, every widget type in turn; each widget with a
// parameter table is bound to the mixer's channel level, every tenth to a
// device whose model the specification lacks (the open-time repair sets
// those aside). Format version 5, so the whole upgrade chain runs.
ProjectRoot thousandWidgets()
{
    ProjectRoot root;
    ProjectConfig& config = *root.Config;
    config.FileFormatVersion = 5;
    config.Application = QZCController::kKioskApplication;
    for (const auto& [id, model] : {std::make_pair(kMixer, "DZM-16"), std::make_pair(kUnknownModel, "DZX-99")}) {
        auto device = std::make_unique<DeviceInfo>();
        device->DevId = id;
        device->ModelName = model;
        config.Devices->append(std::move(device));
        config.Devices->DeviceOrder.push_back(id);
    }
    auto panel = std::make_unique<PanelInfo>();
    panel->ControllerId = 1;
    for (int p = 0; p < 10; ++p) {
        auto page = std::make_unique<PageInfo>();
        page->PageId = p;
        page->Title = "Page " + std::to_string(p);
        for (int w = 0; w < 100; ++w) {
            auto widget = std::make_unique<WidgetInfo>((p * 100 + w) % WIDGETTYPE_COUNT);
            widget->Name = "W" + std::to_string(w);
            if (widget->Parameter) {
                WidgetParamInfoPerParam& slot = widget->Parameter->slot(0);
                slot.DeviceId = w % 10 == 0 ? kUnknownModel : kMixer;
                slot.ParameterId = R"(internal,"InCh.Level",0,-1)";
                slot.Address = "DZM:InCh/Fader/Level 0 " + std::to_string(w);
            }
            page->Widgets->append(std::move(widget));
        }
        panel->Pages->PageOrder.push_back(p);
        panel->Pages->pages.emplace_back(std::move(page));
    }
    panel->Pages->HomePage = 0;
    config.Controllers->panels.emplace_back(std::move(panel));
    config.Controllers->ControllerOrder = {1};
    return root;
}

const std::string& controllerFilePath()
{
    static const std::string path = OpenBench::writeControllerFile(*thousandWidgets().Config, "facade_open_bench.kqzc");
    return path;
}

class NullObserver : public IParamObserver
{
public:
    void notifyListData(const std::vector<TRLN_Communications::ZKListData>&) override {}
    void notifyListInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const std::string&,
                        const std::vector<TRLN_Communications::ListInfoItem>&) override {}
    void notifyTransport(std::int32_t, const TransportFlags&) override {}
    void notifyPlayInfo(std::int32_t, bool, bool, std::int32_t, const PlayInfoTexts&) override {}
    void notifyRawValue(int, std::int32_t, const std::string&) override {}
    void notifyOnline(std::uint32_t) override {}
    void notifyOffline(std::uint32_t) override {}
    void notifyEmergency(std::uint32_t) override {}
    void notifyEmergencyCleared(std::uint32_t) override {}
    void notifyViewStepValue(int) override {}
    bool isViewStepMode() const override { return false; }
    std::string modelName() const override { return "DZM-16"; }
    std::string parameterId() const override { return std::string(); }
    std::string address() const override { return std::string(); }
};

// Calls `visit` with every bound first slot of the open controller's pages
// and its running number.
template <class Visit>
void forEachBoundSlot(ControllerFacade& facade, Visit visit)
{
    std::size_t index = 0;
    for (const int pageId : facade.getPageIds(1)) {
        for (const auto& widget : facade.controller().getPageInfo(1, pageId)->Widgets->widgets) {
            if (widget->Parameter && widget->Parameter->slot(0).DeviceId != 0)
                visit(widget->Parameter->slot(0), index++);
        }
    }
}

void ContainerReaderAlone(benchmark::State& state)
{
    const std::string& path = controllerFilePath();
    for (auto _ : state) {
        ProjectRoot root;
        std::ifstream file(path, std::ios::binary);
        int code = -1;
        if (!ProjectFile::readProject(ProjectFile::ControllerFileCaller, file, root, code))
            state.SkipWithError("the container reader failed");
        benchmark::DoNotOptimize(root);
    }
}

void FacadeOpenEndToEnd(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "facade_open_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    const std::string& path = controllerFilePath();
    OpenBench::KioskFacade kiosk;
    ControllerFacade& facade = *kiosk.facade;
    std::vector<NullObserver> observers(1000);
    for (auto _ : state) {
        facade.setMode(1);
        if (!facade.openProjectFile("", 2, path))
            state.SkipWithError("the open failed");
        // What the pages register when they are built: one observer per
        // bound parameter left by the repair.
        forEachBoundSlot(facade, [&](const WidgetParamInfoPerParam& slot, std::size_t index) {
            facade.registerParameter(slot.DeviceId, slot.Address, "Level", &observers[index]);
        });
        state.PauseTiming();
        forEachBoundSlot(facade, [&](const WidgetParamInfoPerParam& slot, std::size_t index) {
            facade.unregisterParameter(slot.DeviceId, slot.Address, "Level", &observers[index]);
        });
        facade.setMode(1);
        facade.closeProject();
        state.ResumeTiming();
    }
}

BENCHMARK(ContainerReaderAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(FacadeOpenEndToEnd)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
