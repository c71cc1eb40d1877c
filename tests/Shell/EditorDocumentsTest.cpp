// The documents manager's editing roads against temporary folders: a project
// file opens by path and takes a working folder, save as names and writes a
// project file that reads back, and an emergency save writes a new readable
// file beside the current one without ever replacing an existing file.
#include "ShellTestSupport.h"

#include "Controller/ControllerMode.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/Container/SectionErrorCode.h"
#include "View/Utility/Text/TextBuilders.h"
#include "tests/Support/NextModalDialog.h"
#include "tests/Support/ProjectFixture.h"
#include "tests/Support/TemporaryFolder.h"

#include <QFileDialog>

#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

// Builds a project file in memory from the fixture's controllers. The check is an EXPECT because
// an ASSERT cannot be used in a function that returns a value; after a failure the bytes are still
// returned, and the error code is printed.
std::string projectFileBytes()
{
    auto root = ProjectFixture::threeControllers();
    // The same application that EditorRig passes to its base, so that file and editor agree.
    root->Config->Application = QZCController::kEditorApplication;
    ProjectFile::Bytes bytes;
    int code = -1;
    EXPECT_TRUE(ProjectFile::assembleProjectFile(ProjectFile::ProjectFileCaller, *root->Config, bytes, code)) << code;
    return std::string(bytes.begin(), bytes.end());
}

// An editor with a project file written into a temporary folder and opened
// through the documents manager's road.
struct EditorRig : ShellRig
{
    // Only writes the file; open() is a separate step, so a test can first set a clock or prepare
    // a wrong code. The open folder points into the temporary folder because an emergency save
    // without a current file lands there.
    EditorRig() : ShellRig(QZCController::kEditorApplication)
    {
        facade.setMode(ControllerMode::NoFile);
        projectPath = QString::fromStdString(files.writeFile("Plan.qzcpj", projectFileBytes()).string());
        DocumentsManager::instance().setOpenFolder(QString::fromStdString(files.path().string()));
    }
    // The documents manager is a single instance that outlives the rig, so a fixed clock set by
    // one test would otherwise stay in force for the next ones.
    ~EditorRig() { DocumentsManager::instance().setTimestampSource(Common::timestampText); }

    void open()
    {
        // The answer is prepared first, because the open asks for the code before it returns.
        answerAuthentication(1, QStringLiteral("1111"));
        DocumentsManager::instance().openProjectFileAt(nullptr, projectPath);
        // The current path is set here explicitly; emergencySave() derives the name of its file
        // from it.
        DocumentsManager::instance().setCurrentFilePath(projectPath);
    }
    QString inFolder(const char* name) const { return QString::fromStdString((files.path() / name).string()); }

    TemporaryFolder files{"editor_documents"};
    QString projectPath;
};

TEST(EditorDocuments, AProjectFileOpensByPathAndHoldsAWorkingFolderUntilANewProject)
{
    EditorRig editor;
    DocumentsManager& documents = DocumentsManager::instance();
    editor.open();
    EXPECT_EQ(editor.facade.getMode(), ControllerMode::Edit);
    EXPECT_EQ(editor.facade.getProjectPath(), editor.projectPath.toStdString());
    EXPECT_FALSE(documents.workingFolders().ownName().empty());

    // A new project has no file to hold, so the working folder taken by the open is given up.
    documents.newProject();
    EXPECT_TRUE(documents.workingFolders().ownName().empty());
}

TEST(EditorDocuments, AWrongCodeOpensNothingAndTakesNoWorkingFolder)
{
    EditorRig editor;
    answerAuthentication(1, QStringLiteral("4321"));
    DocumentsManager::instance().openProjectFileAt(nullptr, editor.projectPath);
    // NoFile is the mode the rig's constructor set, so the refused open has left it as it was.
    EXPECT_EQ(editor.facade.getMode(), ControllerMode::NoFile);
    EXPECT_TRUE(DocumentsManager::instance().workingFolders().ownName().empty());
}

TEST(EditorDocuments, SaveAsWritesAProjectFileThatReadsBack)
{
    EditorRig editor;
    editor.open();
    const QString typed = editor.inFolder("Copy");
    // Arranged before saveAs(), which does not return until its dialog is closed. The callback
    // runs during that call, so what it captures by reference is still alive.
    onNextDialog<QFileDialog>([&](QFileDialog& dialog) {
        dialog.selectFile(typed);
        // QFileDialog makes accept() protected, while it is public in QDialog. The call through
        // the base is allowed and, being virtual, still runs the file dialog's own version.
        static_cast<QDialog&>(dialog).accept();
    });
    const QString saved = DocumentsManager::instance().saveAs(nullptr);
    EXPECT_EQ(saved, typed + QStringLiteral(".qzcpj"));
    // The check answers the format version it finds, so equality shows that the written file can
    // be read.
    EXPECT_EQ(editor.facade.checkProjectFileBasic(saved.toStdString()), DocumentsManager::kFileFormatVersion);
}

