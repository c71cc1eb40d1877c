// Opening, importing, checking and saving projects in QZCController.
// GUI thread. Every failure reaches the global observers with a code.

#include "Controller/QZCController.h"

#include "Controller/IFileObserver.h"
#include "Model/Container/ProjectFileReader.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/Container/SectionErrorCode.h"
#include "Model/ProjectRoot.h"
#include "Model/SafeFileWriter.h"

#include <fstream>
#include <optional>
#include <stdexcept>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;
using ProjectFile::Bytes;

// More widgets than this in what is written: communication pauses while the
// file is written.
constexpr int kLargeProjectWidgets = 10000;

// Error codes of an open, by role.
struct OpenCodes
{
    int family;      // the container readers' code family
    int refused;     // open refused in this mode
    int notOpened;   // the file cannot be read
    int badHeader;   // the container header is invalid
    int application; // the file is made for another application
    int level;       // the access level is neither 1 nor 2
    const char* applicationId;
};

const OpenCodes kKioskOpen{ProjectFile::ControllerFileCaller, 201, 202, 203, 204, 205,
                           QZCController::kKioskApplication};
const OpenCodes kEditorOpen{ProjectFile::ProjectFileCaller, 101, 102, 103, 104, 105,
                            QZCController::kEditorApplication};

// Codes of the controller-file and project-file saves.
enum SaveCode : int {
    ProjectSaveRefused = 101,
    ProjectSaveNotEditor = 102,
    ProjectSaveWithoutProject = 103,
    ProjectSaveNotOpened = 104,
    ProjectSaveNotWritten = 105,
    ControllerSaveRefused = 201,
    ControllerSaveWithoutProject = 202,
    ControllerSaveNotOpened = 203,
    ControllerSaveNotWritten = 204,
    TouchPanelExportFailed = 237,
};

// The reader's code, or the step's own code of the family when the reader
// gave none: a failed open always tells why.
int codeOf(int readerCode, int family, int stepCode)
{
    return readerCode != -1 ? readerCode : stepCode + 100 * family;
}

// Writes the container through the safe replace; the code tells whether the
// temporary file could not be opened or the write or the replace failed.
bool writeContainer(const std::string& path, const Bytes& container, int notOpenedCode, int notWrittenCode,
                    int& code)
{
    bool openFailed = false;
    const bool written = writeFileViaTemp(path, std::ios::binary | std::ios::trunc | std::ios::out,
                                          [&] { openFailed = true; },
                                          [&](const std::filesystem::path&, std::ofstream& stream) {
                                              stream.write(reinterpret_cast<const char*>(container.data()),
                                                           static_cast<std::streamsize>(container.size()));
                                              stream.close();
                                              return !stream.fail();
                                          });
    if (!written)
        code = openFailed ? notOpenedCode : notWrittenCode;
    return written;
}

// A serializer's failure code, or `fallback` when it gave none.
int writerCode(int code, int fallback)
{
    return code != -1 ? code : fallback;
}

} // namespace

// ---- Reading --------------------------------------------------------------------

namespace {

// Reads a whole container file into `target`, checking its application and
// the pass code of the level on the way (a wrong administrator code gives 0,
// a wrong power-user code 1). Nothing on success, else the code to report.
std::optional<int> readProjectInto(const OpenCodes& codes, UnlockGuard& guard, const std::string& passCode, int accessLevel,
                                   const std::string& path, ProjectRoot& target)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return codes.notOpened;
    std::uint32_t tableLength = 0;
    std::uint32_t tableOffset = 0;
    ProjectFile::readHeader(file, tableLength, tableOffset);
    if (tableLength == 0)
        return codes.badHeader;
    ProjectConfig& config = *target.Config;
    FileInfo fileInfo;
    int code = -1;
    if (!ProjectFile::readFileInfoSection(codes.family, file, fileInfo, tableLength, tableOffset, code))
        return codeOf(code, codes.family, ProjectFile::FileInfoInvalid);
    if (!ProjectFile::readConfigSection(codes.family, file, fileInfo, config, code))
        return codeOf(code, codes.family, ProjectFile::ConfigInvalid);
    if (config.Application != codes.applicationId)
        return codes.application;
    if (accessLevel != 1 && accessLevel != 2)
        return codes.level;
    // The code goes through the same guard as every other access code, so
    // wrong codes at the open prompt count towards its back-off.
    if (!guard.attempt(accessLevel == 1 ? config.Global->getAdminCode() : config.Global->getPowerUserCode(), passCode))
        return accessLevel == 1 ? 0 : 1;
    // A damaged images or devices section is an open error: reading on
    // would unbind every widget of its devices.
    if (!ProjectFile::readImagesSection(codes.family, file, fileInfo, *config.Images, code))
        return codeOf(code, codes.family, ProjectFile::ImagesInvalid);
    if (!ProjectFile::readDevicesSection(codes.family, file, fileInfo, *config.Devices, code))
        return codeOf(code, codes.family, ProjectFile::DevicesInvalid);
    std::vector<std::int32_t> controllerIds;
    if (!ProjectFile::readControllerSections(codes.family, file, fileInfo, *config.Controllers, controllerIds, code))
        return codeOf(code, codes.family, ProjectFile::ControllerInvalid);
    if (!ProjectFile::readPageSections(codes.family, file, fileInfo, *config.Controllers, controllerIds, code))
        return codeOf(code, codes.family, ProjectFile::PageInvalid);
    return std::nullopt;
}

