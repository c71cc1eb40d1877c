#pragma once

// What the open benchmarks share: a PC without network adapters (the open
// neither asks for a network card nor starts communication), the demo
// specification, and a controller file written once per run.

#include "Controller/Communications/Manager/DataManager.h"
#include "Controller/ControllerFacade.h"
#include "Controller/QZCController.h"
#include "DeviceSpec/CExtract.h"
#include "DeviceSpec/CSpecManager.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/Container/SectionErrorCode.h"
#include "Model/ProjectConfig.h"
#include "Platform/INetworkAddress.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace OpenBench {

class NoAdapters : public Network::INetworkAddress
{
public:
    void setChangeCallback(ChangeCallback) override {}
    void clearChangeCallback() override {}
    bool startWatcher() override { return true; }
    bool isWatching() const override { return true; }
    void stopWatcher() override {}
    bool enumerateAdapters(std::vector<Network::AdapterEntry>&) const override { return true; }
};

struct LoadedSpec
{
    LoadedSpec() : manager(KIOSK_DEMO_SPEC_FOLDER), extract(manager)
    {
        manager.loadAll();
        extract.registerKeyFormats();
    }
    Device::CSpecManager manager;
    Device::CExtract extract;
};

// A kiosk controller behind its facade on a PC without network adapters,
// with the demo specification.
struct KioskFacade
{
    KioskFacade()
    {
        auto controller = std::make_unique<QZCController>(registry);
        controller->setNetworkAddress(std::make_unique<NoAdapters>());
        controller->initialize(QZCController::kKioskApplication);
        facade = std::make_unique<ControllerFacade>(std::move(controller));
        facade->setDeviceSpec(std::shared_ptr<const Device::CExtract>(spec, &spec->extract));
    }

    TRLN_Communications::DataManager registry;
    std::shared_ptr<LoadedSpec> spec = std::make_shared<LoadedSpec>();
    std::unique_ptr<ControllerFacade> facade;
};

// A folder of this run's own in the temporary folder, removed when the run
// ends, so that runs side by side never share a file.
inline const std::filesystem::path& runFolder()
{
    struct Folder
    {
        Folder()
        {
            path = std::filesystem::temp_directory_path() / ("kiosk-bench-" + std::to_string(::getpid()));
            std::filesystem::create_directories(path);
        }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    };
    static const Folder folder;
    return folder.path;
}

// Writes the configuration as a controller file named `name` in this run's
// folder; its path.
inline std::string writeControllerFile(const ProjectConfig& config, const char* name)
{
    const std::string file = (runFolder() / name).string();
    ProjectFile::Bytes bytes;
    int code = -1;
    ProjectFile::assembleProjectFile(ProjectFile::ControllerFileCaller, config, bytes, code);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

} // namespace OpenBench
