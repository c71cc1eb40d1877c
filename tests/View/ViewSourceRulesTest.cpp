// Rules every source of the view library keeps, checked by reading the
// sources themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path viewRoot{KIOSK_VIEW_SOURCE};

// Every header and source below View/, as paths relative to the source root
// ("View/Dialogs/CSetup.cpp").
std::vector<fs::path> viewSources()
{
    std::vector<fs::path> sources;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(viewRoot)) {
        const fs::path& path = entry.path();
        if (entry.is_regular_file() && (path.extension() == ".h" || path.extension() == ".cpp"))
            sources.push_back(fs::path("View") / fs::relative(path, viewRoot));
    }
    return sources;
}

std::vector<std::string> linesOf(const fs::path& relative)
{
    std::ifstream in(viewRoot.parent_path() / relative);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The view's folders from the top down. A source may include a header of its
// own folder or of a folder below it, never one above: the shell builds on
// pages and documents, those on page widgets, widgets on the monitoring view
// and the dialogs, and all of them on the helpers under Utility, which are
// ordered among themselves the same way. "View" stands for the sources
// directly in View/.
const std::vector<std::string>& folderOrder()
{
    static const std::vector<std::string> order{
        "View/Shell",
        "View",
        "View/Page",
        "View/Documents",
        "View/Widgets",
        "View/Monitoring",
        "View/Dialogs",
        "View/Utility/Controls",
        "View/Utility/Styles",
        "View/Utility/Properties",
        "View/Utility/Images",
        "View/Utility/Geometry",
        "View/Utility/System",
        "View/Utility/Text",
        "View/Utility/Access",
        "View/Utility/Link",
    };
    return order;
}

// The place of the file's folder in folderOrder(); nothing for a folder the
// order does not name.
std::optional<std::size_t> levelOf(const fs::path& file)
{
    const std::string folder = file.parent_path().generic_string();
    const std::vector<std::string>& order = folderOrder();
    const auto found = std::find(order.begin(), order.end(), folder);
    if (found == order.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - order.begin());
}

// The view headers a line includes ("View/Dialogs/CustomDialog.h"); a line
// that includes nothing of the view gives nothing.
std::optional<fs::path> includedViewHeader(const std::string& line)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"(View/[^"]+)")re");
    std::smatch match;
    if (!std::regex_search(line, match, include))
        return std::nullopt;
    return fs::path(match[1].str());
}

// A line that includes a header of a folder above the source's own.
bool includesUpward(const fs::path& source, const std::string& line)
{
    const std::optional<fs::path> header = includedViewHeader(line);
    if (!header)
        return false;
    const std::optional<std::size_t> from = levelOf(source);
    const std::optional<std::size_t> to = levelOf(*header);
    return from && to && *to < *from;
}

// A connection made by the names of a signal or slot, which the compiler
// cannot check.
bool namesASignalOrSlot(const std::string& line)
{
    static const std::regex byName(R"(\b(SIGNAL|SLOT)\s*\()");
    return std::regex_search(line, byName);
}

// A line that reaches past the controller facade to the controller object
// behind it: by asking the facade for it, or by including the controller's
// own header.
bool reachesBehindTheFacade(const std::string& line)
{
    static const std::regex askedFor(R"((\.|->)\s*controller\s*\(\s*\))");
    static const std::regex included(R"(^\s*#\s*include\s*["<]Controller/QZCController\.h[">])");
    return std::regex_search(line, askedFor) || std::regex_search(line, included);
}

// The project headers a file includes by their path from the source root
// ("Controller/ControllerFacade.h"); system and library headers are not
// among them.
const std::vector<fs::path>& includedProjectHeaders(const fs::path& file)
{
    static std::map<fs::path, std::vector<fs::path>> known;
    const auto found = known.find(file);
    if (found != known.end())
        return found->second;
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<fs::path> headers;
    for (const std::string& line : linesOf(file)) {
        std::smatch match;
        if (std::regex_search(line, match, include) && fs::is_regular_file(viewRoot.parent_path() / match[1].str()))
            headers.emplace_back(match[1].str());
    }
    return known.emplace(file, std::move(headers)).first->second;
}

// The chain of includes by which a file reaches the header, from the file to
// the header; empty when it does not reach it.
std::vector<fs::path> includeChain(const fs::path& file, const fs::path& header)
{
    std::map<fs::path, fs::path> reachedFrom{{file, fs::path()}};
    std::vector<fs::path> pending{file};
    while (!pending.empty()) {
        const fs::path at = pending.back();
        pending.pop_back();
        for (const fs::path& next : includedProjectHeaders(at)) {
            if (!reachedFrom.emplace(next, at).second)
                continue;
            if (next == header) {
                std::vector<fs::path> chain;
                for (fs::path step = next; !step.empty(); step = reachedFrom[step])
                    chain.insert(chain.begin(), step);
                return chain;
            }
            pending.push_back(next);
        }
    }
    return {};
}
} // namespace

TEST(ViewSources, TheScanSeesTheViewLibrary)
{
    const std::vector<fs::path> sources = viewSources();
    EXPECT_GT(sources.size(), 100u);
    EXPECT_NE(std::find(sources.begin(), sources.end(), fs::path("View/Dialogs/CustomDialog.cpp")), sources.end());
    EXPECT_FALSE(linesOf("View/Dialogs/CustomDialog.cpp").empty());
}

