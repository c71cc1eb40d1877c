#include "Model/Container/ProjectFileReader.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/FileScrambler.h"
#include "Model/ProjectRoot.h"
#include "Model/XmlText.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// One controller of 20 pages with 100 widgets each, cycling through every
// widget type, each bound to a device.
ProjectRoot largeController()
{
    ProjectRoot root;
    ProjectConfig& config = *root.Config;
    config.FileFormatVersion = 10;
    config.Application = "ID_RESSTR_APPLICATION_DODAZEVUVKIOSK";
    auto panel = std::make_unique<PanelInfo>();
    panel->ControllerId = 1;
    for (int p = 0; p < 20; ++p) {
        auto page = std::make_unique<PageInfo>();
        page->PageId = p;
        page->Title = "Page " + std::to_string(p);
        for (int w = 0; w < 100; ++w) {
            auto widget = std::make_unique<WidgetInfo>((p * 100 + w) % WIDGETTYPE_COUNT);
            widget->Name = "W" + std::to_string(w);
            widget->Left = w * 10;
            if (widget->Parameter) {
                widget->Parameter->slot(0).DeviceId = 0x7F000002u;
                widget->Parameter->slot(0).ParameterId = "InCh/Fader";
            }
            page->Widgets->append(std::move(widget));
        }
        panel->Pages->PageOrder.push_back(p);
        panel->Pages->pages.emplace_back(std::move(page));
    }
    config.Controllers->panels.emplace_back(std::move(panel));
    config.Controllers->ControllerOrder = {1};
    return root;
}

const ProjectFile::Bytes& controllerFile()
{
    static const ProjectFile::Bytes container = [] {
        ProjectFile::Bytes bytes;
        int code = 0;
        ProjectFile::assembleControllerFile(ProjectFile::TransferCaller, *largeController().Config, 1, 10, false, bytes,
                                            code);
        return bytes;
    }();
    return container;
}

// The plain XML texts of every section of the controller file.
std::vector<std::string> sectionTexts()
{
    const ProjectFile::Bytes& container = controllerFile();
    std::uint32_t length = 0;
    std::uint32_t offset = 0;
    ProjectFile::readHeaderFromMemory(container.data(), container.size(), length, offset);
    FileInfo table;
    ProjectFile::readFileInfoSectionFromMemory(container.data(), container.size(), table, length, offset);
    std::vector<std::string> texts;
    const auto add = [&](std::int32_t start, std::int32_t size, bool scrambled) {
        const std::vector<unsigned char> stored(container.begin() + 16 + start, container.begin() + 16 + start + size);
        const auto plain = scrambled ? descrambleFileData(stored) : std::optional<std::vector<unsigned char>>(stored);
        texts.emplace_back(plain->begin(), plain->end());
    };
    add(table.ConfigStart, table.ConfigSize, true);
    add(table.ImagesStart, table.ImagesSize, false);
    add(table.DevicesStart, table.DevicesSize, false);
    add(table.ControllerStart[0], table.ControllerSize[0], true);
    for (std::size_t i = 0; i < table.PageStart.size(); ++i)
        add(table.PageStart[i], table.PageSize[i], true);
    return texts;
}

void BM_OpenControllerFileFromMemory(benchmark::State& state)
{
    const ProjectFile::Bytes& container = controllerFile();
    for (auto _ : state) {
        ProjectRoot root;
        const bool ok = ProjectFile::readProjectFromMemory(container.data(), container.size(), root);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * container.size()));
}
BENCHMARK(BM_OpenControllerFileFromMemory)->Unit(benchmark::kMillisecond);

// The same section texts parsed by the property-tree XML reader alone.
void BM_ParseSectionTextsOnly(benchmark::State& state)
{
    const std::vector<std::string> texts = sectionTexts();
    for (auto _ : state) {
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(readXmlText(text));
    }
}
BENCHMARK(BM_ParseSectionTextsOnly)->Unit(benchmark::kMillisecond);

void BM_WriteControllerFile(benchmark::State& state)
{
    const ProjectRoot root = largeController();
    for (auto _ : state) {
        ProjectFile::Bytes bytes;
        int code = 0;
        benchmark::DoNotOptimize(
            ProjectFile::assembleControllerFile(ProjectFile::TransferCaller, *root.Config, 1, 10, false, bytes, code));
    }
}
BENCHMARK(BM_WriteControllerFile)->Unit(benchmark::kMillisecond);

} // namespace
