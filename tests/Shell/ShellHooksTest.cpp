// What the program's hooks connect: the start page's transfer action runs
// the network-only setup dialog and then the transfer dialog on the chosen
// cards; the setup, about and legal hooks show their dialogs; the
// page-control button asks through the access-code dialog; the documents
// manager's file choosers and the export answer a cancelled dialog.
#include "ShellTestSupport.h"

#include "View/Actions.h"
#include "View/Dialogs/CSetup.h"
#include "View/Dialogs/DialogAbout.h"
#include "View/Dialogs/DialogFileTransfer.h"
#include "View/Dialogs/DialogLegal.h"
#include "View/Shell/CentralWidget.h"
#include "View/Shell/MainWindow.h"
#include "tests/Support/NextModalDialog.h"
#include "tests/Support/RandomLoopback.h"

#include <QAction>
#include <QFileDialog>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

// What the start page's transfer action showed after the setup dialog.
struct TransferOutcome
{
    int transferMode = -1;
    std::size_t transferControllers = 0;
    QString message;
};

struct TransferCase
{
    const char* name;
    bool selectCard;
    bool pressOk;
    bool transferShown;
};

class StartPageTransfer : public ::testing::TestWithParam<TransferCase>
{
protected:
    StartPageTransfer()
    {
        rig.rig.network->setAdapters({{address, "255.0.0.0", "02:00:00:00:00:01", "test card", true}});
        window = std::make_unique<MainWindow>(QStringList{QStringLiteral("kiosk")});
    }

    // Answers the setup dialog as the case says, then the transfer dialog or
    // the error box that follows it.
    TransferOutcome trigger(const TransferCase& row)
    {
        TransferOutcome outcome;
        onNextDialog<CSetup>([&](CSetup& setup) {
            onNextModalDialog([&](QDialog* shown) {
                if (auto* transfer = qobject_cast<DialogFileTransfer*>(shown)) {
                    outcome.transferMode = transfer->mode();
                    outcome.transferControllers = transfer->controllerCount();
                }
                if (auto* box = qobject_cast<CustomMessageBox*>(shown))
                    outcome.message = box->textLabel()->text();
                shown->reject();
            });
            if (row.selectCard)
                setup.cardItem(QString::fromStdString(address))->setSelected(true);
            if (row.pressOk)
                setup.clickedOk();
            else
                setup.reject();
        });
        window->centralArea()->actions().action(8)->trigger();
        return outcome;
    }

    ShellRig rig;
    const std::string address = randomLoopbackAddress();
    std::unique_ptr<MainWindow> window;
};

TEST_P(StartPageTransfer, SendsOnTheChosenCardsOrSaysThatNoneWasChosen)
{
    const TransferCase& row = GetParam();
    const TransferOutcome outcome = trigger(row);
    if (row.transferShown) {
        EXPECT_EQ(outcome.transferMode, 2) << "the transfer of a file chosen on disk";
        EXPECT_EQ(outcome.transferControllers, 1u) << "one search on the chosen card's subnet";
        EXPECT_TRUE(outcome.message.isEmpty());
    } else {
        EXPECT_EQ(outcome.transferMode, -1) << "no transfer dialog";
        EXPECT_EQ(outcome.message, QStringLiteral("A network interface must be selected in order to transfer files"));
    }
    EXPECT_EQ(rig.facade.getNetworkAddressCount(), 0) << "the start page's setup changes no project";
}

INSTANTIATE_TEST_SUITE_P(Table, StartPageTransfer,
                         ::testing::Values(TransferCase{"CardChosen", true, true, true},
                                           TransferCase{"Cancelled", true, false, false},
                                           TransferCase{"NoCard", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The class of the dialog a hook showed, and its tab count when it has tabs.
struct Shown
{
    QString className;
    int tabs = 0;
};

// The shown dialog is found among the visible top-level windows.
Shown showByHook(const std::function<void()>& run)
{
    Shown shown;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            shown.className = QString::fromLatin1(dialog->metaObject()->className());
            if (auto* setup = qobject_cast<CSetup*>(dialog))
                shown.tabs = setup->tabs()->count();
            dialog->reject();
        }
    });
    timer.start(5);
    run();
    return shown;
}