TEST(ViewSources, ConnectionByNameIsRecognised)
{
    struct Case
    {
        const char* line;
        bool byName;
    };
    const Case cases[] = {
        {"connect(box, SIGNAL(accepted()), dialog, SLOT(clickedOk()));", true},
        {"    QObject::connect(a, SIGNAL (clicked()), b, slot);", true},
        {"Common::okCancelButtonBox(this, SLOT(clickedOk()), SLOT(reject()));", true},
        {"connect(box, &QDialogButtonBox::accepted, this, &CSetup::clickedOk);", false},
        {"Q_SIGNALS:", false},
        {"public Q_SLOTS:", false},
        {"Q_SIGNAL(void changed());", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesASignalOrSlot(c.line), c.byName) << c.line;
}

// Connections name member functions (or lambdas), so that a renamed or
// retyped signal or slot fails the build instead of a connection at run time.
TEST(ViewSources, NoConnectionNamesASignalOrSlotByText)
{
    for (const fs::path& source : viewSources()) {
        const std::vector<std::string> lines = linesOf(source);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_FALSE(namesASignalOrSlot(lines[i])) << source.string() << ":" << i + 1 << ": " << lines[i];
    }
}

TEST(ViewSources, AnIncludeOfAFolderAboveIsRecognised)
{
    struct Case
    {
        const char* source;
        const char* line;
        bool upward;
    };
    const Case cases[] = {
        {"View/Utility/Styles/MasterStyle.cpp", "#include \"View/Widgets/WidgetFactoryRegistry.h\"", true},
        {"View/Dialogs/CustomDialog.cpp", "#include \"View/QZCApplication.h\"", true},
        {"View/Dialogs/CSetup.cpp", "  #  include \"View/Widgets/Slider.h\"", true},
        {"View/Utility/Link/ImageLink.h", "#include \"View/Utility/Text/TextBuilders.h\"", true},
        {"View/Widgets/Slider.cpp", "#include \"View/Dialogs/CustomDialog.h\"", false},
        {"View/Shell/MainWindow.cpp", "#include \"View/QZCApplication.h\"", false},
        {"View/Dialogs/CSetup.cpp", "#include \"View/Dialogs/CSetup.h\"", false},
        {"View/Utility/Text/TextBuilders.cpp", "#include \"View/Utility/Link/DeviceLink.h\"", false},
        {"View/Utility/Styles/MasterStyle.cpp", "#include \"Model/DictionaryType.h\"", false},
        {"View/Utility/Styles/MasterStyle.cpp", "// #include of View/Widgets/WidgetFactoryRegistry.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(includesUpward(c.source, c.line), c.upward) << c.source << ": " << c.line;
}

// Every folder of the view has its place in the order, so that the order
// holds for a folder added later too.
TEST(ViewSources, EveryFolderHasItsPlaceInTheOrder)
{
    for (const fs::path& source : viewSources())
        EXPECT_TRUE(levelOf(source).has_value()) << source.parent_path().generic_string() << " (of "
                                                 << source.string() << ") is missing from the folder order";
}

TEST(ViewSources, NoSourceIncludesAFolderAboveItsOwn)
{
    for (const fs::path& source : viewSources()) {
        const std::vector<std::string> lines = linesOf(source);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_FALSE(includesUpward(source, lines[i])) << source.string() << ":" << i + 1 << ": " << lines[i];
    }
}

// What a source includes never depends on which headers happen to exist.
TEST(ViewSources, NoIncludeDependsOnAHeadersPresence)
{
    for (const fs::path& source : viewSources()) {
        const std::vector<std::string> lines = linesOf(source);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].find("__has_include"), std::string::npos)
                << source.string() << ":" << i + 1 << ": " << lines[i];
    }
}

TEST(ViewSources, AReachBehindTheFacadeIsRecognised)
{
    struct Case
    {
        const char* line;
        bool behind;
    };
    const Case cases[] = {
        {"    installFileHandlers(facade.controller());", true},
        {"    return m_facade.controller().unlockGuard();", true},
        {"    Shell::facade().controller().getImageData(id, data, length);", true},
        {"    m_facade->controller ( ).startCommunication();", true},
        {"#include \"Controller/QZCController.h\"", true},
        {"  #  include <Controller/QZCController.h>", true},
        {"    return m_facade.unlockGuard();", false},
        {"    const DictionaryType project = controller().getMasterStyleProperties();", false},
        {"    new DialogWebView(parent, monitoring, monitoring.controllerFacade());", false},
        {"#include \"Controller/ControllerFacade.h\"", false},
        {"// the controller() behind the facade", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reachesBehindTheFacade(c.line), c.behind) << c.line;
}

// The view sees the controller only through its facade and the links over
// it, never the controller object itself.
TEST(ViewSources, NoSourceReachesBehindTheControllerFacade)
{
    for (const fs::path& source : viewSources()) {
        const std::vector<std::string> lines = linesOf(source);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_FALSE(reachesBehindTheFacade(lines[i])) << source.string() << ":" << i + 1 << ": " << lines[i];
    }
}

// Nor through a header it includes: the facade's header, and every header a
// view source includes, keep the controller's own header out, so that a
// change behind the facade rebuilds none of the view.
TEST(ViewSources, NoSourceReachesTheControllerThroughItsIncludes)
{
    const fs::path controller("Controller/QZCController.h");
    ASSERT_TRUE(fs::is_regular_file(viewRoot.parent_path() / controller));
    // The walk does follow a view source to the facade.
    ASSERT_FALSE(includeChain("View/Documents/DocumentsManager.cpp", "Controller/ControllerFacade.h").empty());
    for (const fs::path& source : viewSources()) {
        std::string shown;
        for (const fs::path& step : includeChain(source, controller))
            shown += (shown.empty() ? "" : " -> ") + step.string();
        EXPECT_EQ(shown, "") << source.string();
    }
}
