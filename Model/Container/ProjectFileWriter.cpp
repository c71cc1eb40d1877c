#include "Model/Container/ProjectFileWriter.h"

#include "Model/Container/FileInfo.h"
#include "Model/Container/ProjectUsage.h"
#include "Model/Container/SectionErrorCode.h"
#include "Model/Enumerations.h"
#include "Model/FileScrambler.h"
#include "Model/ProjectConfig.h"
#include "Model/SafeFileWriter.h"
#include "Model/XmlText.h"

#include <cstring>
#include <functional>
#include <limits>
#include <memory>

namespace ProjectFile {
namespace {

using Tree = BaseXML::Tree;
using TreeWriter = std::function<void(Tree&)>;

const char* const kioskApplicationId = "ID_RESSTR_APPLICATION_DODAZEVUVKIOSK";

// The model into a tree, the tree into text, the text (scrambled or not)
// into bytes; each stage with its own codes.
bool serialize(int callerKind, int baseCode, bool scrambled, const TreeWriter& writeTree, Bytes& out, int& code)
{
    const SectionErrorCode error(callerKind, &code);
    Tree tree;
    std::string text;
    if (!error.run(baseCode, baseCode + 1, [&] { return writeTree(tree), true; })
        || !error.run(baseCode + 2, baseCode + 3, [&] { return text = writeXmlText(tree), true; }))
        return false;
    return error.run(baseCode + 4, baseCode + 5, [&] {
        Bytes bytes(text.begin(), text.end());
        if (!scrambled) {
            out = std::move(bytes);
            return true;
        }
        unsigned char* scrambledBytes = nullptr;
        std::size_t scrambledLength = 0;
        if (!scrambleFileData(bytes.data(), bytes.size(), scrambledBytes, scrambledLength))
            throw std::bad_alloc();
        const std::unique_ptr<unsigned char[]> owner(scrambledBytes);
        out.assign(scrambledBytes, scrambledBytes + scrambledLength);
        return true;
    });
}

bool serializeController(int callerKind, const PanelInfo& panel, Bytes& out, int& code)
{
    return serialize(
        callerKind, ControllerWriteBase, true,
        [&](Tree& tree) { panel.writeHeader(addElement(tree, "Controller")); }, out, code);
}

bool serializePage(int callerKind, const PageInfo& page, Bytes& out, int& code)
{
    return serialize(
        callerKind, PageWriteBase, true, [&](Tree& tree) { page.write(addElement(tree, "Page")); }, out, code);
}

// Sections appended after the 16-byte header, with their places recorded in
// the table.
class ContainerBuilder
{
public:
    ContainerBuilder() : m_bytes(16, 0) {}