TEST(ShellHooks, ShowTheSetupAndLegalDialogs)
{
    ShellRig rig;
    const ShellHooks& hooks = ShellHooks::instance();
    ASSERT_TRUE(hooks.runSetupDialog && hooks.runAboutDialog && hooks.runLegalDialog);
    // The about box is a splash-screen window that a click closes; it is not
    // driven here.
    const struct
    {
        std::function<void()> run;
        const char* className;
        int tabs;
    } rows[] = {
        {[&] { hooks.runSetupDialog(nullptr, false); }, "CSetup", 3},
        {[&] { hooks.runSetupDialog(nullptr, true); }, "CSetup", 1},
        {[&] { hooks.runLegalDialog(nullptr); }, "DialogLegal", 0},
    };
    for (const auto& row : rows) {
        const Shown shown = showByHook(row.run);
        EXPECT_EQ(shown.className, QString::fromLatin1(row.className));
        EXPECT_EQ(shown.tabs, row.tabs) << row.className;
    }
}

TEST(ShellHooks, ThePageControlButtonAsksThroughTheAccessCodeDialog)
{
    ShellRig rig;
    answerAuthentication(1, QStringLiteral("4711"));
    const auto& prompt = ShellHooks::instance().promptForAccessCode;
    ASSERT_TRUE(prompt);
    const std::optional<AccessRequest> answer = prompt(nullptr);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->level, 1);
    EXPECT_EQ(answer->code, "4711");

    onNextModalDialog([](QDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(prompt(nullptr)) << "a cancelled dialog gives no answer";
}

// The title and filters of the next file dialog; it is cancelled, or
// answered with the file when one is given.
struct FileDialogSeen
{
    QString title;
    QStringList filters;
    QString folder;
};

void answerNextFileDialog(FileDialogSeen& seen, const QString& file = QString())
{
    onNextDialog<QFileDialog>([&seen, file](QFileDialog& dialog) {
        seen = {dialog.windowTitle(), dialog.nameFilters(), dialog.directory().absolutePath()};
        if (file.isEmpty()) {
            dialog.reject();
            return;
        }
        dialog.selectFile(file);
        static_cast<QDialog&>(dialog).accept();
    });
}

TEST(ShellHooks, TheTouchControllerFileChooserRemembersItsFolderAndAnswersCancel)
{
    ShellRig rig;
    const QString file = rig.folder.path() + QStringLiteral("/Stage.kqztk");
    QFile(file).open(QIODevice::WriteOnly);
    const auto& select = ShellHooks::instance().selectTouchControllerFile;
    ASSERT_TRUE(select);

    FileDialogSeen seen;
    answerNextFileDialog(seen, file);
    EXPECT_EQ(select(nullptr), file);
    EXPECT_EQ(seen.title, QStringLiteral("Transfer Controller File"));
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("Controller File (*.kqztk)")});

    answerNextFileDialog(seen);
    EXPECT_TRUE(select(nullptr).isEmpty()) << "cancelled";
    EXPECT_EQ(seen.folder, QFileInfo(rig.folder.path()).absoluteFilePath()) << "starts where the last file was";
}

TEST(ShellHooks, TheImageChooserShowsTheImageFilter)
{
    ShellRig rig;
    FileDialogSeen seen;
    answerNextFileDialog(seen);
    EXPECT_TRUE(ShellHooks::instance().selectImageFile(nullptr).isEmpty());
    EXPECT_EQ(seen.title, QStringLiteral("Select Image"));
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("Images (*.png *.bmp *.jpg *.jpeg)")});
}

TEST(ShellHooks, ACancelledExportWritesNothing)
{
    ShellRig rig;
    FileDialogSeen seen;
    answerNextFileDialog(seen);
    EXPECT_FALSE(ShellHooks::instance().exportControllerFile(nullptr, 0, QStringLiteral("Lobby")));
    EXPECT_EQ(seen.title, QStringLiteral("Export Controller File"));
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("Controller File (*.kqzc)")});
    EXPECT_FALSE(QGuiApplication::overrideCursor()) << "no wait cursor is left behind";
}

} // namespace
