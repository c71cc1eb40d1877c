#include "Model/Container/ProjectFileWriter.h"

#include "Model/Container/FileInfo.h"
#include "Model/Container/ProjectUsage.h"
#include "Model/Container/SectionErrorCode.h"
#include "Model/Enumerations.h"
#include "Model/FileScrambler.h"
#include "Model/ProjectConfig.h"
#include "Model/SafeFileWriter.h"
#include "Model/XmlText.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <memory>

namespace ProjectFile {
namespace {

using Tree = BaseXML::Tree;
using TreeWriter = std::function<void(Tree&)>;

const char* const kioskApplicationId = "ID_RESSTR_APPLICATION_DODAZEVUVKIOSK";

// Called after each streamed child's text is written; a failure counts as
// one of the text.
using ChildWritten = std::function<void()>;

// Writes the tree's text into `buffer` with `streamed` children (see
// StreamedChildren). A failure while a streamed child's tree is built is
// kept in `buildFailure` and ends the text at once; a failure of the text
// itself propagates.
void appendText(const Tree& tree, const StreamedChildren& streamed, const ChildWritten& childWritten, Bytes& buffer,
                std::exception_ptr& buildFailure)
{
    if (!streamed.make) {
        appendXmlText(tree, buffer);
        return;
    }
    bool writing = false;
    const StreamedChildren guarded{streamed.parent, [&](const StreamedChildren::Write& writeChild) {
        try {
            streamed.make([&](const std::string& name, const Tree& child) {
                writing = true;
                writeChild(name, child);
                if (childWritten)
                    childWritten();
                writing = false;
            });
        } catch (...) {
            if (!writing)
                buildFailure = std::current_exception();
            throw;
        }
    }};
    try {
        appendXmlText(tree, buffer, XmlTextBreaks::Raw, guarded);
    } catch (...) {
        if (!buildFailure)
            throw;
    }
}

// Appends a section to `buffer`: the model into a tree, the tree into text
// written straight into the buffer, the text scrambled where it lies; each
// stage with its own codes. Children the tree writer leaves to `streamed`
// are built while the text is written, each failure with the code of its
// stage. On failure the buffer is cut back to where it was.
bool appendSerialized(int callerKind, int baseCode, bool scrambled, const TreeWriter& writeTree, Bytes& buffer,
                      int& code, const StreamedChildren& streamed = StreamedChildren(),
                      const ChildWritten& childWritten = ChildWritten())
{
    const SectionErrorCode error(callerKind, &code);
    const std::size_t from = buffer.size();
    Tree tree;
    std::exception_ptr buildFailure;
    const bool written =
        error.run(baseCode, baseCode + 1, [&] { return writeTree(tree), true; })
        && error.run(baseCode + 2, baseCode + 3, [&] { return appendText(tree, streamed, childWritten, buffer, buildFailure), true; })
        && (!buildFailure || error.run(baseCode, baseCode + 1, [&] { return std::rethrow_exception(buildFailure), true; }))
        && (!scrambled || error.run(baseCode + 4, baseCode + 5, [&] { return scrambleInPlace(buffer, from), true; }));
    if (!written)
        buffer.resize(from);
    return written;
}

bool serialize(int callerKind, int baseCode, bool scrambled, const TreeWriter& writeTree, Bytes& out, int& code)
{
    out.clear();
    return appendSerialized(callerKind, baseCode, scrambled, writeTree, out, code);
}

std::vector<std::int32_t> idsOf(const std::vector<const PanelInfo*>& controllers)
{
    std::vector<std::int32_t> ids;
    for (const PanelInfo* panel : controllers)
        ids.push_back(panel->ControllerId);
    return ids;
}

std::vector<const PageInfo*> storedPages(const PanelInfo& panel)
{
    return panel.Pages ? pagesInStoredOrder(*panel.Pages) : std::vector<const PageInfo*>();
}

// A Controller section whose page order names exactly the pages stored
// after it, in their order.
TreeWriter controllerWriter(const PanelInfo& panel)
{
    return [&panel](Tree& tree) {
        std::vector<std::int32_t> pageIds;
        for (const PageInfo* page : storedPages(panel))
            pageIds.push_back(page->PageId);
        panel.writeHeader(addElement(tree, "Controller"), pageIds);
    };
}

// A page's widgets are built one at a time while its text is written, so
// that a page of many widgets never holds them all as a tree.
TreeWriter pageWriter(const PageInfo& page, StreamedChildren& widgets)
{
    return [&page, &widgets](Tree& tree) { page.writeStreamed(addElement(tree, "Page"), widgets); };
}

// Sections serialized one after the other behind the 16-byte header, with
// their places recorded in the table.
class ContainerBuilder
{
public:
    ContainerBuilder() : m_bytes(headerSize, 0) {}

