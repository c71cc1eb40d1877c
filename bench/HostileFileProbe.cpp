// Opens a small hostile controller file in the kiosk window and paints it
// once, for measuring time and memory from outside (/usr/bin/time -v):
//
//   hostile_file_probe fonts <points>              one widget of every type, every font at <points>
//   hostile_file_probe button-label <characters>   an on/off button captioned with <characters> characters
//   hostile_file_probe meter-label <characters>    a meter captioned with <characters> characters
//   hostile_file_probe play-info-height <pixels>   a play information and a transport <pixels> tall
//
// Prints the time from the open to the painted page and the peak resident
// memory of the open and paint alone (the file is written by this process
// first, so the peak is reset before the open). Run it under a memory limit
// (prlimit --as=...) and a time limit (timeout): the files are hostile.

#include "Controller/ControllerFacade.h"
#include "Controller/QZCController.h"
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

#include "bench/OpenBenchSupport.h"
#include "bench/ProbeCommandLine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <malloc.h>

namespace {

using Tree = BaseXML::Tree;

// Every font description in the record's tree (attributes and elements
// whose name holds "Font") becomes `description`.
void replaceFonts(Tree& tree, const std::string& description)
{
    for (auto& child : tree) {
        if (child.first.find("Font") != std::string::npos)
            child.second.put_value(description);
        replaceFonts(child.second, description);
    }
}

std::unique_ptr<WidgetInfo> widget(int type, int index, int left, int top, int width, int height)
{
    auto w = std::make_unique<WidgetInfo>(type);
    w->Name = "W" + std::to_string(index);
    w->Visible = true;
    w->Left = left;
    w->Top = top;
    w->Width = width;
    w->Height = height;
    w->ZOrder = index;
    if (w->Label) {
        w->Label->Visible = true;
        w->Label->Text = "Caption " + std::to_string(index);
    }
    return w;
}

// The same widget with every font at `points`.
std::unique_ptr<WidgetInfo> withFonts(const WidgetInfo& original, int points)
{
    Tree tree;
    original.write(tree);
    replaceFonts(tree, "Noto Sans," + std::to_string(points) + ",-1,5,50,0,0,0,0,0");
    auto changed = std::make_unique<WidgetInfo>(original.WidgetType);
    changed->read(tree);
    return changed;
}

ProjectRoot onePage(const std::function<void(PageInfo&)>& fill)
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
    fill(*page);
    panel->Pages->PageOrder.push_back(1);
    panel->Pages->pages.emplace_back(std::move(page));
    panel->Pages->HomePage = 1;
    config.Controllers->panels.emplace_back(std::move(panel));
    config.Controllers->ControllerOrder = {1};
    return root;
}

ProjectRoot hostilePage(const std::string& kind, long long amount)
{
    const std::string caption(std::size_t(std::max(0LL, amount)), 'W');
    return onePage([&](PageInfo& page) {
        if (kind == "fonts") {
            for (int type = 0; type < WIDGETTYPE_COUNT; ++type) {
                const auto plain = widget(type, type, 40 + (type % 5) * 190, 40 + (type / 5) * 140, 120, 60);
                page.Widgets->append(withFonts(*plain, int(amount)));
            }
        } else if (kind == "button-label" || kind == "meter-label") {
            auto w = kind == "meter-label" ? widget(WIDGETTYPE_METER, 0, 400, 300, 40, 200)
                                           : widget(WIDGETTYPE_ONOFFBUTTON, 0, 400, 300, 120, 60);
            w->Label->Text = caption;
            page.Widgets->append(std::move(w));
        } else if (kind == "play-info-height") {
            const int height = int(std::min<long long>(amount, 0x7fffffff));
            page.Widgets->append(widget(WIDGETTYPE_PLAYINFO, 0, 40, 40, 500, height));
            page.Widgets->append(widget(WIDGETTYPE_TRANSPORT, 1, 560, 40, 400, height));
        }
    });
}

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
        QStringLiteral("Opens a small hostile controller file in the kiosk window and paints it once."));
    commandLine.parser().addPositionalArgument(QStringLiteral("KIND"),
                                               QStringLiteral("fonts, button-label, meter-label or play-info-height."));
    commandLine.parser().addPositionalArgument(QStringLiteral("AMOUNT"),
                                               QStringLiteral("Points, characters or pixels, by the kind."));
    if (const std::optional<int> exitCode = commandLine.read(QCoreApplication::arguments(), 2, 2))
        return *exitCode;
    const std::string kind = commandLine.values().at(0).toStdString();
    if (kind != "fonts" && kind != "button-label" && kind != "meter-label" && kind != "play-info-height")
        return commandLine.refuse(QStringLiteral("no kind \"%1\".").arg(commandLine.values().at(0)));
    const std::optional<long long> amount =
        ProbeCommandLine::number(commandLine.values().at(1), std::numeric_limits<long long>::min());
    if (!amount)
        return commandLine.refuse(QStringLiteral("AMOUNT is a whole number."));
    const std::string path = OpenBench::writeControllerFile(*hostilePage(kind, *amount).Config, "hostile_probe.kqzc");
    OpenBench::KioskFacade kiosk;
    ControllerFacade& facade = *kiosk.facade;
    FacadeControllerLink link(facade);
    FacadeControllerLink::install(&link);
    Shell::installFacade(&facade);
    installShellHooks();
    ShellHooks::instance().runSetupDialog = nullptr;

    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    auto window = std::make_unique<MainWindow>(QStringList{QStringLiteral("kiosk")});
    window->resize(1920, 1080);
    resetPeakResident();
    const long before = peakResidentMB();
    const auto start = std::chrono::steady_clock::now();
    const bool opened = facade.openProjectFile("", 2, path);
    window->render(&image);
    const auto took = std::chrono::steady_clock::now() - start;
    std::printf("%s %lld: %s, open and paint %.2f s, peak RSS of the open and paint %ld MB from %ld MB\n",
                kind.c_str(), *amount, opened ? "opened" : "NOT opened", std::chrono::duration<double>(took).count(),
                peakResidentMB(), before);
    window.reset();
    FacadeControllerLink::install(nullptr);
    return opened ? 0 : 1;
}
