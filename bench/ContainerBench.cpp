#include "Model/Container/ProjectFileReader.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/FileScrambler.h"
#include "Model/ProjectRoot.h"
#include "Model/XmlText.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>
#include <boost/property_tree/xml_parser.hpp>
#include <expat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sys/resource.h>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One controller of `pages` pages with `perPage` widgets each (20 of 100
// unless the benchmark says), cycling through every widget type, each bound
// to a device.
ProjectRoot largeController(int pages = 20, int perPage = 100)
{
    ProjectRoot root;
    ProjectConfig& config = *root.Config;
    config.FileFormatVersion = 10;
    config.Application = "ID_RESSTR_APPLICATION_DODAZEVUVKIOSK";
    auto panel = std::make_unique<PanelInfo>();
    panel->ControllerId = 1;
    for (int p = 0; p < pages; ++p) {
        auto page = std::make_unique<PageInfo>();
        page->PageId = p;
        page->Title = "Page " + std::to_string(p);
        for (int w = 0; w < perPage; ++w) {
            auto widget = std::make_unique<WidgetInfo>((p * perPage + w) % WIDGETTYPE_COUNT);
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

const ProjectFile::Bytes& controllerFile(int pages = 20, int perPage = 100)
{
    static std::map<std::pair<int, int>, ProjectFile::Bytes> made;
    ProjectFile::Bytes& bytes = made[{pages, perPage}];
    if (bytes.empty()) {
        int code = 0;
        ProjectFile::assembleControllerFile(ProjectFile::TransferCaller, *largeController(pages, perPage).Config, 1, 10,
                                            false, bytes, code);
    }
    return bytes;
}

// The plain XML texts of every section of the controller file.
std::vector<std::string> sectionTexts(int pages = 20, int perPage = 100)
{
    const ProjectFile::Bytes& container = controllerFile(pages, perPage);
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
    add(std::int32_t(offset), std::int32_t(length), false);
    return texts;
}

std::int64_t totalSize(const std::vector<std::string>& texts)
{
    return std::accumulate(texts.begin(), texts.end(), std::int64_t{0},
                           [](std::int64_t sum, const std::string& text) { return sum + std::int64_t(text.size()); });
}

// ---- Open: the whole open against plain passes over the same section texts ----

// The page shapes of the open figures: pages x widgets per page. The same
// widgets on one page or spread over many show whether the cost grows with
// the page rather than with the file.
void pageShapes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({20, 100})->Args({1, 1000})->Args({1, 10000})->Args({100, 100});
}

void BM_OpenControllerFileFromMemory(benchmark::State& state)
{
    const ProjectFile::Bytes& container =
        controllerFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        ProjectRoot root;
        const bool ok = ProjectFile::readProjectFromMemory(container.data(), container.size(), root);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * container.size()));
}
BENCHMARK(BM_OpenControllerFileFromMemory)->Apply(pageShapes)->Unit(benchmark::kMillisecond);

// The property trees of the texts, built by the property-tree library's own
// XML reader (a stream over each text), without the model.
void BM_OpenBaseline_PropertyTreeReadXml(benchmark::State& state)
{
    const std::vector<std::string> texts = sectionTexts();
    for (auto _ : state) {
        for (const std::string& text : texts) {
            std::istringstream stream(text);
            boost::property_tree::ptree tree;
            boost::property_tree::read_xml(stream, tree);
            benchmark::DoNotOptimize(tree);
        }
    }
    state.SetBytesProcessed(state.iterations() * totalSize(texts));
}
BENCHMARK(BM_OpenBaseline_PropertyTreeReadXml)->Unit(benchmark::kMillisecond);

// The same through the program's own reader of section texts.
void BM_OpenBaseline_ProgramTreeParse(benchmark::State& state)
{
    const std::vector<std::string> texts = sectionTexts();
    for (auto _ : state) {
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(readXmlText(text));
    }
    state.SetBytesProcessed(state.iterations() * totalSize(texts));
}
BENCHMARK(BM_OpenBaseline_ProgramTreeParse)->Unit(benchmark::kMillisecond);

// A conforming streaming parser that builds nothing: every element,
// attribute and text handed to callbacks that count them.
struct ExpatCounts
{
    std::size_t elements = 0;
    std::size_t characters = 0;
};