    // Serializes a section at the end and gives its start and size. A
    // container that outgrows what the table can describe fails like a table
    // that cannot be written.
    bool append(int callerKind, int baseCode, bool scrambled, const TreeWriter& writeTree, std::int32_t& start,
                std::int32_t& size, int& code, const StreamedChildren& streamed = StreamedChildren())
    {
        // Written straight behind the sections before it: no section,
        // however large, is copied.
        const std::size_t from = m_bytes.size();
        if (!appendSerialized(callerKind, baseCode, scrambled, writeTree, m_bytes, code, streamed,
                              [this] { makeRoomForWidgetsToCome(); }))
            return false;
        if (m_bytes.size() - headerSize > std::size_t(std::numeric_limits<std::int32_t>::max())) {
            m_bytes.resize(from);
            return SectionErrorCode(callerKind, &code).fail(FileInfoWriteBase + 1);
        }
        start = static_cast<std::int32_t>(from - headerSize);
        size = static_cast<std::int32_t>(m_bytes.size() - from);
        return true;
    }

    // The same for a section with an entry in a start and a size list.
    bool appendListed(int callerKind, int baseCode, bool scrambled, const TreeWriter& writeTree,
                      std::vector<std::int32_t>& starts, std::vector<std::int32_t>& sizes, int& code,
                      const StreamedChildren& streamed = StreamedChildren())
    {
        std::int32_t start = 0;
        std::int32_t size = 0;
        if (!append(callerKind, baseCode, scrambled, writeTree, start, size, code, streamed))
            return false;
        starts.push_back(start);
        sizes.push_back(size);
        return true;
    }

    std::int32_t position() const { return static_cast<std::int32_t>(m_bytes.size() - headerSize); }

    // The pages that follow hold `widgets` widgets in all; their sections
    // start at the current end.
    void expectWidgets(std::size_t widgets)
    {
        m_widgetsToCome = widgets;
        m_widgetsWritten = 0;
        m_widgetsFrom = m_bytes.size();
    }

    // Appends the table and writes the header.
    bool finish(int callerKind, Bytes& container, int& code)
    {
        std::int32_t offset = 0;
        std::int32_t length = 0;
        if (!append(
                callerKind, FileInfoWriteBase, false,
                [&](Tree& tree) { fileInfo.write(addElement(tree, "FileInfo")); }, offset, length, code))
            return false;
        writeLittleEndian32(0, static_cast<std::uint32_t>(length));
        writeLittleEndian32(4, static_cast<std::uint32_t>(offset));
        container = std::move(m_bytes);
        return true;
    }

    FileInfo fileInfo;

private:
    static constexpr std::size_t headerSize = 16;

    void writeLittleEndian32(std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    }

    // Grown a step at a time, a container of many megabytes would be copied
    // into ever larger blocks, each of them memory the save touches for the
    // first time. Once a few widgets are written, their mean size tells how
    // much the widgets still to come take: the container is given room for
    // them, with a quarter to spare, in one step. The guess is checked again
    // at every doubling of the widgets written; where it falls short the
    // container grows as usual.
    void makeRoomForWidgetsToCome()
    {
        constexpr std::size_t firstGuess = 8;
        if (m_widgetsToCome > 0)
            --m_widgetsToCome;
        ++m_widgetsWritten;
        if (m_widgetsWritten < firstGuess || (m_widgetsWritten & (m_widgetsWritten - 1)) != 0 || m_widgetsToCome == 0)
            return;
        const std::size_t perWidget = (m_bytes.size() - m_widgetsFrom) / m_widgetsWritten + 1;
        const std::size_t toCome = perWidget * m_widgetsToCome;
        const std::size_t limit = headerSize + std::size_t(std::numeric_limits<std::int32_t>::max());
        const std::size_t room = std::min(limit, m_bytes.size() + toCome + toCome / 4 + spareBytes);
        if (room > m_bytes.capacity())
            m_bytes.reserve(room);
    }

