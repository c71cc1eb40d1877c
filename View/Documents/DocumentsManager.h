#pragma once

#include "View/Documents/WorkingFolders.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

// The one door through which the user interface opens and saves documents:
// the file dialog, the in-use check against other running instances, the
// format-version check, the access code, and the working folder that marks
// the open document. One per process. GUI thread.
class DocumentsManager
{
public:
    static constexpr int kFileFormatVersion = 10;
    static constexpr int kTouchPanelFormatVersion = 16;

    static DocumentsManager& instance();
    virtual ~DocumentsManager();

    void openControllerFile(QWidget* parent, const QString& path);
    // The same road for a project file, through the facade's project import;
    // an empty path asks for one.
    void openProjectFileAt(QWidget* parent, const QString& path);
    // Asks for a project file and lets the controller-selection dialog
    // import controllers from it into the open project. Neither the in-use
    // check nor the working folder is involved.
    void openProjectFile(QWidget* parent);
    // Lets go of this instance's working folder and asks the controller for
    // a new, empty project.
    void newProject();
    QString selectOpenFile(QWidget* parent, const QString& filter, const QString& path);
    static bool isControllerFile(const QString& path);
    static bool isProjectFile(const QString& path);
    bool isFileInUse(const QString& path);
    bool checkFileVersion(QWidget* parent, const QString& path);

    bool createWorkingFolder(const QString& path);
    void removeWorkingFolders();
    static void deleteDocumentFiles(const QString& folder);
    QString workingFoldersRoot() const;

    bool saveFile(QWidget* parent, const QString& path);
    bool saveCurrentFile(QWidget* parent);
    // Asks for a project file name and saves the project there; the path of
    // the saved file, or empty.
    QString saveAs(QWidget* parent);
    // The name a typed save-as name is saved under: "qzcpj" is appended
    // unless the name already ends in it (case-sensitive).
    static QString projectFileName(const QString& typed);
    // Called when the program is about to end abnormally in the editing
    // mode: saves the project into a new file beside the current one (or in
    // the open folder when there is none), named after it with "_" and the
    // local time. The current file and any existing file are never written
    // over: the last good copy stays whatever the state of the project.
    bool emergencySave();
    // Asks for a folder (touch-panel controllers) or a file name and exports
    // the controller there; an empty name stands for the controller's own.
    bool exportControllerFile(QWidget* parent, int controllerId, const QString& name);

    // Open dialogs for a touch-panel controller file to send to a tablet and
    // for an image to import; each remembers the folder of its last choice.
    // Empty on cancel.
    QString selectTouchControllerFile(QWidget* parent);
    QString selectImageFile(QWidget* parent);
    // Open and save dialogs for style files, both in the style folder.
    QString selectMasterStyleImportFile(QWidget* parent);
    QString selectMasterStyleExportFile(QWidget* parent);

    QString currentFilePath() const { return m_currentFilePath; }
    void setCurrentFilePath(const QString& path) { m_currentFilePath = path; }
    const WorkingFolders& workingFolders() const { return *m_folders; }

    // Tests and benchmarks give the manager a root of their own.
    void setWorkingFoldersRoot(const QString& root);
    // Tests fix the time text that names emergency saves.
    void setTimestampSource(std::function<std::string()> source);
    void setOpenFolder(const QString& folder) { m_openFolder = folder; }

private:
    DocumentsManager();

    static QString chooseOpenFile(QWidget* parent, const char* titleId, const char* filterId, QString& folder);
    using Opener = std::function<bool(const std::string& code, int level, const std::string& path)>;
    void openDocument(QWidget* parent, const QString& path, const char* suffix, const char* filterId,
                      const Opener& opener);
    static QString documentFilter(const char* filterId, const char* suffix);
    QString chooseExportTarget(QWidget* parent, const QString& name, const QString& suffix, bool touchPanel);

    QString m_currentFilePath;
    QString m_openFolder;
    QString m_exportFolder;
    QString m_imageFolder;
    QString m_transferFolder;
    QString m_styleFolder;
    std::function<std::string()> m_timestamp;
    std::unique_ptr<WorkingFolders> m_folders;
};