// Reads the file for an open with the file operation marked for its time;
// a failure is reported and gives null.
std::unique_ptr<ProjectRoot> readReporting(QZCController& controller, const OpenCodes& codes,
                                           const std::string& passCode, int accessLevel, const std::string& path)
{
    controller.setFileOperationInProgress(true);
    auto project = std::make_unique<ProjectRoot>();
    const std::optional<int> failure = readProjectInto(codes, controller.unlockGuard(), passCode, accessLevel, path, *project);
    if (!failure)
        return project;
    controller.setFileOperationInProgress(false);
    controller.notifyError(*failure);
    return nullptr;
}

// The file's format version, read with the error codes of the caller kind
// (a controller file's or a project file's); the reader's error code, if it
// gives one, goes to the observers.
int readFormatVersionReporting(QZCController& controller, int callerKind, const std::string& path)
{
    int code = -1;
    const int version = ProjectFile::readFileFormatVersion(callerKind, path, code);
    if (code != -1)
        controller.notifyError(code);
    return version;
}

// Communication pauses while a large project is written, and starts again
// afterwards.
class CommunicationPause
{
public:
    CommunicationPause(QZCController& controller, int widgets)
        : m_controller(controller)
        , m_paused(widgets > kLargeProjectWidgets && controller.isCommunicating())
    {
        if (m_paused)
            m_controller.terminateCommunication(false);
    }
    ~CommunicationPause()
    {
        if (m_paused)
            m_controller.startCommunication();
    }
    CommunicationPause(const CommunicationPause&) = delete;
    CommunicationPause& operator=(const CommunicationPause&) = delete;

private:
    QZCController& m_controller;
    bool m_paused;
};

} // namespace

bool QZCController::openProjectFile(const std::string& passCode, int accessLevel, const std::string& path,
                                    int /*formatVersion*/)
{
    const int mode = getMode();
    if (mode == ControllerMode::Edit || mode == ControllerMode::OperateWindow) {
        notifyError(kKioskOpen.refused);
        return false;
    }
    std::unique_ptr<ProjectRoot> project = readReporting(*this, kKioskOpen, passCode, accessLevel, path);
    if (!project)
        return false;
    upgradeProjectForKiosk(project.get());
    std::vector<RepairedBindings::Slot> repaired =
        repairWidgetParameters(project->Config->Controllers.get(), project->Config->Devices.get());

    if (mode == ControllerMode::OperateFullScreen)
        terminateCommunication(true);
    {
        Guard lock(m_projectLock);
        // The new path and level are taken only now that the open commits.
        replaceProject(std::move(project), path, accessLevel);
        m_repairedBindings.assign(std::move(repaired));
    }
    setFileOperationInProgress(false);
    startOpenedProject(true);
    return true;
}

void QZCController::startOpenedProject(bool checkNetwork)
{
    const int startPanel = getFirstPanelId();
    bool askedForNetwork = false;
    if (checkNetwork && !networkSettingsMatchAdapters()
        && (!isFullScreenStyle(startPanel) || !hasNetworkSetting())) {
        notifyShowNetworkSettingForNewFile();
        askedForNetwork = true;
    }
    const int mode = getMode();
    if (mode == ControllerMode::Initial || mode == ControllerMode::NoFile)
        setMode(isFullScreenStyle(startPanel) ? ControllerMode::OperateFullScreen : ControllerMode::OperateWindow);
    m_currentPanelId = startPanel;
    m_currentPageId = getPagesInfo(startPanel) ? getPanelHomePage(startPanel) : 0;
    notifyProjectPathChanged(0);
    notifyPageChanged(m_currentPanelId, m_currentPageId);
    if (askedForNetwork && networkSettingsMatchAdapters())
        notifySetupApplied();
    if (!m_communicationStartGate) {
        startCommunication();
        return;
    }
    const std::uint64_t round = ++m_communicationRound;
    m_communicationStartGate([this, round] {
        if (round == m_communicationRound && !m_communicating)
            startCommunication();
    });
}