    static constexpr std::size_t spareBytes = 4096; // the sections that close the file

    Bytes m_bytes;
    std::size_t m_widgetsToCome = 0;
    std::size_t m_widgetsWritten = 0;
    std::size_t m_widgetsFrom = 0;
};

// A controller's Controller section.
bool appendController(int callerKind, ContainerBuilder& builder, const PanelInfo& panel, int& code)
{
    return builder.appendListed(callerKind, ControllerWriteBase, true, controllerWriter(panel),
                                builder.fileInfo.ControllerStart, builder.fileInfo.ControllerSize, code);
}

// One controller's run of Page sections.
bool appendPages(int callerKind, ContainerBuilder& builder, const PanelInfo& panel, int& code)
{
    FileInfo& table = builder.fileInfo;
    const std::int32_t runStart = builder.position();
    table.PagesStart.push_back(runStart);
    const std::vector<const PageInfo*> pages = storedPages(panel);
    std::size_t widgets = 0;
    for (const PageInfo* page : pages)
        widgets += page->Widgets ? page->Widgets->count() : 0;
    builder.expectWidgets(widgets);
    for (const PageInfo* page : pages) {
        StreamedChildren widgets;
        if (!builder.appendListed(callerKind, PageWriteBase, true, pageWriter(*page, widgets), table.PageStart,
                                  table.PageSize, code, widgets))
            return false;
    }
    table.PagesSize.push_back(builder.position() - runStart);
    return true;
}

TreeWriter configWriter(const ProjectConfig& config)
{
    return [&config](Tree& tree) { config.writeHeader(tree); };
}

TreeWriter imagesWriter(const ImagesInfo& images)
{
    return [&images](Tree& tree) { images.writeSection(tree); };
}

TreeWriter devicesWriter(const DevicesInfo& devices)
{
    return [&devices](Tree& tree) { devices.writeSection(tree); };
}

bool appendHead(int callerKind, ContainerBuilder& builder, const TreeWriter& config, const ImagesInfo& images,
                const DevicesInfo& devices, int& code)
{
    FileInfo& table = builder.fileInfo;
    return builder.append(callerKind, ConfigWriteBase, true, config, table.ConfigStart, table.ConfigSize, code)
           && builder.append(callerKind, ImagesWriteBase, false, imagesWriter(images), table.ImagesStart,
                             table.ImagesSize, code)
           && builder.append(callerKind, DevicesWriteBase, false, devicesWriter(devices), table.DevicesStart,
                             table.DevicesSize, code);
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


// The kiosk Config of one controller; 206 (caller kind 1) when the project
// or the controller lacks its settings.
std::unique_ptr<ProjectConfig> makeKioskConfig(int callerKind, const ProjectConfig& project,
                                               std::int32_t controllerId, std::int32_t fileFormatVersion,
                                               bool leaveOutNetwork, int& code)
{
    const SectionErrorCode error(callerKind, &code);
    const PanelInfo* panel = findController(project, controllerId);
    if (!panel || !panel->Global || !project.Global) {
        if (callerKind == ControllerFileCaller)
            error.fail(KioskConfigSourceMissing);
        return nullptr;
    }
    std::unique_ptr<ProjectConfig> config;
    error.run(ConfigWriteBase, ConfigWriteBase + 1, [&] {
        config = kioskConfig(callerKind, *project.Global, *panel, fileFormatVersion, leaveOutNetwork);
        return true;
    });
    return config;
}

// The images one controller uses; null when the project has no such
// controller.
std::unique_ptr<ImagesInfo> imagesOfController(const ProjectConfig& project, std::int32_t controllerId)
{
    const PanelInfo* panel = findController(project, controllerId);
    if (!panel)
        return nullptr;
    auto used = std::make_unique<ImagesInfo>();
    if (project.Images) {
        for (const auto& image : project.Images->images) {
            if (image && isImageIdInUse(project.Global.get(), panel->Global.get(), panel->Pages.get(), image->ImageId))
                used->append(image->clone());
        }
    }
    return used;
}

// The devices one controller's widgets are bound to, in the project's order;
// null when the project has no such controller.
std::unique_ptr<DevicesInfo> devicesOfController(const ProjectConfig& project, std::int32_t controllerId)
{
    const PanelInfo* panel = findController(project, controllerId);
    if (!panel)
        return nullptr;
    auto used = std::make_unique<DevicesInfo>();
    if (project.Devices) {
        for (const auto& device : project.Devices->devices) {
            if (device && isDeviceIdInUse(panel->Pages.get(), device->DevId))
                used->append(device->clone());
        }
        used->DeviceOrder = filterDeviceOrder(project.Devices->DeviceOrder, *used);
    }
    return used;
}

} // namespace

bool serializeConfigSection(int callerKind, const ProjectConfig& config, Bytes& out, int& code)
{
    return serialize(callerKind, ConfigWriteBase, true, configWriter(config), out, code);
}

bool serializeImagesSection(int callerKind, const ImagesInfo& images, Bytes& out, int& code)
{
    return serialize(callerKind, ImagesWriteBase, false, imagesWriter(images), out, code);
}

bool serializeDevicesSection(int callerKind, const DevicesInfo& devices, Bytes& out, int& code)
{
    return serialize(callerKind, DevicesWriteBase, false, devicesWriter(devices), out, code);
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
    const std::unique_ptr<ProjectConfig> config =
        makeKioskConfig(callerKind, project, controllerId, fileFormatVersion, leaveOutNetwork, code);
    return config && serializeConfigSection(callerKind, *config, out, code);
}

bool serializeImagesSectionForController(int callerKind, const ProjectConfig& project, Bytes& out,
                                         std::int32_t controllerId, int& code)
{
    const std::unique_ptr<ImagesInfo> used = imagesOfController(project, controllerId);
    if (!used)
        return SectionErrorCode(callerKind, &code).fail(ImagesWriteBase + 1);
    return serializeImagesSection(callerKind, *used, out, code);
}

bool serializeDevicesSectionForController(int callerKind, const ProjectConfig& project, Bytes& out,
                                          std::int32_t controllerId, int& code)
{
    const std::unique_ptr<DevicesInfo> used = devicesOfController(project, controllerId);
    if (!used)
        return SectionErrorCode(callerKind, &code).fail(DevicesWriteBase + 1);
    return serializeDevicesSection(callerKind, *used, out, code);
}

bool assembleProjectFile(int callerKind, const ProjectConfig& project, Bytes& container, int& code)
{
    // The order lists name exactly the controllers and pages stored, in the
    // order they are stored.
    const std::vector<const PanelInfo*> controllers =
        project.Controllers ? controllersInStoredOrder(*project.Controllers) : std::vector<const PanelInfo*>();
    const std::vector<std::int32_t> controllerOrder = idsOf(controllers);
    const ImagesInfo noImages;
    const DevicesInfo noDevices;
    ContainerBuilder builder;
    if (!appendHead(
            callerKind, builder, [&](Tree& tree) { project.writeHeader(tree, controllerOrder); },
            project.Images ? *project.Images : noImages, project.Devices ? *project.Devices : noDevices, code))
        return false;
    for (const PanelInfo* panel : controllers) {
        if (!appendController(callerKind, builder, *panel, code))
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
    const std::unique_ptr<ProjectConfig> config =
        makeKioskConfig(callerKind, project, controllerId, fileFormatVersion, leaveOutNetwork, code);
    if (!config)
        return false;
    const std::unique_ptr<ImagesInfo> images = imagesOfController(project, controllerId);
    const std::unique_ptr<DevicesInfo> devices = devicesOfController(project, controllerId);
    const PanelInfo& panel = *findController(project, controllerId);
    ContainerBuilder builder;
    return appendHead(callerKind, builder, configWriter(*config), *images, *devices, code)
           && appendController(callerKind, builder, panel, code) && appendPages(callerKind, builder, panel, code)
           && builder.finish(callerKind, container, code);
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
