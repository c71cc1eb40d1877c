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

    QString currentFilePath() const { return m_currentFilePath; }
    void setCurrentFilePath(const QString& path) { m_currentFilePath = path; }
    const WorkingFolders& workingFolders() const { return *m_folders; }

    // Tests and benchmarks give the manager a root of their own.
    void setWorkingFoldersRoot(const QString& root);

private:
    DocumentsManager();

    QString m_currentFilePath;
    QString m_openFolder;
    std::unique_ptr<WorkingFolders> m_folders;
};
