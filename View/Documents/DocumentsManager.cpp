/*
 * Runs the user's open, save and export requests from the file dialog to the controller facade. An
 * open passes through path choice, checks and the access dialog before the facade loads anything,
 * and each step can end the request. Saves pick the project or the controller route by the file
 * suffix. The manager keeps one remembered folder per kind of dialog, mostly moved along after a
 * choice or a successful write, and a WorkingFolders object that marks the document in use. The
 * current file path is only read here; callers set it through setCurrentFilePath.
 */
#include "View/Documents/DocumentsManager.h"

#include "Controller/ControllerFacade.h"
#include "Controller/ControllerMode.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Dialogs/DialogAuthenticate.h"
#include "View/Dialogs/DialogSelectController.h"
#include "View/Dialogs/AccessCheck.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/TextBuilders.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Compares the text after the last dot, ignoring case: "hall.v2.KQZC" matches "kqzc", while a name
// without a dot has an empty suffix and does not match.
bool hasSuffix(const QString& path, const char* suffix)
{
    return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

void showError(QWidget* parent, const char* textId)
{
    CustomMessageBox::error(parent, Common::tr(QString::fromLatin1(textId)),
                            Common::tr(QStringLiteral("ID_RESSTR_CUSTOMMESSAGEBOX_TITLEERROR")));
}

QString documentsFolder()
{
    // value(0) yields an empty string when the platform reports no documents folder, where
    // indexing an empty list would be invalid.
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}

void wipe(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
}

// The access level and pass code for the document; false on cancel. After
// OK the wait cursor shows at once.
bool askAccess(QWidget* parent, const QString& path, int& level, std::string& code)
{
    // While wrong codes keep attempts refused, nothing is asked.
    if (Common::showAccessWait(parent))
        return false;
    DialogAuthenticate dialog(parent, path);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    level = dialog.authorityLevel();
    code = dialog.takePassCode();
    // Override cursors form a stack, so this one needs a matching restoreOverrideCursor, which the
    // callers issue once loading has succeeded.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The load that follows blocks the event loop, so pending events are handled now to let the
    // dialog vanish and the cursor appear. User input is held back, so no click can start a second
    // action in between.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

// The style files shipped beside the program, else the documents folder.
QString styleFolder(const QString& fallback)
{
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/StyleFile");
    return QFileInfo(shipped).isDir() ? QFileInfo(shipped).absoluteFilePath() : fallback;
}

const char* const kProjectSuffix = "qzcpj";

} // namespace

DocumentsManager& DocumentsManager::instance()
{
    // Built on the first call, so the folder lookups and the WorkingFolders object of the
    // constructor wait until then.
    static DocumentsManager manager;
    return manager;
}

// The other folders copy m_openFolder, which works because it is declared before them; members are
// initialised in declaration order, whatever the order of this list.
DocumentsManager::DocumentsManager()
    : m_openFolder(documentsFolder())
    , m_exportFolder(m_openFolder)
    , m_imageFolder(m_openFolder)
    , m_transferFolder(m_openFolder)
    , m_styleFolder(styleFolder(m_openFolder))
    , m_timestamp(Common::timestampText)
    , m_folders(std::make_unique<WorkingFolders>())
{
}

DocumentsManager::~DocumentsManager() = default;

void DocumentsManager::setWorkingFoldersRoot(const QString& root)
{
    // The previous WorkingFolders object is destroyed here, so a reference obtained earlier from
    // workingFolders() must not be used afterwards.
    m_folders = std::make_unique<WorkingFolders>(root.toStdString());
}

bool DocumentsManager::isControllerFile(const QString& path)
{
    return hasSuffix(path, "kqzc");
}

bool DocumentsManager::isProjectFile(const QString& path)
{
    return hasSuffix(path, "qzcpj");
}

// A given path skips the dialog and is returned as it is. Otherwise the dialog starts in the
// folder of the current file, or in the open folder when there is none, and a cancel returns an
// empty string.
QString DocumentsManager::selectOpenFile(QWidget* parent, const QString& filter, const QString& path)
{
    QString chosen = path;
    if (chosen.isEmpty()) {
        const QString start =
            m_currentFilePath.isEmpty() ? m_openFolder : QFileInfo(m_currentFilePath).absolutePath();
        chosen = QFileDialog::getOpenFileName(parent, Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_TITLEOPENFILE")),
                                              start, filter);
    }
    // The folder follows a given path as well as a chosen one, and does so before the document is
    // checked, so it moves even if the open is refused later.
    if (!chosen.isEmpty())
        m_openFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

// An empty function is accepted; emergencySave then has no time text and declines to save.
void DocumentsManager::setTimestampSource(std::function<std::string()> source)
{
    m_timestamp = std::move(source);
}

// The translated filter text holds a place marker that arg() replaces with the suffix, so the
// suffix is kept in the code and not in the translations.
QString DocumentsManager::documentFilter(const char* filterId, const char* suffix)
{
    return Common::tr(QString::fromLatin1(filterId)).arg(QString::fromLatin1(suffix));
}

// Shares all checks with openProjectFileAt through openDocument; only the suffix, the filter text
// and the facade call in the lambda differ.
void DocumentsManager::openControllerFile(QWidget* parent, const QString& given)
{
    openDocument(parent, given, "kqzc", "ID_RESSTR_DOCUMENTSMANAGER_FILTERCONTROLLERFILE",
                 [](const std::string& code, int level, const std::string& path) {
                     return Shell::facade().openProjectFile(code, level, path);
                 });
}

void DocumentsManager::openProjectFileAt(QWidget* parent, const QString& given)
{
    openDocument(parent, given, kProjectSuffix, "ID_RESSTR_DOCUMENTSMANAGER_FILTERPROJECTFILE",
                 [](const std::string& code, int level, const std::string& path) {
                     return Shell::facade().importProject(0, code, level, path);
                 });
}

// Path, in-use check, version, authentication, then the opener; the working
// folder follows the document only once it has opened.
void DocumentsManager::openDocument(QWidget* parent, const QString& given, const char* suffix, const char* filterId,
                                    const Opener& opener)
{
    const QString path = selectOpenFile(parent, documentFilter(filterId, suffix), given);
    if (path.isEmpty())
        return;
    // Checked before the access dialog, so nobody types a code for a document that another
    // instance holds.
    if (isFileInUse(path)) {
        showError(parent, "ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOOPENFILEINUSE");
        return;
    }
    if (!checkFileVersion(parent, path))
        return;
    int level = 0;
    std::string code;
    if (!askAccess(parent, path, level, code))
        return;
    const bool opened = opener(code, level, Common::toStdString(path));
    // Stands before the result is tested, so the code is overwritten after a failed open as well
    // as after a successful one.
    wipe(code);
    if (!opened)
        return;
    QApplication::restoreOverrideCursor();
    createWorkingFolder(path);
}

void DocumentsManager::openProjectFile(QWidget* parent)
{
    // Starts at the current file and leaves m_openFolder alone, since this path is a source to
    // import from and not the document being worked on.
    const QString path = QFileDialog::getOpenFileName(
        parent, Common::tr(QStringLiteral("ID_RESSTR_DIALOGFILESELECT_TITLEPROJECTFILE")), m_currentFilePath,
        documentFilter("ID_RESSTR_DOCUMENTSMANAGER_FILTERPROJECTFILE", kProjectSuffix));
    if (path.isEmpty() || !checkFileVersion(parent, path))
        return;
    int level = 0;
    std::string code;
    if (!askAccess(parent, path, level, code))
        return;
    DialogSelectController selection(parent, Shell::facade());
    const bool loaded = selection.loadProject(code, level, Common::toStdString(path));
    wipe(code);
    if (!loaded)
        return;
    // The wait cursor goes before the selection dialog appears, so the user picks controllers with
    // the normal pointer.
    QApplication::restoreOverrideCursor();
    // The dialog is run only when setUp returns 0; with any other result the method ends here.
    if (selection.setUp(parent) == 0)
        selection.exec();
}

void DocumentsManager::newProject()
{
    removeWorkingFolders();
    Shell::facade().importProject(1, std::string(), 1, std::string());
    QApplication::restoreOverrideCursor();
}

bool DocumentsManager::isFileInUse(const QString& path)
{
    return m_folders->isInUse(path.toStdString());
}

// Returns true when the file may be opened. Controller files are examined by checkProjectFile and
// all others by checkProjectFileBasic; both answer with a version number, where 0 ends the open
// without a message from this method.
bool DocumentsManager::checkFileVersion(QWidget* parent, const QString& path)
{
    ControllerFacade& facade = Shell::facade();
    const std::string file = Common::toStdString(path);
    const int version = isControllerFile(path) ? facade.checkProjectFile(file) : facade.checkProjectFileBasic(file);
    if (version == 0)
        return false;
    // Only newer formats are refused: with kFileFormatVersion at 10, a file of version 10 or 9
    // passes and one of version 11 brings up the message.
    if (version > kFileFormatVersion) {
        // Passing both texts to one arg() call fills the markers in a single pass, so a file name
        // that itself contains "%2" is not altered by the second text.
        CustomMessageBox::error(parent,
                                Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_MESSAGEUNSUPPORTEDVERSION"))
                                    .arg(QFileInfo(path).fileName(),
                                         Common::tr(QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUV"))),
                                Common::tr(QStringLiteral("ID_RESSTR_CUSTOMMESSAGEBOX_TITLEERROR")));
        return false;
    }
    return true;
}

bool DocumentsManager::createWorkingFolder(const QString& path)
{
    // A new locked folder is made before the previous one goes, so the
    // document is never unmarked in between.
    return m_folders->replaceOwn(path.toStdString());
}

void DocumentsManager::removeWorkingFolders()
{
    m_folders->removeOwn();
}

void DocumentsManager::deleteDocumentFiles(const QString& folder)
{
    WorkingFolders::deleteDocumentFiles(folder.toStdString());
}

QString DocumentsManager::workingFoldersRoot() const
{
    return QString::fromStdString(m_folders->root().string());
}

// An empty path returns false without a message, which is also what saveCurrentFile gives while no
// current file is set.
bool DocumentsManager::saveFile(QWidget* parent, const QString& path)
{
    if (path.isEmpty())
        return false;
    if (isFileInUse(path)) {
        showError(parent, "ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOOPENFILEINUSE");
        return false;
    }
    // The path is marked before writing begins, so other instances can see it as taken while the
    // save is still running.
    createWorkingFolder(path);
    ControllerFacade& facade = Shell::facade();
    bool saved;
    if (isProjectFile(path)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        saved = facade.saveProjectAs(Common::toStdString(path));
    } else {
        // A path without the project suffix stores a single controller, the one whose panel is
        // current; the page half of the pair is not needed.
        saved = facade.saveControllerFile(facade.getCurrentPanelAndPage().first, Common::toStdString(path));
    }
    if (saved && isProjectFile(path))
        QApplication::restoreOverrideCursor();
    return saved;
}

bool DocumentsManager::saveCurrentFile(QWidget* parent)
{
    return saveFile(parent, m_currentFilePath);
}

// For example, "plan" becomes "plan.qzcpj", "plan.qzcpj" stays as it is, and "plan.QZCPJ" becomes
// "plan.QZCPJ.qzcpj" because case counts.
QString DocumentsManager::projectFileName(const QString& typed)
{
    if (typed.endsWith(QLatin1String(kProjectSuffix), Qt::CaseSensitive))
        return typed;
    return typed + QLatin1Char('.') + QLatin1String(kProjectSuffix);
}

QString DocumentsManager::saveAs(QWidget* parent)
{
    // With a current file the dialog proposes that file's full path; otherwise it proposes the
    // translated default name in the open folder.
    const QString proposed = m_currentFilePath.isEmpty()
        ? m_openFolder + QDir::separator() + Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_DEFAULTPROJECTFILENAME"))
        : m_currentFilePath;
    const QString chosen = QFileDialog::getSaveFileName(
        parent, Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_TITLESAVEFILE")), proposed,
        documentFilter("ID_RESSTR_DOCUMENTSMANAGER_FILTERPROJECTFILE", kProjectSuffix));
    if (chosen.isEmpty())
        return QString();
    // The suffix is completed before saveFile runs, because saveFile chooses between project and
    // controller by it.
    const QString path = projectFileName(chosen);
    if (!saveFile(parent, path))
        return QString();
    // Reached only after a successful save, so a failed one neither moves the open folder nor
    // notifies the facade. m_currentFilePath is not changed here.
    m_openFolder = QFileInfo(path).absolutePath();
    Shell::facade().notifyProjectSavedAs(Common::toStdString(path));
    return path;
}

// Works without any dialog and calls the facade directly, so neither the in-use check nor the
// working folder takes part. False means that nothing was saved, either because a condition failed
// or because the facade reported failure.
bool DocumentsManager::emergencySave()
{
    ControllerFacade& facade = Shell::facade();
    // Outside the editing mode there is nothing to rescue, and while an open is in progress the
    // project may not be complete.
    if (facade.getMode() != ControllerMode::Edit || facade.isOpenInProgress())
        return false;
    // The time text is what sets the new name apart from the current file's, so without it the
    // save is given up.
    const std::string time = m_timestamp ? m_timestamp() : std::string();
    if (time.empty())
        return false;
    const QFileInfo current(m_currentFilePath);
    const QString folder = m_currentFilePath.isEmpty() ? m_openFolder : current.absolutePath();
    // completeBaseName drops only the last suffix, so "hall.v2.qzcpj" gives "hall.v2". With a time
    // text of "T" the target is then "hall.v2_T.qzcpj".
    const QString base = m_currentFilePath.isEmpty()
        ? Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_DEFAULTPROJECTFILENAME"))
        : current.completeBaseName();
    const QString target = folder + QDir::separator() + base + QLatin1Char('_') + QString::fromStdString(time)
        + QLatin1Char('.') + QLatin1String(kProjectSuffix);
    // An empty folder would leave the target starting with a separator, that is, at the root of
    // the file system, so it is refused like an existing file.
    if (folder.isEmpty() || QFileInfo::exists(target))
        return false;
    return facade.saveProjectAs(Common::toStdString(target));
}

// The folder parameter is both input and output: callers pass one of the folder members, the
// dialog starts there, and a choice writes its folder back. A cancel leaves the member unchanged
// and returns an empty string.
QString DocumentsManager::chooseOpenFile(QWidget* parent, const char* titleId, const char* filterId, QString& folder)
{
    const QString chosen = QFileDialog::getOpenFileName(parent, Common::tr(QString::fromLatin1(titleId)), folder,
                                                        Common::tr(QString::fromLatin1(filterId)));
    if (!chosen.isEmpty())
        folder = QFileInfo(chosen).absolutePath();
    return chosen;
}

QString DocumentsManager::selectTouchControllerFile(QWidget* parent)
{
    return chooseOpenFile(parent, "ID_RESSTR_FILETRANSFER_TITLE",
                          "ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_FILTERQZTOUCHCONTROLLERFILE", m_transferFolder);
}

QString DocumentsManager::selectImageFile(QWidget* parent)
{
    return chooseOpenFile(parent, "ID_RESSTR_DIALOGSELECTIMAGE_TITLE", "ID_RESSTR_DIALOGSELECTIMAGE_FILTERIMAGES",
                          m_imageFolder);
}

// Uses the same m_styleFolder as the export dialog, so a choice in either one decides where the
// other starts next.
QString DocumentsManager::selectMasterStyleImportFile(QWidget* parent)
{
    return chooseOpenFile(parent, "ID_RESSTR_PROPERTIESEDITOR_DOCUMENTSMANAGER_TITLEIMPORTMASTERSTYLE",
                          "ID_RESSTR_PROPERTIESEDITOR_DOCUMENTSMANAGER_FILTERMASTERSTYLEFILE", m_styleFolder);
}

QString DocumentsManager::selectMasterStyleExportFile(QWidget* parent)
{
    const QString proposed = m_styleFolder + QLatin1Char('/')
        + Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_DOCUMENTSMANAGER_DEFAULTMASTERSTYLEFILENAME"));
    const QString chosen = QFileDialog::getSaveFileName(
        parent, Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_DOCUMENTSMANAGER_TITLEEXPORTMASTERSTYLE")),
        proposed, Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_DOCUMENTSMANAGER_FILTERMASTERSTYLEFILE")));
    // Remembered as soon as a name is chosen, since the writing itself happens outside this class.
    if (!chosen.isEmpty())
        m_styleFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

// A touch-panel controller goes into a chosen folder under its name, after
// the operator agreed to replace a file of that name; any other controller
// gets the save dialog, which asks about replacing itself. Empty on cancel.
QString DocumentsManager::chooseExportTarget(QWidget* parent, const QString& name, const QString& suffix,
                                             bool touchPanel)
{
    const QString proposed = QDir(m_exportFolder).filePath(name);
    if (!touchPanel) {
        const QString filter = Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_FILTERCONTROLLERFILE")).arg(suffix);
        return QFileDialog::getSaveFileName(
            parent, Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_TITLEEXPORTCONTROLLERFILE")), proposed,
            filter);
    }
    const QString folder = QFileDialog::getExistingDirectory(
        parent, Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_TITLESELECTSAVEFOLDER")), proposed,
        QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return QString();
    // Folder "/out", name "Hall" and suffix "kqztk" give "/out/Hall.kqztk". The suffix is already
    // part of the target here, so the existence test below looks at the final name.
    const QString target = folder + QStringLiteral("/%1.").arg(name) + suffix;
    if (QFileInfo::exists(target)
        && CustomMessageBox::confirm(parent, Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_CONFIRMATIONFILEEXIST")))
               != CustomMessageBox::Yes)
        return QString();
    return target;
}

bool DocumentsManager::exportControllerFile(QWidget* parent, int controllerId, const QString& name)
{
    ControllerFacade& facade = Shell::facade();
    const QString fileName = name.isEmpty() ? Common::toQString(facade.getPanelName(controllerId)) : name;
    // Controller type 2 is the touch panel. It decides three things together: the suffix, the
    // format version handed to the facade and the kind of dialog, so a new type has to be
    // considered for each of them.
    const bool touchPanel = facade.getControllerType(controllerId) == 2;
    const QString suffix = touchPanel ? QStringLiteral("kqztk") : QStringLiteral("kqzc");
    const int version = touchPanel ? kTouchPanelFormatVersion : kFileFormatVersion;
    QString target = chooseExportTarget(parent, fileName, suffix, touchPanel);
    if (target.isEmpty())
        return false;
    // The save dialog may return a name without the suffix, so "Hall" becomes "Hall.kqzc"; a
    // touch-panel target already ends in its suffix and passes unchanged.
    if (!target.endsWith(suffix, Qt::CaseSensitive))
        target += QLatin1Char('.') + suffix;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!facade.exportPanel(controllerId, Common::toStdString(target), version))
        return false;
    QApplication::restoreOverrideCursor();
    // The export folder moves only after a successful export, and the next proposal starts from
    // it.
    m_exportFolder = QFileInfo(target).absolutePath();
    return true;
}