bool QZCController::openProjectFromData(const unsigned char* data, std::size_t length)
{
    if (getMode() != ControllerMode::NoFile || !data)
        return false;
    auto project = std::make_unique<ProjectRoot>();
    if (!ProjectFile::readProjectFromMemory(data, length, *project)
        || project->Config->Application != kKioskApplication)
        return false;
    {
        Guard lock(m_projectLock);
        replaceProject(std::move(project), std::string(), 1);
    }
    // Only a project that opened ends the program when it is closed.
    setExitAfterClose(true);
    startOpenedProject(false);
    return true;
}

bool QZCController::importProjectGuarded(int importKind, const std::string& passCode, int accessLevel,
                                         const std::string& path, int /*formatVersion*/)
{
    try {
        const int mode = getMode();
        if (mode != ControllerMode::NoFile && mode != ControllerMode::Edit) {
            notifyError(kEditorOpen.refused);
            return false;
        }
        if (importKind != 0)
            return false;
        std::unique_ptr<ProjectRoot> project = readReporting(*this, kEditorOpen, passCode, accessLevel, path);
        if (!project)
            return false;
        upgradeProject(project.get());
        if (mode == ControllerMode::Edit)
            terminateCommunication(true);
        {
            Guard lock(m_projectLock);
            replaceProject(std::move(project), path, accessLevel);
        }
        setFileOperationInProgress(false);
        const int startPanel = getFirstPanelId();
        m_currentPanelId = startPanel;
        m_currentPageId = getPagesInfo(startPanel) ? getPanelHomePage(startPanel) : 0;
        if (mode == ControllerMode::NoFile)
            setMode(ControllerMode::Edit);
        else
            startCommunication();
        notifyProjectPathChanged(0);
        notifyPageChanged(m_currentPanelId, m_currentPageId);
        return true;
    } catch (...) {
        setFileOperationInProgress(false);
        constexpr int openFailedWithException = 122;
        notifyError(openFailedWithException);
        return false;
    }
}

bool QZCController::importProjectForDesign(const std::string& passCode, int accessLevel, const std::string& path,
                                           ProjectRoot& target)
{
    const int mode = getMode();
    if (mode != ControllerMode::NoFile && mode != ControllerMode::Edit) {
        notifyError(kEditorOpen.refused);
        return false;
    }
    std::unique_ptr<ProjectRoot> project = readReporting(*this, kEditorOpen, passCode, accessLevel, path);
    if (!project)
        return false;
    setFileOperationInProgress(false);
    upgradeProject(project.get());
    target.Config = std::move(project->Config);
    return true;
}

int QZCController::checkProjectFile(const std::string& path)
{
    return readFormatVersionReporting(*this, ProjectFile::ControllerFileCaller, path);
}

int QZCController::checkProjectFileBasic(const std::string& path)
{
    return readFormatVersionReporting(*this, ProjectFile::ProjectFileCaller, path);
}

// ---- Saving ---------------------------------------------------------------------

bool QZCController::saveControllerFile(int panelId, const std::string& path, int formatVersion)
{
    const int mode = getMode();
    if (mode == ControllerMode::Initial || mode == ControllerMode::NoFile) {
        notifyFileError(ControllerSaveRefused);
        return false;
    }
    if (!hasProject()) {
        notifyFileError(ControllerSaveWithoutProject);
        return false;
    }
    const CommunicationPause pause(*this, countAllWidgets());
    m_fileObservers.forEach([](IFileObserver& observer) { observer.documentWillChange(); });
    setFileOperationInProgress(true);
    Bytes container;
    int code = -1;
    bool built = false;
    {
        Guard lock(m_projectLock);
        ProjectConfig& config = *getProjectConfig();
        config.FileFormatVersion = formatVersion;
        if (config.Application == kKioskApplication) {
            // A kiosk file is written back whole: every controller and page
            // it held, each binding as it was read.
            built = m_repairedBindings.withOriginals(*config.Controllers, [&] {
                return ProjectFile::assembleProjectFile(ProjectFile::ControllerFileCaller, config, container, code);
            });
        } else {
            built = ProjectFile::assembleControllerFile(ProjectFile::ControllerFileCaller, config, panelId,
                                                        formatVersion, false, container, code);
        }
    }
    const bool saved = built ? writeContainer(path, container, ControllerSaveNotOpened, ControllerSaveNotWritten, code)
                             : false;
    setFileOperationInProgress(false);
    if (saved)
        m_modified = false;
    else
        notifyFileError(writerCode(code, ControllerSaveNotWritten));
    return saved;
}