void BM_OpenBaseline_ExpatPass(benchmark::State& state)
{
    const std::vector<std::string> texts =
        sectionTexts(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        ExpatCounts counts;
        for (const std::string& text : texts) {
            XML_Parser parser = XML_ParserCreate("UTF-8");
            XML_SetUserData(parser, &counts);
            XML_SetElementHandler(
                parser, [](void* data, const XML_Char*, const XML_Char**) { ++static_cast<ExpatCounts*>(data)->elements; },
                [](void*, const XML_Char*) {});
            XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char*, int length) {
                static_cast<ExpatCounts*>(data)->characters += static_cast<std::size_t>(length);
            });
            const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
            benchmark::DoNotOptimize(ok);
            XML_ParserFree(parser);
        }
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(state.iterations() * totalSize(texts));
}
BENCHMARK(BM_OpenBaseline_ExpatPass)->Apply(pageShapes)->Unit(benchmark::kMillisecond);

void BM_OpenBaseline_QXmlStreamReaderPass(benchmark::State& state)
{
    const std::vector<std::string> texts = sectionTexts();
    for (auto _ : state) {
        std::size_t tokens = 0;
        for (const std::string& text : texts) {
            QXmlStreamReader reader(QByteArray::fromRawData(text.data(), static_cast<int>(text.size())));
            while (!reader.atEnd()) {
                reader.readNext();
                ++tokens;
            }
            benchmark::DoNotOptimize(reader.hasError());
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * totalSize(texts));
}
BENCHMARK(BM_OpenBaseline_QXmlStreamReaderPass)->Unit(benchmark::kMillisecond);

// ---- Save: the whole save against plain writers of the same texts ----

// The shapes of the save figures: one page of 1, 100, 1,000 and 10,000
// widgets, and the same order of widgets spread over pages. Each shape is
// timed in several rounds and reported by its median, with the fastest and
// slowest round beside it.
void saveRounds(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({1, 1})->Args({1, 100})->Args({1, 1000})->Args({1, 10000})->Args({20, 100})->Args({100, 100});
    benchmark->Repetitions(7)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

// The page faults this thread has taken so far: memory the save touches
// for the first time, or again after the allocator gave it back, costs one
// each.
double threadFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_minflt + usage.ru_majflt);
}

void BM_WriteControllerFile(benchmark::State& state)
{
    const ProjectRoot root = largeController(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t size = 0;
    const double faults = threadFaults();
    for (auto _ : state) {
        ProjectFile::Bytes bytes;
        int code = 0;
        benchmark::DoNotOptimize(
            ProjectFile::assembleControllerFile(ProjectFile::TransferCaller, *root.Config, 1, 10, false, bytes, code));
        size = bytes.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["faults"] = benchmark::Counter(threadFaults() - faults, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WriteControllerFile)->Apply(saveRounds)->Unit(benchmark::kMillisecond);

// The library's XML writer over trees of the same texts, built beforehand.
void BM_SaveBaseline_PropertyTreeWriteXml(benchmark::State& state)
{
    const std::vector<std::string> texts = sectionTexts();
    std::vector<boost::property_tree::ptree> trees;
    for (const std::string& text : texts)
        trees.push_back(readXmlText(text));
    const auto settings = boost::property_tree::xml_writer_make_settings<std::string>(' ', 0, "utf-8");
    for (auto _ : state) {
        for (const auto& tree : trees) {
            std::ostringstream stream;
            boost::property_tree::write_xml(stream, tree, settings);
            benchmark::DoNotOptimize(stream.str());
        }
    }
    state.SetBytesProcessed(state.iterations() * totalSize(texts));
}
BENCHMARK(BM_SaveBaseline_PropertyTreeWriteXml)->Unit(benchmark::kMillisecond);

// One step of an XML text recorded beforehand: an element with its
// attributes, its end, or text.
struct XmlStep
{
    enum Kind { Start, End, Text } kind;
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
};

std::vector<XmlStep> recordedSteps(const std::string& text)
{
    std::vector<XmlStep> steps;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &steps);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            XmlStep step{XmlStep::Start, name, {}};
            for (int i = 0; attributes[i]; i += 2)
                step.attributes.emplace_back(attributes[i], attributes[i + 1]);
            static_cast<std::vector<XmlStep>*>(data)->push_back(step);
        },
        [](void* data, const XML_Char*) { static_cast<std::vector<XmlStep>*>(data)->push_back({XmlStep::End, {}, {}}); });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* chars, int length) {
        static_cast<std::vector<XmlStep>*>(data)->push_back({XmlStep::Text, std::string(chars, std::size_t(length)), {}});
    });
    XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1);
    XML_ParserFree(parser);
    return steps;
}

