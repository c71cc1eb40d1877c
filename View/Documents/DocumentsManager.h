#pragma once

#include "View/Documents/WorkingFolders.h"

#include <QString>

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
    // Asks for a folder (touch-panel controllers) or a file name and exports
    // the controller there; an empty name stands for the controller's own.
    bool exportControllerFile(QWidget* parent, int controllerId, const QString& name);

    // Open dialogs for a touch-panel controller file to send to a tablet and
    // for an image to import; each remembers the folder of its last choice.
    // Empty on cancel.
    QString selectTouchControllerFile(QWidget* parent);
    QString selectImageFile(QWidget* parent);

    QString currentFilePath() const { return m_currentFilePath; }
    void setCurrentFilePath(const QString& path) { m_currentFilePath = path; }
    const WorkingFolders& workingFolders() const { return *m_folders; }

    // Tests and benchmarks give the manager a root of their own.
    void setWorkingFoldersRoot(const QString& root);

private:
    DocumentsManager();

    static QString chooseOpenFile(QWidget* parent, const char* titleId, const char* filterId, QString& folder);
    QString chooseExportTarget(QWidget* parent, const QString& name, const QString& suffix, bool touchPanel);

    QString m_currentFilePath;
    QString m_openFolder;
    QString m_exportFolder;
    QString m_imageFolder;
    QString m_transferFolder;
    std::unique_ptr<WorkingFolders> m_folders;
};
