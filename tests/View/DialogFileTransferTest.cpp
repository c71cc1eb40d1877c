/*
 * Drives the file-transfer dialog through its widgets, mostly against a simulated tablet on
 * loopback, and checks the rows, messages, button states and uploads that result. TransferRig
 * joins the tablet, the file and the dialog; waitFor runs the event loop until a condition holds,
 * and MessageCatcher closes modal boxes so that the click which opened one can return. Tests that
 * need rows but no tablet call nodeFound directly. The usual order is to find the tablet, choose
 * the file, create the catcher, click transfer, then compare messages and check isIdle.
 */
#include "Controller/ControllerFacade.h"
#include "Controller/QZCController.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Dialogs/DialogFileTransfer.h"
#include "View/Utility/System/ShellHooks.h"
#include "ViewTestSupport.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/ShellHooksKept.h"
#include "tests/Support/TemporaryFolder.h"
#include "tools/devsim/FileSendTablet.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Processes events until `done` holds or thirty seconds passed.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested first, so one that already holds returns without processing any
    // events.
    while (!done() && clock.elapsed() < 30000)
        QTest::qWait(10);
    // Asked once more, so a condition that came true during the last wait still counts when the
    // time is up.
    return done();
}

// The host, address and service of every row of the peer list.
std::vector<QStringList> rows(const DialogFileTransfer& dialog)
{
    std::vector<QStringList> found;
    for (int i = 0; i < dialog.peerList()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = dialog.peerList()->topLevelItem(i);
        // Column 2 is left out, so index 2 of each result is the tree's column 3.
        found.push_back({row->text(0), row->text(1), row->text(3)});
    }
    return found;
}

// The transfer button is not part of this state; tests that care about it check it separately.
bool isIdle(const DialogFileTransfer& dialog)
{
    return dialog.refreshButton()->isEnabled() && dialog.closeButton()->isEnabled()
        && !dialog.abortButton()->isEnabled() && dialog.progressBar()->isHidden()
        && dialog.progressBar()->value() == 0;
}

// While it exists, closes every modal dialog that shows and keeps the title
// and text of each.
class MessageCatcher
{
public:
    MessageCatcher()
    {
        // A modal dialog's own event loop still delivers timeouts, so the box can be closed while
        // the click that opened it has not yet returned.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The cast gives null both when no modal widget is active and when the active one is
            // not a QDialog.
            if (!dialog)
                return;
            auto* box = qobject_cast<CustomMessageBox*>(dialog);
            // A dialog of another type is recorded too, with an empty text, so an unexpected one
            // still shows up in the comparison.
            messages.push_back({dialog->windowTitle(), box ? box->textLabel()->text() : QString()});
            dialog->reject();
        });
        m_timer.start(5);
    }

    // Each entry is the title followed by the text, in the order the dialogs appeared.
    std::vector<QStringList> messages;

private:
    QTimer m_timer;
};

// A facade whose controller has no project: every export of it fails.
ControllerFacade& facadeWithoutProject()
{
    // Built on the first call and then shared by every test in the process. The lambda lets
    // initialize() run before the facade receives the controller.
    static ControllerFacade facade([] {
        auto controller = std::make_unique<QZCController>();
        controller->initialize();
        return controller;
    }());
    return facade;
}

// A mode-2 dialog searching 127.0.0.0/8 from its own loopback address for
// one simulated tablet.
struct TransferRig
{
    explicit TransferRig(devsim::SimulatorOptions tabletOptions = options(), std::size_t fileSize = 200000)
        : tablet(std::move(tabletOptions))
    {
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed start
        // is recorded and construction goes on.
        EXPECT_TRUE(tablet.start()) << tablet.lastError();
        file = folder.writeFile("Stage 1.kqztk", std::string(fileSize, 'k'));
        // Stands in for the file chooser. The path is read when the hook is called, and the
        // captured this means the rig must stay where it was built.
        ShellHooks::instance().selectTouchControllerFile = [this](QWidget*) {
            return QString::fromStdString(file.string());
        };
        dialog = std::make_unique<DialogFileTransfer>(nullptr, 0, 2, &facadeWithoutProject());
        dialog->setNetworkAddresses({QString::fromStdString(randomLoopbackAddress())}, {QStringLiteral("255.0.0.0")});
        // Read after start(), because the options ask for port 0 and only the running tablet can
        // tell which port it got.
        dialog->setDiscoveryPort(tablet.discoveryPort());
        dialog->setResponseTimeout(3s);
        // Comes after the address, port and timeout setters, so the restart happens with those
        // values in place.
        dialog->restartControllers();
        dialog->show();
    }
    // The dialog goes first, while the tablet, the folder and the rig captured by the hook still
    // exist.
    ~TransferRig() { dialog.reset(); }

