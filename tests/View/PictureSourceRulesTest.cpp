// No product code outside the picture helper decodes picture bytes: the
// sources of every library the kiosk links are read, and none may name a
// reader of pictures, but for the few that read only our own resources or
// our own encoding, each named here with why.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path sourceRoot = fs::path(KIOSK_VIEW_SOURCE).parent_path();

// The readers of picture bytes (and of pictures named by a path).
const std::vector<std::string>& pictureReaders()
{
    static const std::vector<std::string> readers {
        "QImageReader", "fromData", "loadFromData", "QSvgRenderer", "readPictureBytes", "readPictureSize",
        "Pictures/Decoding/",
    };
    return readers;
}

// The sources that may name a reader, and the one each may name: they read
// only what the program itself carries or has just made.
const std::map<std::string, std::set<std::string>>& trusted()
{
    static const std::map<std::string, std::set<std::string>> allowed {
        // The pictures embedded in the program (":/" paths only).
        {"View/Utility/Images/ResourceImagesCache.cpp", {"QImageReader"}},
        // The SVG icons embedded in the program.
        {"View/Widgets/PainterTransportButtons.cpp", {"QSvgRenderer"}},
        // Its preview, encoded by itself from pixels it holds.
        {"View/Dialogs/DialogSelectImage.cpp", {"loadFromData"}},
    };
    return allowed;
}

// The sources of the libraries the kiosk program links (the helper's own
// folders, PictureHelper/ and Pictures/Decoding/, are not among them).
std::vector<fs::path> kioskSources()
{
    std::vector<fs::path> sources;
    for (const char* folder : {"Platform", "Model", "DeviceSpec", "Controller", "Export", "View", "Kiosk", "Pictures"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sourceRoot / folder)) {
            const fs::path relative = fs::relative(entry.path(), sourceRoot);
            if (relative.generic_string().rfind("Pictures/Decoding", 0) == 0)
                continue;
            if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
                sources.push_back(relative);
        }
    }
    return sources;
}

} // namespace

TEST(PictureSourceRules, NoKioskSourceDecodesPictureBytes)
{
    const std::vector<fs::path> sources = kioskSources();
    ASSERT_GT(sources.size(), 100u);
    std::map<std::string, std::set<std::string>> found;
    for (const fs::path& source : sources) {
        std::ifstream in(sourceRoot / source);
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& reader : pictureReaders()) {
            if (text.str().find(reader) != std::string::npos)
                found[source.generic_string()].insert(reader);
        }
    }
    EXPECT_EQ(found, trusted());
}
