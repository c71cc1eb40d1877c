// A whole project or controller file held in memory, read both ways the
// program reads one: as a project file from a stream and as a controller
// file from a memory block. Whatever opens is saved again, and the saved
// file must open again with the same controllers and pages.

#include "FuzzInput.h"

#include "Model/Container/ProjectFileReader.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/PageInfo.h"
#include "Model/PagesInfo.h"
#include "Model/PanelInfo.h"
#include "Model/PanelsInfo.h"
#include "Model/ProjectConfig.h"
#include "Model/ProjectRoot.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// Pages per controller, in stored order.
std::vector<std::size_t> shape(const ProjectRoot& root)
{
    std::vector<std::size_t> pages;
    for (const auto& panel : root.Config->Controllers->panels)
        pages.push_back(panel && panel->Pages ? panel->Pages->pages.size() : 0);
    return pages;
}

void projectFile(const FuzzInput& input)
{
    std::istringstream stream(input.copy());
    ProjectRoot root;
    int code = -1;
    if (!ProjectFile::readProject(0, stream, root, code)) {
        // A page table whose lists do not match the controllers fails
        // without a code.
        fuzzRequire(code == -1 || (code >= 100 && code < 200), "a project file that fails gives a project-file code");
        return;
    }
    ProjectFile::Bytes saved;
    code = -1;
    fuzzRequire(ProjectFile::assembleProjectFile(2, *root.Config, saved, code), "an opened project saves");
    std::istringstream again(std::string(saved.begin(), saved.end()));
    ProjectRoot reopened;
    code = -1;
    fuzzRequire(ProjectFile::readProject(0, again, reopened, code), "a saved project opens again");
    fuzzRequire(shape(reopened) == shape(root), "a saved project keeps its controllers and pages");
}

void controllerFile(const FuzzInput& input)
{
    ProjectRoot root;
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
    if (!ProjectFile::readProjectFromMemory(bytes, input.size(), root))
        return;
    const PanelsInfo& panels = *root.Config->Controllers;
    fuzzRequire(panels.panels.size() == 1, "a controller file holds one controller");
    ProjectFile::Bytes saved;
    int code = -1;
    fuzzRequire(ProjectFile::assembleControllerFile(2, *root.Config, panels.panels.front()->ControllerId,
                                                    root.Config->FileFormatVersion, false, saved, code),
                "an opened controller file saves");
    ProjectRoot reopened;
    fuzzRequire(ProjectFile::readProjectFromMemory(saved.data(), saved.size(), reopened),
                "a saved controller file opens again");
    fuzzRequire(shape(reopened) == shape(root), "a saved controller file keeps its pages");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    projectFile(input);
    controllerFile(input);
    return 0;
}
