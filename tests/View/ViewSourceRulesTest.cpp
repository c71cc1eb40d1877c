// Rules every source of the view library keeps, checked by reading the
// sources themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// A connection made by the names of a signal or slot, which the compiler
// cannot check.
bool namesASignalOrSlot(const std::string& line)
{
    static const std::regex byName(R"(\b(SIGNAL|SLOT)\s*\()");
    return std::regex_search(line, byName);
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