    // Appends a section and gives its start and size; false when the
    // container outgrows what the table can describe.
    bool append(const Bytes& section, std::int32_t& start, std::int32_t& size)
    {
        const std::uint64_t offset = position();
        if (offset + section.size() > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
            return false;
        start = static_cast<std::int32_t>(offset);
        size = static_cast<std::int32_t>(section.size());
        m_bytes.insert(m_bytes.end(), section.begin(), section.end());
        return true;
    }

    std::int32_t position() const { return static_cast<std::int32_t>(m_bytes.size() - 16); }

    // Appends the table and writes the header.
    bool finish(int callerKind, Bytes& container, int& code)
    {
        Bytes table;
        if (!serialize(
                callerKind, FileInfoWriteBase, false, [&](Tree& tree) { fileInfo.write(addElement(tree, "FileInfo")); },
                table, code))
            return false;
        std::int32_t offset = 0;
        std::int32_t length = 0;
        if (!append(table, offset, length))
            return SectionErrorCode(callerKind, &code).fail(FileInfoWriteBase + 1);
        writeLittleEndian32(0, static_cast<std::uint32_t>(length));
        writeLittleEndian32(4, static_cast<std::uint32_t>(offset));
        container = std::move(m_bytes);
        return true;
    }

    FileInfo fileInfo;

private:
    void writeLittleEndian32(std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    }

    Bytes m_bytes;
};

// Appends one serialized section; a container too large for the table fails
// like a table that cannot be written.
bool appendSection(int callerKind, ContainerBuilder& builder, const Bytes& section, std::int32_t& start,
                   std::int32_t& size, int& code)
{
    return builder.append(section, start, size) || SectionErrorCode(callerKind, &code).fail(FileInfoWriteBase + 1);
}

bool appendListed(int callerKind, ContainerBuilder& builder, const Bytes& section, std::vector<std::int32_t>& starts,
                  std::vector<std::int32_t>& sizes, int& code)
{
    std::int32_t start = 0;
    std::int32_t size = 0;
    if (!appendSection(callerKind, builder, section, start, size, code))
        return false;
    starts.push_back(start);
    sizes.push_back(size);
    return true;
}

// One controller's run of Page sections.
bool appendPages(int callerKind, ContainerBuilder& builder, const PanelInfo& panel, int& code)
{
    FileInfo& table = builder.fileInfo;
    table.PagesStart.push_back(builder.position());
    std::int64_t runSize = 0;
    if (panel.Pages) {
        for (const PageInfo* page : pagesInStoredOrder(*panel.Pages)) {
            Bytes section;
            if (!serializePage(callerKind, *page, section, code)
                || !appendListed(callerKind, builder, section, table.PageStart, table.PageSize, code))
                return false;
            runSize += static_cast<std::int64_t>(section.size());
        }
    }
    table.PagesSize.push_back(static_cast<std::int32_t>(runSize));
    return true;
}

bool appendHead(int callerKind, ContainerBuilder& builder, const Bytes& config, const Bytes& images,
                const Bytes& devices, int& code)
{
    FileInfo& table = builder.fileInfo;
    return appendSection(callerKind, builder, config, table.ConfigStart, table.ConfigSize, code)
           && appendSection(callerKind, builder, images, table.ImagesStart, table.ImagesSize, code)
           && appendSection(callerKind, builder, devices, table.DevicesStart, table.DevicesSize, code);
}

const PanelInfo* findController(const ProjectConfig& project, std::int32_t controllerId)
{
    return project.Controllers ? project.Controllers->findPanelInfo(controllerId) : nullptr;
}

void copyNetworkSettings(const ProjectGlobal& from, ProjectGlobal& to)
{
    for (std::size_t i = 0; i < from.IPAddress.size(); ++i) {
        to.IPAddress.push_back(from.IPAddress[i]);
        to.MACAddress.push_back(from.getMACAddress(i)); // empty when the MAC list is shorter
    }
}

void copyMonitoringService(const ProjectGlobal& project, const PanelGlobal& controller, bool useProject,
                           ProjectGlobal& to)
{
    if (useProject) {
        to.QZMonitoringServiceDestination = project.QZMonitoringServiceDestination;
        to.QZMonitoringServiceIPAddress = project.QZMonitoringServiceIPAddress;
        to.QZMonitoringServicePortNo = project.QZMonitoringServicePortNo;
        return;
    }
    to.QZMonitoringServiceDestination = controller.QZMonitoringServiceDestination;
    if (controller.getMonitoringServiceDestinationText()
        == "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_OTHERPC") {
        to.QZMonitoringServiceIPAddress = controller.QZMonitoringServiceIPAddress;
        to.QZMonitoringServicePortNo = controller.QZMonitoringServicePortNo;
    }
}

void copyScreenLock(const ProjectGlobal& project, const PanelGlobal& controller, bool projectCodes, ProjectGlobal& to)
{
    const Owned<ScreenLockInfo>& chosen = controller.InheritSetupScreenlock ? project.ScreenLock : controller.ScreenLock;
    if (chosen)
        to.ScreenLock = chosen;
    const Owned<ScreenLockInfo>& codeSource = projectCodes ? project.ScreenLock : controller.ScreenLock;
    if (to.ScreenLock && codeSource)
        to.ScreenLock->ScreenUnlockCode = codeSource->ScreenUnlockCode;
}

// The Config of a controller file made from one controller of the project.
std::unique_ptr<ProjectConfig> kioskConfig(int callerKind, const ProjectGlobal& project, const PanelInfo& panel,
                                           std::int32_t fileFormatVersion, bool leaveOutNetwork)
{
    const PanelGlobal& controller = *panel.Global;
    auto config = std::make_unique<ProjectConfig>();
    config->FileFormatVersion = fileFormatVersion;
    config->Application = kioskApplicationId;
    ProjectGlobal& global = *config->Global;
    if (!leaveOutNetwork)
        copyNetworkSettings(project, global);

    const bool projectCodes = controller.getInheritSetupPassword() == "ID_RESSTR_LISTS_PASSCODESETTINGTYPE_PROJECT";
    // A controller file written to disk with its network settings is the
    // project's own deployment: it carries the project's codes and service.
    const bool projectSettingsForFile = callerKind == ControllerFileCaller && !leaveOutNetwork;
    global.AdminCode = projectCodes || projectSettingsForFile ? project.AdminCode : controller.AdminCode;
    global.PowerUserCode = projectCodes || projectSettingsForFile ? project.PowerUserCode : controller.PowerUserCode;
    const bool projectMonitoring = controller.getMonitoringServiceIPSettingText()
                                   == "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREIPSETTINGTYPE_PROJECT";
    copyMonitoringService(project, controller, projectMonitoring || projectSettingsForFile, global);

    auto onlyController = std::make_unique<PanelInfo>();
    onlyController->ControllerId = panel.ControllerId;
    onlyController->Title = panel.Title;
    config->Controllers->panels.emplace_back(std::move(onlyController));
    config->Controllers->ControllerOrder = {panel.ControllerId};

    copyScreenLock(project, controller, projectCodes, global);
    return config;
}

} // namespace

bool serializeConfigSection(int callerKind, const ProjectConfig& config, Bytes& out, int& code)
{
    return serialize(
        callerKind, ConfigWriteBase, true, [&](Tree& tree) { config.writeHeader(tree); }, out, code);
}

bool serializeImagesSection(int callerKind, const ImagesInfo& images, Bytes& out, int& code)
{
    return serialize(
        callerKind, ImagesWriteBase, false, [&](Tree& tree) { images.writeSection(tree); }, out, code);
}

bool serializeDevicesSection(int callerKind, const DevicesInfo& devices, Bytes& out, int& code)
{
    return serialize(
        callerKind, DevicesWriteBase, false, [&](Tree& tree) { devices.writeSection(tree); }, out, code);
}

bool serializeControllerSection(int callerKind, const PanelsInfo& panels, std::int32_t controllerId, Bytes& out,
                                int& code)
{
    return serialize(
        callerKind, ControllerWriteBase, true, [&](Tree& tree) { panels.writePanel(tree, controllerId); }, out, code);
}

bool serializePageSection(int callerKind, const PagesInfo& pages, std::int32_t pageId, Bytes& out, int& code)
{
    return serialize(
        callerKind, PageWriteBase, true, [&](Tree& tree) { pages.writePage(tree, pageId); }, out, code);
}

bool serializeFileInfoSection(int callerKind, const FileInfo& fileInfo, Bytes& out, int& code)
{
    return serialize(
        callerKind, FileInfoWriteBase, false, [&](Tree& tree) { fileInfo.write(addElement(tree, "FileInfo")); }, out,
        code);
}

bool serializeKioskConfigSection(int callerKind, const ProjectConfig& project, Bytes& out,
                                 std::int32_t controllerId, std::int32_t fileFormatVersion, bool leaveOutNetwork,
                                 int& code)
{
    const SectionErrorCode error(callerKind, &code);
    const PanelInfo* panel = findController(project, controllerId);
    if (!panel || !panel->Global || !project.Global)
        return callerKind == ControllerFileCaller ? error.fail(KioskConfigSourceMissing) : false;
    std::unique_ptr<ProjectConfig> config;
    if (!error.run(ConfigWriteBase, ConfigWriteBase + 1, [&] {
            config = kioskConfig(callerKind, *project.Global, *panel, fileFormatVersion, leaveOutNetwork);
            return true;
        }))
        return false;
    return serializeConfigSection(callerKind, *config, out, code);
}

bool serializeImagesSectionForController(int callerKind, const ProjectConfig& project, Bytes& out,
                                         std::int32_t controllerId, int& code)
{
    const PanelInfo* panel = findController(project, controllerId);
    if (!panel)
        return SectionErrorCode(callerKind, &code).fail(ImagesWriteBase + 1);
    ImagesInfo used;
    if (project.Images) {
        for (const auto& image : project.Images->images) {
            if (image && isImageIdInUse(project.Global.get(), panel->Global.get(), panel->Pages.get(), image->ImageId))
                used.append(image->clone());
        }
    }
    return serializeImagesSection(callerKind, used, out, code);
}

bool serializeDevicesSectionForController(int callerKind, const ProjectConfig& project, Bytes& out,
                                          std::int32_t controllerId, int& code)
{
    const PanelInfo* panel = findController(project, controllerId);
    if (!panel)
        return SectionErrorCode(callerKind, &code).fail(DevicesWriteBase + 1);
    DevicesInfo used;
    if (project.Devices) {
        for (const auto& device : project.Devices->devices) {
            if (device && isDeviceIdInUse(panel->Pages.get(), device->DevId))
                used.append(device->clone());
        }
        used.DeviceOrder = filterDeviceOrder(project.Devices->DeviceOrder, used);
    }
    return serializeDevicesSection(callerKind, used, out, code);
}

bool assembleProjectFile(int callerKind, const ProjectConfig& project, Bytes& container, int& code)
{
    Bytes config;
    Bytes images;
    Bytes devices;
    const ImagesInfo noImages;
    const DevicesInfo noDevices;
    if (!serializeConfigSection(callerKind, project, config, code)
        || !serializeImagesSection(callerKind, project.Images ? *project.Images : noImages, images, code)
        || !serializeDevicesSection(callerKind, project.Devices ? *project.Devices : noDevices, devices, code))
        return false;

    ContainerBuilder builder;
    if (!appendHead(callerKind, builder, config, images, devices, code))
        return false;
    const std::vector<const PanelInfo*> controllers =
        project.Controllers ? controllersInStoredOrder(*project.Controllers) : std::vector<const PanelInfo*>();
    for (const PanelInfo* panel : controllers) {
        Bytes section;
        if (!serializeController(callerKind, *panel, section, code)
            || !appendListed(callerKind, builder, section, builder.fileInfo.ControllerStart,
                             builder.fileInfo.ControllerSize, code))
            return false;
    }
    for (const PanelInfo* panel : controllers) {
        if (!appendPages(callerKind, builder, *panel, code))
            return false;
    }
    return builder.finish(callerKind, container, code);
}

bool assembleControllerFile(int callerKind, const ProjectConfig& project, std::int32_t controllerId,
                            std::int32_t fileFormatVersion, bool leaveOutNetwork, Bytes& container, int& code)
{
    Bytes config;
    Bytes images;
    Bytes devices;
    Bytes controller;
    const PanelInfo* panel = findController(project, controllerId);
    if (!serializeKioskConfigSection(callerKind, project, config, controllerId, fileFormatVersion, leaveOutNetwork,
                                     code)
        || !serializeImagesSectionForController(callerKind, project, images, controllerId, code)
        || !serializeDevicesSectionForController(callerKind, project, devices, controllerId, code)
        || !serializeController(callerKind, *panel, controller, code))
        return false;

    ContainerBuilder builder;
    return appendHead(callerKind, builder, config, images, devices, code)
           && appendListed(callerKind, builder, controller, builder.fileInfo.ControllerStart,
                           builder.fileInfo.ControllerSize, code)
           && appendPages(callerKind, builder, *panel, code) && builder.finish(callerKind, container, code);
}

namespace {

bool writeContainerFile(const std::filesystem::path& path, const Bytes& container)
{
    return writeFileViaTemp(path, std::ios::binary | std::ios::trunc | std::ios::out, {},
                            [&](const std::filesystem::path&, std::ofstream& stream) {
                                stream.write(reinterpret_cast<const char*>(container.data()),
                                             static_cast<std::streamsize>(container.size()));
                                stream.close();
                                return !stream.fail();
                            });
}

} // namespace

bool writeProjectFile(const std::filesystem::path& path, const ProjectConfig& project, int& code)
{
    Bytes container;
    return assembleProjectFile(ProjectFileCaller, project, container, code) && writeContainerFile(path, container);
}

bool writeControllerFile(const std::filesystem::path& path, const ProjectConfig& project, std::int32_t controllerId,
                         std::int32_t fileFormatVersion, bool leaveOutNetwork, int& code)
{
    Bytes container;
    return assembleControllerFile(ControllerFileCaller, project, controllerId, fileFormatVersion, leaveOutNetwork,
                                  container, code)
           && writeContainerFile(path, container);
}

bool writeControllerToMemory(const ProjectConfig& project, std::int32_t controllerId, std::int32_t fileFormatVersion,
                             bool leaveOutNetwork, unsigned char* block, std::size_t capacity, std::size_t& written)
{
    written = 0;
    int unused = -1;
    Bytes container;
    if (!block
        || !assembleControllerFile(TransferCaller, project, controllerId, fileFormatVersion, leaveOutNetwork, container,
                                   unused)
        || container.size() > capacity)
        return false;
    std::memset(block, 0, capacity);
    std::memcpy(block, container.data(), container.size());
    written = container.size();
    return true;
}

} // namespace ProjectFile
