#pragma once

// The sources of the kiosk program, for the rules the tests read them by.

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace KioskSources {

namespace fs = std::filesystem;

// The folder that holds View/, Controller/, Kiosk/...
inline fs::path root()
{
    return fs::path(KIOSK_VIEW_SOURCE).parent_path();
}

// Every header and source below the folders, as paths relative to the root
// ("View/Dialogs/CSetup.cpp"); the picture helper's own readers
// (Pictures/Decoding/) are not the kiosk's and never listed.
inline std::vector<fs::path> below(std::initializer_list<const char*> folders)
{
    std::vector<fs::path> sources;
    for (const char* folder : folders) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root() / folder)) {
            const fs::path relative = fs::relative(entry.path(), root());
            if (relative.generic_string().rfind("Pictures/Decoding", 0) == 0)
                continue;
            if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
                sources.push_back(relative);
        }
    }
    return sources;
}

// The sources of the libraries the kiosk program links and of the program
// itself (the helper's own folders, PictureHelper/ and Pictures/Decoding/,
// are not among them).
inline std::vector<fs::path> ofTheProgram()
{
    return below({"Platform", "Model", "DeviceSpec", "Controller", "Export", "View", "Kiosk", "Pictures"});
}

inline std::string textOf(const fs::path& relative)
{
    std::ifstream in(root() / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace KioskSources
