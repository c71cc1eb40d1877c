#include "View/Documents/DocumentsManager.h"

#include "Controller/ControllerFacade.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Dialogs/DialogAuthenticate.h"
#include "View/Utility/Access/AccessCheck.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/Text/StringConversions.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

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
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}

void wipe(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
}

} // namespace

DocumentsManager& DocumentsManager::instance()
{
    static DocumentsManager manager;
    return manager;
}

DocumentsManager::DocumentsManager()
    : m_openFolder(documentsFolder())
    , m_exportFolder(m_openFolder)
    , m_imageFolder(m_openFolder)
    , m_transferFolder(m_openFolder)
    , m_folders(std::make_unique<WorkingFolders>())
{
}

DocumentsManager::~DocumentsManager() = default;

void DocumentsManager::setWorkingFoldersRoot(const QString& root)
{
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

QString DocumentsManager::selectOpenFile(QWidget* parent, const QString& filter, const QString& path)
{
    QString chosen = path;
    if (chosen.isEmpty()) {
        const QString start =
            m_currentFilePath.isEmpty() ? m_openFolder : QFileInfo(m_currentFilePath).absolutePath();
        chosen = QFileDialog::getOpenFileName(parent, Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_TITLEOPENFILE")),
                                              start, filter);
    }
    if (!chosen.isEmpty())
        m_openFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

void DocumentsManager::openControllerFile(QWidget* parent, const QString& given)
{
    const QString filter =
        Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_FILTERCONTROLLERFILE")).arg(QStringLiteral("kqzc"));
    const QString path = selectOpenFile(parent, filter, given);
    if (path.isEmpty())
        return;
    if (isFileInUse(path)) {
        showError(parent, "ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOOPENFILEINUSE");
        return;
    }
    if (!checkFileVersion(parent, path))
        return;
    // While wrong codes keep attempts refused, nothing is asked.
    if (Common::showAccessWait(parent))
        return;
    int level = 0;
    std::string code;
    {
        DialogAuthenticate dialog(parent, path);
        if (dialog.exec() != QDialog::Accepted)
            return;
        level = dialog.authorityLevel();
        code = dialog.takePassCode();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool opened = Shell::facade().openProjectFile(code, level, Common::toStdString(path));
    wipe(code);
    if (!opened)
        return;
    QApplication::restoreOverrideCursor();
    createWorkingFolder(path);
}

bool DocumentsManager::isFileInUse(const QString& path)
{
    return m_folders->isInUse(path.toStdString());
}

bool DocumentsManager::checkFileVersion(QWidget* parent, const QString& path)
{
    ControllerFacade& facade = Shell::facade();
    const std::string file = Common::toStdString(path);
    const int version = isControllerFile(path) ? facade.checkProjectFile(file) : facade.checkProjectFileBasic(file);
    if (version == 0)
        return false;
    if (version > kFileFormatVersion) {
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

bool DocumentsManager::saveFile(QWidget* parent, const QString& path)
{
    if (path.isEmpty())
        return false;
    if (isFileInUse(path)) {
        showError(parent, "ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOOPENFILEINUSE");
        return false;
    }
    createWorkingFolder(path);
    ControllerFacade& facade = Shell::facade();
    bool saved;
    if (isProjectFile(path)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        saved = facade.saveProjectAs(Common::toStdString(path));
    } else {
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
    const bool touchPanel = facade.getControllerType(controllerId) == 2;
    const QString suffix = touchPanel ? QStringLiteral("kqztk") : QStringLiteral("kqzc");
    const int version = touchPanel ? kTouchPanelFormatVersion : kFileFormatVersion;
    QString target = chooseExportTarget(parent, fileName, suffix, touchPanel);
    if (target.isEmpty())
        return false;
    if (!target.endsWith(suffix, Qt::CaseSensitive))
        target += QLatin1Char('.') + suffix;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!facade.exportPanel(controllerId, Common::toStdString(target), version))
        return false;
    QApplication::restoreOverrideCursor();
    m_exportFolder = QFileInfo(target).absolutePath();
    return true;
}