TEST(EditorDocuments, ACancelledSaveAsWritesNothing)
{
    EditorRig editor;
    editor.open();
    onNextDialog<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(DocumentsManager::instance().saveAs(nullptr).isEmpty());
}

TEST(EditorDocuments, SaveAsNamesGainTheProjectSuffixUnlessTheyEndInIt)
{
    const struct
    {
        const char* typed;
        // The suffix is compared with case: "plan.QZCPJ" does not count as ending in it and gains
        // a second one, while "plan.qzcpj" stays as typed.
        const char* saved;
    } cases[] = {{"plan", "plan.qzcpj"}, {"plan.QZCPJ", "plan.QZCPJ.qzcpj"}, {"plan.qzcpj", "plan.qzcpj"}};
    for (const auto& row : cases)
        EXPECT_EQ(DocumentsManager::projectFileName(QString::fromLatin1(row.typed)), QString::fromLatin1(row.saved))
            << row.typed;
}

TEST(EditorDocuments, AnEmergencySaveWritesANewReadableFileAndNeverReplacesOne)
{
    EditorRig editor;
    DocumentsManager& documents = DocumentsManager::instance();
    // A fixed time makes the rescue file's name predictable, and makes two saves collide as they
    // would within one second.
    documents.setTimestampSource([] { return std::string("20261214210000"); });
    editor.open();
    // Read before the save, to show afterwards that the project file kept its bytes.
    const std::string lastGood = TemporaryFolder::readFile(editor.projectPath.toStdString());

    ASSERT_TRUE(documents.emergencySave());
    const QString rescued = editor.inFolder("Plan_20261214210000.qzcpj");
    EXPECT_EQ(editor.facade.checkProjectFileBasic(rescued.toStdString()), DocumentsManager::kFileFormatVersion);
    EXPECT_EQ(TemporaryFolder::readFile(editor.projectPath.toStdString()), lastGood) << "the current file stays";

    const std::string firstRescue = TemporaryFolder::readFile(rescued.toStdString());
    EXPECT_FALSE(documents.emergencySave()) << "a second save in the same second finds its name taken";
    // The refused save must also leave the first rescue file's content alone, not merely answer
    // false.
    EXPECT_EQ(TemporaryFolder::readFile(rescued.toStdString()), firstRescue);

    // Without a current path the name starts with "Untitled". That name is still free, so the save
    // succeeds although the time is unchanged.
    documents.setCurrentFilePath(QString());
    ASSERT_TRUE(documents.emergencySave());
    EXPECT_TRUE(QFileInfo::exists(editor.inFolder("Untitled_20261214210000.qzcpj")));
}

TEST(EditorDocuments, AnEmergencySaveOutsideTheEditingModeDoesNothing)
{
    EditorRig editor;
    DocumentsManager& documents = DocumentsManager::instance();
    documents.setTimestampSource([] { return std::string("20261214210000"); });
    // The clock already gives a valid time here, so only the missing project can cause the
    // refusal. Below it is the reverse: a project is open and only the time is empty.
    EXPECT_FALSE(documents.emergencySave()) << "no project open";
    editor.open();
    documents.setTimestampSource([] { return std::string(); });
    EXPECT_FALSE(documents.emergencySave()) << "no time to name the file by";
}

TEST(EditorDocuments, TheStyleExportDialogProposesStyleInTheStyleFolder)
{
    EditorRig editor;
    QString proposed;
    QStringList filters;
    // The proposal and the filters are read inside the callback, while the dialog exists.
    // Rejecting it then makes the call under test return an empty path.
    onNextDialog<QFileDialog>([&](QFileDialog& dialog) {
        proposed = QFileInfo(dialog.selectedFiles().value(0)).fileName();
        filters = dialog.nameFilters();
        dialog.reject();
    });
    EXPECT_TRUE(DocumentsManager::instance().selectMasterStyleExportFile(nullptr).isEmpty());
    EXPECT_EQ(proposed, QStringLiteral("Style"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Style File (*.kqzcs)")});
}

} // namespace