    // Static, so a test can take these defaults, change a fault or a status, and hand them to the
    // constructor.
    static devsim::SimulatorOptions options()
    {
        devsim::SimulatorOptions options;
        options.protocol = devsim::SimulatorProtocol::FileSend;
        options.address = randomLoopbackAddress();
        options.port = 0;
        options.discoveryPort = 0;
        return options;
    }

    // Refresh, wait for the tablet's row to be selected, choose the file.
    bool findTabletAndChooseFile()
    {
        QTest::mouseClick(dialog->refreshButton(), Qt::LeftButton);
        // Read straight after the click, because the lock is short and could be over once the wait
        // below has run.
        refreshLockedAfterClick = !dialog->refreshButton()->isEnabled();
        // Nothing here selects the row; the dialog has to do it by itself.
        if (!waitFor([this] { return dialog->peerList()->selectedItems().size() == 1; }))
            return false;
        // The button is found by its caption. If the caption changes nothing is clicked, and the
        // check below returns false.
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Select File"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        return dialog->transferButton()->isEnabled()
            && dialog->selectedFileField()->text() == QString::fromStdString(file.string());
    }

    // Declared first, so it is built before the hook is replaced and destroyed after all other
    // members.
    const ShellHooksKept kept;
    TemporaryFolder folder{"dialog_file_transfer"};
    std::filesystem::path file;
    devsim::FileSendTablet tablet;
    std::unique_ptr<DialogFileTransfer> dialog;
    bool refreshLockedAfterClick = false;
};

} // namespace

TEST(DialogFileTransfer, SendsTheChosenFileToTheListedTabletWithProgress)
{
    TransferRig rig;
    EXPECT_EQ(rig.dialog->controllerCount(), 1u);
    EXPECT_FALSE(rig.dialog->transferButton()->isEnabled()); // no file chosen yet
    ASSERT_TRUE(rig.findTabletAndChooseFile());
    const auto& options = rig.tablet.options();
    EXPECT_EQ(rows(*rig.dialog), (std::vector<QStringList>{{QString::fromStdString(options.hostName),
                                                            QString::fromStdString(options.address),
                                                            QString::fromStdString(options.serviceName)}}));
    EXPECT_TRUE(rig.refreshLockedAfterClick); // for a second after Refresh
    // Without this wait, the disabled refresh button checked during the transfer could still be
    // the lock left by Refresh.
    EXPECT_TRUE(waitFor([&] { return rig.dialog->refreshButton()->isEnabled(); }));

    // Must exist before the click: the bar is back at 0 by the time the message is seen, so only
    // the recorded changes can show the 100.
    QSignalSpy progress(rig.dialog->progressBar(), &QProgressBar::valueChanged);
    MessageCatcher catcher;
    QTest::mouseClick(rig.dialog->transferButton(), Qt::LeftButton);
    // These states are checked without waiting, so the click itself has to switch the dialog to
    // its transferring state.
    EXPECT_TRUE(rig.dialog->abortButton()->isEnabled());
    EXPECT_FALSE(rig.dialog->closeButton()->isEnabled());
    EXPECT_FALSE(rig.dialog->refreshButton()->isEnabled());
    EXPECT_FALSE(rig.dialog->progressBar()->isHidden());
    EXPECT_TRUE(rig.dialog->progressPlaceholder()->isHidden());
    ASSERT_TRUE(waitFor([&] { return !catcher.messages.empty(); }));
    EXPECT_EQ(catcher.messages, (std::vector<QStringList>{{"Information", "File transfer completed."}}));
    EXPECT_TRUE(isIdle(*rig.dialog));
    EXPECT_TRUE(rig.dialog->transferButton()->isEnabled());
    // The bar climbed to 100 before the idle state reset it.
    std::vector<int> values;
    for (const QList<QVariant>& call : progress)
        values.push_back(call.at(0).toInt());
    EXPECT_NE(std::find(values.begin(), values.end(), 100), values.end());

    ASSERT_TRUE(rig.tablet.waitForUploads(1, 5s));
    const auto upload = rig.tablet.uploads().front();
    EXPECT_TRUE(upload.complete);
    EXPECT_EQ(upload.fileName, "Stage 1.kqztk");
    EXPECT_EQ(upload.body.size(), 200000u);
}