// The steps with neighbouring texts joined: a parser may hand one text over
// in pieces, at places that differ between two spellings of it.
std::vector<XmlStep> joinedTexts(const std::vector<XmlStep>& steps)
{
    std::vector<XmlStep> joined;
    for (const XmlStep& step : steps) {
        if (step.kind == XmlStep::Text && !joined.empty() && joined.back().kind == XmlStep::Text)
            joined.back().name += step.name;
        else
            joined.push_back(step);
    }
    return joined;
}

bool operator==(const XmlStep& a, const XmlStep& b)
{
    return a.kind == b.kind && a.name == b.name && a.attributes == b.attributes;
}

// The recorded steps written again by Qt's streaming writer.
QByteArray replayed(const std::vector<XmlStep>& steps)
{
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.writeStartDocument();
    for (const XmlStep& step : steps) {
        switch (step.kind) {
        case XmlStep::Start:
            writer.writeStartElement(QString::fromStdString(step.name));
            for (const auto& attribute : step.attributes)
                writer.writeAttribute(QString::fromStdString(attribute.first), QString::fromStdString(attribute.second));
            break;
        case XmlStep::End:
            writer.writeEndElement();
            break;
        case XmlStep::Text:
            writer.writeCharacters(QString::fromStdString(step.name));
            break;
        }
    }
    writer.writeEndDocument();
    return out;
}

// The steps of every section text of the file of `pages` x `perPage`
// widgets; empty when Qt's writer, replaying them, would not give the same
// elements, attributes and texts in the same order as the program's own
// text (checked by reading the replay back).
std::vector<std::vector<XmlStep>> replayableSteps(int pages, int perPage)
{
    std::vector<std::vector<XmlStep>> documents;
    for (const std::string& text : sectionTexts(pages, perPage)) {
        documents.push_back(recordedSteps(text));
        const QByteArray again = replayed(documents.back());
        if (joinedTexts(recordedSteps(again.toStdString())) != joinedTexts(documents.back()))
            return {};
    }
    return documents;
}

// A streaming writer replaying the same elements, attributes and texts, in
// the same order, as the program writes for every section of the file.
void BM_SaveBaseline_QXmlStreamWriter(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    const int perPage = static_cast<int>(state.range(1));
    const std::vector<std::vector<XmlStep>> documents = replayableSteps(pages, perPage);
    if (documents.empty()) {
        state.SkipWithError("the replayed text differs from the program's");
        return;
    }
    const double faults = threadFaults();
    for (auto _ : state) {
        for (const auto& steps : documents)
            benchmark::DoNotOptimize(replayed(steps).size());
    }
    state.SetBytesProcessed(state.iterations() * totalSize(sectionTexts(pages, perPage)));
    state.counters["faults"] = benchmark::Counter(threadFaults() - faults, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SaveBaseline_QXmlStreamWriter)->Apply(saveRounds)->Unit(benchmark::kMillisecond);

// The time this thread has run, kernel time included: on a busy machine it
// leaves out the time spent waiting for a processor.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The save and its baseline taken in turns within each iteration, so that
// both meet the same load: "ratio" is the save's thread time over the
// baseline's, "wall_ratio" the same in elapsed time; the time reported is the
// save's.
void BM_SaveAgainstQXmlStreamWriter(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    const int perPage = static_cast<int>(state.range(1));
    const ProjectRoot root = largeController(pages, perPage);
    const std::vector<std::vector<XmlStep>> documents = replayableSteps(pages, perPage);
    if (documents.empty()) {
        state.SkipWithError("the replayed text differs from the program's");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double saveThread = 0, baseThread = 0, saveWall = 0, baseWall = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        const Clock::time_point w0 = Clock::now();
        for (const auto& steps : documents)
            benchmark::DoNotOptimize(replayed(steps).size());
        const double t1 = threadSeconds();
        const Clock::time_point w1 = Clock::now();
        ProjectFile::Bytes bytes;
        int code = 0;
        benchmark::DoNotOptimize(
            ProjectFile::assembleControllerFile(ProjectFile::TransferCaller, *root.Config, 1, 10, false, bytes, code));
        const double t2 = threadSeconds();
        const Clock::time_point w2 = Clock::now();
        baseThread += t1 - t0;
        saveThread += t2 - t1;
        const double save = std::chrono::duration<double>(w2 - w1).count();
        baseWall += std::chrono::duration<double>(w1 - w0).count();
        saveWall += save;
        state.SetIterationTime(save);
    }
    state.counters["ratio"] = saveThread / baseThread;
    state.counters["wall_ratio"] = saveWall / baseWall;
}
BENCHMARK(BM_SaveAgainstQXmlStreamWriter)->Apply(saveRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