bool QZCController::saveProjectAs(const std::string& path, int formatVersion)
{
    const int mode = getMode();
    if (mode == ControllerMode::Initial || mode == ControllerMode::NoFile) {
        notifyFileError(ProjectSaveRefused);
        return false;
    }
    // The kiosk never writes project files: refused before anything pauses.
    if (!m_designDeviceManager) {
        notifyFileError(ProjectSaveNotEditor);
        return false;
    }
    const CommunicationPause pause(*this, countAllWidgets());
    m_fileObservers.forEach([](IFileObserver& observer) { observer.documentWillChange(); });
    setFileOperationInProgress(true);
    Bytes container;
    int code = -1;
    bool built = false;
    bool haveProject = false;
    {
        Guard lock(m_projectLock);
        if (ProjectConfig* config = getProjectConfig()) {
            haveProject = true;
            config->FileFormatVersion = formatVersion;
            config->Application = kEditorApplication;
            built = ProjectFile::assembleProjectFile(ProjectFile::ProjectFileCaller, *config, container, code);
        }
    }
    bool saved = false;
    if (!haveProject)
        code = ProjectSaveWithoutProject;
    else if (built)
        saved = writeContainer(path, container, ProjectSaveNotOpened, ProjectSaveNotWritten, code);
    setFileOperationInProgress(false);
    if (saved)
        m_modified = false;
    else
        notifyFileError(writerCode(code, ProjectSaveNotWritten));
    return saved;
}

// ---- Export and transfer (editor role) ----------------------------------------------

bool QZCController::exportPanel(int panelId, const std::string& path, int formatVersion)
{
    if (getMode() != ControllerMode::Edit) {
        notifyFileError(ControllerSaveRefused);
        return false;
    }
    if (!hasProject()) {
        notifyFileError(ControllerSaveWithoutProject);
        return false;
    }
    const CommunicationPause pause(*this, countWidgets(panelId));
    m_fileObservers.forEach([](IFileObserver& observer) { observer.documentWillChange(); });
    bool written = false;
    if (getControllerType(panelId) == 2) {
        Guard lock(m_projectLock);
        ProjectConfig* config = prepareTouchPanelExport(panelId);
        written = config && m_touchPanelExport && m_touchPanelExport(panelId, *config, formatVersion, &path, nullptr);
        if (!written)
            notifyFileError(TouchPanelExportFailed);
    } else {
        Bytes container;
        int code = -1;
        {
            Guard lock(m_projectLock);
            // An exported file goes to another computer: without this one's
            // network settings.
            written = ProjectFile::assembleControllerFile(ProjectFile::ControllerFileCaller, *getProjectConfig(),
                                                          panelId, formatVersion, true, container, code);
        }
        written = written && writeContainer(path, container, ControllerSaveNotOpened, ControllerSaveNotWritten, code);
        if (!written)
            notifyFileError(writerCode(code, ControllerSaveNotWritten));
    }
    return written;
}

bool QZCController::transferFiles(int panelId, std::vector<unsigned char>& bytes, int formatVersion)
{
    if (getMode() != ControllerMode::Edit || !hasProject())
        return false;
    const CommunicationPause pause(*this, countWidgets(panelId));
    m_fileObservers.forEach([](IFileObserver& observer) { observer.documentWillChange(); });
    Bytes container;
    int code = -1;
    bool built = false;
    {
        Guard lock(m_projectLock);
        built = ProjectFile::assembleControllerFile(ProjectFile::TransferCaller, *getProjectConfig(), panelId,
                                                    formatVersion, false, container, code);
    }
    if (built)
        bytes = std::move(container);
    return built;
}

bool QZCController::transferFile(int panelId, std::vector<unsigned char>& bytes, int formatVersion)
{
    if (getMode() != ControllerMode::Edit || !hasProject())
        return false;
    m_fileObservers.forEach([](IFileObserver& observer) { observer.documentWillChange(); });
    Guard lock(m_projectLock);
    ProjectConfig* config = prepareTouchPanelExport(panelId);
    return config && m_touchPanelExport && m_touchPanelExport(panelId, *config, formatVersion, nullptr, &bytes);
}

void QZCController::setTouchPanelExport(TouchPanelExport exporter)
{
    m_touchPanelExport = std::move(exporter);
}

ProjectConfig* QZCController::prepareTouchPanelExport(int panelId)
{
    // The export reads the project and never changes it: the portrait size of
    // a 3:4 controller is applied to the exported copy only.
    Guard lock(m_projectLock);
    return getPanelGlobal(panelId) ? getProjectConfig() : nullptr;
}

// ---- Style files ------------------------------------------------------------------

void QZCController::setStyleFileHandlers(ControllerHooks::StyleFileExport exporter,
                                        ControllerHooks::StyleFileImport importer)
{
    m_styleFileExport = std::move(exporter);
    m_styleFileImport = std::move(importer);
}

bool QZCController::exportMasterStyle(const std::string& path, std::string& /*message*/, DictionaryTypeList& styles)
{
    return m_styleFileExport && m_styleFileExport(path, styles);
}

bool QZCController::importMasterStyle(const std::string& path, std::string& message, DictionaryTypeList& styles)
{
    return m_styleFileImport && m_styleFileImport(path, message, styles);
}