// Each case makes the tablet cause the failure over the network, then calls the dialog's slot for
// that same outcome directly and expects no second message.
TEST(DialogFileTransfer, EachFailureShowsItsMessageOnceAndReturnsToIdle)
{
    struct Case
    {
        const char* name;
        devsim::FaultMode fault;
        int status;
        std::size_t fileSize;
        void (DialogFileTransfer::*again)();
        const char* message;
    };
    // The expected texts contain the tablet's default host name. The last case sends 8 * 1024 *
    // 1024 = 8388608 bytes instead of 1000, so there is a long body to cut off.
    const Case cases[] = {
        {"declined", devsim::FaultMode::None, 403, 1000, &DialogFileTransfer::sendForbidden,
         "Failed to transfer file to\nDevSim-iPad\n\nPossible causes:\n- User declined file transfer at iPad\n"
         "- A file with the same name already exists in Halcyra Touch Kiosk"},
        {"busy", devsim::FaultMode::None, 404, 1000, &DialogFileTransfer::otherUserAccessing,
         "A connection cannot be established because DevSim-iPad is currently communicating with another "
         "computer.\nPlease try again later."},
        {"closes mid-upload", devsim::FaultMode::CloseMidBody, 200, 8 * 1024 * 1024,
         &DialogFileTransfer::httpClientSocketError,
         "Lost connection to DevSim-iPad \ndue to a communication error. \nThere may be network problems."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devsim::SimulatorOptions options = TransferRig::options();
        options.fault = c.fault;
        options.uploadStatus = c.status;
        TransferRig rig(options, c.fileSize);
        ASSERT_TRUE(rig.findTabletAndChooseFile());
        MessageCatcher catcher;
        QTest::mouseClick(rig.dialog->transferButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !catcher.messages.empty(); }));
        EXPECT_EQ(catcher.messages, (std::vector<QStringList>{{"Error", c.message}}));
        EXPECT_TRUE(isIdle(*rig.dialog));
        // The same outcome reported again (another controller, a late
        // report) is not shown a second time.
        (rig.dialog.get()->*c.again)();
        // Leaves the catcher's 5 ms timer about twenty ticks in which to notice a second box.
        QTest::qWait(100);
        EXPECT_EQ(catcher.messages.size(), 1u);
        // Holds only if an upload was recorded and the first one is incomplete; on an empty list
        // the || stops before front() is called.
        EXPECT_FALSE(rig.tablet.uploads().empty() || rig.tablet.uploads().front().complete);
    }
}

TEST(DialogFileTransfer, AnEmptyChosenFileIsRefusedWithAMessageBeforeSending)
{
    TransferRig rig(TransferRig::options(), 0);
    ASSERT_TRUE(rig.findTabletAndChooseFile());
    MessageCatcher catcher;
    QTest::mouseClick(rig.dialog->transferButton(), Qt::LeftButton);
    // Compared without waitFor, so the message must have opened and closed within the click.
    EXPECT_EQ(catcher.messages, (std::vector<QStringList>{
                                    {"Error", "The file Stage 1.kqztk is empty.\nThere is nothing to transfer."}}));
    EXPECT_TRUE(isIdle(*rig.dialog));
    EXPECT_TRUE(rig.dialog->transferButton()->isEnabled());
    EXPECT_TRUE(rig.tablet.uploads().empty());
}

TEST(DialogFileTransfer, AbortEndsTheUploadAndShowsNothing)
{
    devsim::SimulatorOptions options = TransferRig::options();
    options.fault = devsim::FaultMode::Slow;
    // Far longer than any wait in this test, so the upload cannot finish by itself before the
    // abort.
    options.slowDelay = 120s;
    TransferRig rig(options);
    ASSERT_TRUE(rig.findTabletAndChooseFile());
    MessageCatcher catcher;
    QTest::mouseClick(rig.dialog->transferButton(), Qt::LeftButton);
    ASSERT_TRUE(rig.dialog->abortButton()->isEnabled());
    // The upload is under way: the tablet has the request's head and holds
    // its "100 Continue".
    ASSERT_TRUE(rig.tablet.waitForRequestHeads(1, 10s));
    QTest::mouseClick(rig.dialog->abortButton(), Qt::LeftButton);
    // The dialog must be idle at once, while the tablet is still holding its answer.
    EXPECT_TRUE(isIdle(*rig.dialog));
    rig.tablet.stop();
    ASSERT_TRUE(rig.tablet.waitForUploads(1, 10s));
    EXPECT_FALSE(rig.tablet.uploads().front().complete);
    // Gives a late error report time to open a box, which the catcher would record.
    QTest::qWait(300);
    EXPECT_TRUE(catcher.messages.empty());
}

TEST(DialogFileTransfer, OfferedTabletsBecomeRows)
{
    using Offer = std::array<const char*, 3>; // service, host, address
    struct Case
    {
        const char* name;
        int mode;
        std::vector<Offer> offers;
        // Offers are written as service, host, address, but rows as host, address, service.
        std::vector<QStringList> rows;
        bool selected;
    };
    const char* const touch = "Halcyra Touch Kiosk/X";
    const char* const kiosk = "Halcyra Control KIOSK/X";
    const Case cases[] = {
        {"one tablet is selected", 2, {{touch, "pad", "127.0.0.5"}}, {{"pad", "127.0.0.5", touch}}, true},
        {"the same tablet twice", 2, {{touch, "pad", "127.0.0.5"}, {touch, "pad", "127.0.0.5"}},
         {{"pad", "127.0.0.5", touch}}, true},
        {"another name on the same address", 2, {{touch, "pad", "127.0.0.5"}, {touch, "pad2", "127.0.0.5"}},
         {{"pad", "127.0.0.5", touch}, {"pad2", "127.0.0.5", touch}}, false},
        {"another mode's app", 2, {{kiosk, "pad", "127.0.0.5"}}, {}, false},
        {"its own app in the kiosk-file modes", 5, {{kiosk, "pad", "127.0.0.5"}, {touch, "pad", "127.0.0.6"}},
         {{"pad", "127.0.0.5", kiosk}}, true},
        {"a text missing", 2, {{touch, "", "127.0.0.5"}, {touch, "pad", ""}, {"", "pad", "127.0.0.5"}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogFileTransfer dialog(nullptr, 0, c.mode, &facadeWithoutProject());
        // No controller runs yet, so only the offers below can add rows.
        EXPECT_EQ(dialog.controllerCount(), 0u);
        for (const Offer& offer : c.offers)
            dialog.nodeFound(offer[0], offer[1], offer[2]);
        const int selected = c.selected ? 1 : 0;
        // Where no rows are expected, the condition below holds at once; this pause lets a wrongly
        // added row appear first.
        QTest::qWait(20);
        // The result is ignored because the expectations that follow print the actual rows on
        // failure.
        waitFor([&] { return rows(dialog) == c.rows && dialog.peerList()->selectedItems().size() == selected; });
        EXPECT_EQ(rows(dialog), c.rows);
        EXPECT_EQ(dialog.peerList()->selectedItems().size(), selected);
    }
}

TEST(DialogFileTransfer, OneControllerForEachSubnet)
{
    DialogFileTransfer dialog(nullptr, 0, 2, &facadeWithoutProject());
    dialog.setDiscoveryPort(0);
    dialog.setNetworkAddresses({"127.1.0.1", "127.1.0.2", "127.2.0.1", "bad"},
                               {"255.255.0.0", "255.255.0.0", "255.255.0.0", "255.0.0.0"});
    dialog.restartControllers();
    EXPECT_EQ(dialog.controllerCount(), 2u);
}

TEST(DialogFileTransfer, AFailedExportSendsNothing)
{
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        DialogFileTransfer dialog(nullptr, 0, mode, &facadeWithoutProject());
        dialog.show();
        // Not every mode need have the field. Where it exists it is filled, because an empty name
        // would be refused before the export is reached.
        if (dialog.nameField())
            dialog.nameField()->setText(QStringLiteral("Lobby"));
        dialog.nodeFound("Halcyra Touch Kiosk/X", "pad", "127.0.0.5");
        ASSERT_TRUE(waitFor([&] { return dialog.peerList()->selectedItems().size() == 1; }));
        MessageCatcher catcher;
        QTest::mouseClick(dialog.transferButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !catcher.messages.empty(); }));
        EXPECT_EQ(catcher.messages.front().at(1),
                  QStringLiteral("An unexpected error occurred.\nPlease restart Halcyra Control and repeat file "
                                 "transfer steps."));
        EXPECT_TRUE(isIdle(dialog));
    }
}

TEST(DialogFileTransfer, TheNameFieldTakesOnlyAPlainNameOfUpTo32Characters)
{
    DialogFileTransfer dialog(nullptr, 0, 1, &facadeWithoutProject());
    QLineEdit* field = dialog.nameField();
    ASSERT_NE(field, nullptr);
    field->clear();
    // Typed key by key, since setText() bypasses a validator. The seven punctuation characters are
    // dropped and the eight letters stay.
    QTest::keyClicks(field, QStringLiteral("a/b:c?d<e>f|g*h"));
    EXPECT_EQ(field->text(), QStringLiteral("abcdefgh"));
    field->clear();
    // Of 40 typed characters the first 32 are kept.
    QTest::keyClicks(field, QString(40, QLatin1Char('n')));
    EXPECT_EQ(field->text(), QString(32, QLatin1Char('n')));
    // An empty name is refused before anything is exported.
    field->clear();
    // A selected tablet is provided so that the empty name is the only reason left to refuse.
    dialog.nodeFound("Halcyra Touch Kiosk/X", "pad", "127.0.0.5");
    ASSERT_TRUE(waitFor([&] { return dialog.peerList()->selectedItems().size() == 1; }));
    MessageCatcher catcher;
    dialog.clickedTransfer();
    EXPECT_EQ(catcher.messages, (std::vector<QStringList>{{"Error", "Please specify File Name."}}));
    EXPECT_TRUE(isIdle(dialog));
}
