/*
 * Drives the dialogs, the message boxes and the access and save checks built on them, and looks at
 * what they show, return and report. A modal call blocks, so a test first hands onNextModalDialog
 * the step that inspects and closes the dialog, then makes the call. FakeControllerLink stands in
 * for the controller without being passed to the code under test: its fields set codes and modes,
 * and record the level opened. Tests that replace shell hooks hold a ShellHooksKept, so that
 * lambdas over their local variables do not outlive them.
 */
#include "View/Dialogs/CustomDialog.h"
#include "View/Dialogs/CustomDialogTitleBar.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/QZCApplication.h"
#include "View/Dialogs/AccessCheck.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/System/ShellHooks.h"
#include "View/Utility/Controls/ClickableLabel.h"
#include "View/Utility/Controls/ResizeHandle.h"
#include "ViewTestSupport.h"
#include "tests/Support/ShellHooksKept.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDesktopWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <utility>

namespace {

// A small dialog of the kind every dialog of the shell is.
class SampleDialog : public CustomDialog
{
public:
    // The last two flags only feed the overrides below; resizable goes to the base class.
    explicit SampleDialog(QWidget* parent = nullptr, bool resizable = false, bool back = false, bool ownClose = false)
        : CustomDialog(parent, true, resizable), m_back(back), m_ownClose(ownClose)
    {
        // The text edit comes right after the line edit: the test of the Return key expects Enter
        // in the line to move the focus there.
        auto* layout = new QVBoxLayout;
        checkBox = new QCheckBox(QStringLiteral("Option"));
        line = new QLineEdit;
        text = new QTextEdit;
        layout->addWidget(checkBox);
        layout->addWidget(line);
        layout->addWidget(text);
        setContentLayout(layout);
    }
    double aspectRatio() const override { return ratio; }
    bool hasBackButton() const override { return m_back; }
    bool closeWithTitleBarOnLock() const override { return m_ownClose; }

    QCheckBox* checkBox;
    QLineEdit* line;
    QTextEdit* text;
    // Width divided by height; 0 asks for no ratio and leaves the size alone.
    double ratio = 0;

private:
    bool m_back;
    bool m_ownClose;
};

// While it lives the program's main window counts as shown; then it counts
// as it did before.
class MainWindowShown
{
public:
    MainWindowShown() { QZCApplication::instance()->mainWindowShown = true; }
    ~MainWindowShown() { QZCApplication::instance()->mainWindowShown = m_before; }
    MainWindowShown(const MainWindowShown&) = delete;
    MainWindowShown& operator=(const MainWindowShown&) = delete;

private:
    // Default member initialisers run before the constructor's body, so this holds the flag as it
    // was before it is set to true.
    const bool m_before = QZCApplication::instance()->mainWindowShown;
};

// The first button whose text matches exactly, or null when there is none.
QPushButton* buttonWithText(QDialog* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void clickButton(QDialog* dialog, const QString& text)
{
    // A missing button rejects the dialog instead of leaving it open: a modal call would then not
    // return, and the test would hang where it should fail on the result.
    if (QPushButton* button = buttonWithText(dialog, text))
        button->click();
    else
        dialog->reject();
}

} // namespace

TEST(CustomMessageBox, CodesGiveTheirButtonsAndResults)
{
    // Several codes share a standard button and differ in text only: 1 and 7 are Yes, 2 and 8 are
    // No, 4 and 5 are Discard. The result of exec() must therefore be the code itself, which the
    // standard button alone could not tell.
    struct Case { int code; QDialogButtonBox::StandardButton standard; const char* text; };
    const Case cases[] = {
        {1, QDialogButtonBox::Yes, "Yes"}, {2, QDialogButtonBox::No, "No"},
        {3, QDialogButtonBox::Save, "Save"}, {4, QDialogButtonBox::Discard, "Don't Save"},
        {5, QDialogButtonBox::Discard, "Discard"}, {6, QDialogButtonBox::Cancel, "Cancel"},
        {7, QDialogButtonBox::Yes, "Replace"}, {8, QDialogButtonBox::No, "Add"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // 0 and 9 lie outside the table of codes and must add no button, so one button is left.
        CustomMessageBox box(nullptr, {c.code, 0, 9});
        const QList<QAbstractButton*> buttons = box.buttonBox()->buttons();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(box.buttonBox()->standardButton(buttons.first()), c.standard);
        EXPECT_EQ(buttons.first()->text(), QString::fromUtf8(c.text));
        onNextModalDialog([](QDialog* dialog) {
            static_cast<CustomMessageBox*>(dialog)->buttonBox()->buttons().first()->click();
        });
        EXPECT_EQ(box.exec(), c.code);
    }
    // Without any code the box still gets a button to close it with.
    CustomMessageBox empty(nullptr, {});
    ASSERT_EQ(empty.buttonBox()->buttons().size(), 1);
    EXPECT_EQ(empty.buttonBox()->standardButton(empty.buttonBox()->buttons().first()), QDialogButtonBox::Ok);
    // Codes 4 and 5 share Discard, so three codes give two buttons. Which of the two texts stays
    // is left open here.
    CustomMessageBox twice(nullptr, {4, 5, 1});
    EXPECT_EQ(twice.buttonBox()->buttons().size(), 2);
}

TEST(CustomMessageBox, StaticBoxesAnswerWithTheButtonPressed)
{
    // The message holds markup on purpose: the label must show the tags as typed. The focus starts
    // on No, so that the answer that changes nothing is the one at hand.
    onNextModalDialog([](QDialog* dialog) {
        auto* box = static_cast<CustomMessageBox*>(dialog);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirmation"));
        EXPECT_EQ(box->textLabel()->text(), QStringLiteral("Remove <b>it</b>?"));
        EXPECT_EQ(box->textLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(dialog->focusWidget(), buttonWithText(dialog, QStringLiteral("No")));
        clickButton(dialog, QStringLiteral("Yes"));
    });
    EXPECT_EQ(CustomMessageBox::confirm(nullptr, QStringLiteral("Remove <b>it</b>?")), 1);

    // Escape gives 0 and not No's code 2, so a caller has to compare with 1 to learn of a yes.
    onNextModalDialog([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(CustomMessageBox::confirm(nullptr, QStringLiteral("Sure?"), QStringLiteral("Own title")), 0);

    // Title and question are passed as catalogue ids; the dialog shows the text that belongs to
    // the title's id.
    onNextModalDialog([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Halcyra Control"));
        EXPECT_EQ(dialog->focusWidget(), buttonWithText(dialog, QStringLiteral("Cancel")));
        clickButton(dialog, QStringLiteral("Don't Save"));
    });
    EXPECT_EQ(CustomMessageBox::askSaveChanges(nullptr, QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUV"),
                                               QStringLiteral("ID_RESSTR_RECENTFILESAREA_SAVECHANGES")), 4);
    // Closing this box without a button counts as Cancel and gives its code 6, unlike confirm,
    // which gives 0.
    onNextModalDialog([](QDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(CustomMessageBox::askSaveChanges(nullptr, QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUV"),
                                               QStringLiteral("ID_RESSTR_RECENTFILESAREA_SAVECHANGES")), 6);

    // The three functions have one signature, so a table of pointers runs them alike. No title is
    // passed, and each must then put in its own.
    for (const auto& [show, title] : std::vector<std::pair<void (*)(QWidget*, const QString&, const QString&), QString>> {
             {CustomMessageBox::error, QStringLiteral("Error")},
             {CustomMessageBox::information, QStringLiteral("Information")},
             {CustomMessageBox::warning, QStringLiteral("Warning")}}) {
        // Stays empty when no dialog opens, so the comparison below fails in that case too.
        QString seen;
        onNextModalDialog([&seen](QDialog* dialog) {
            seen = dialog->windowTitle();
            clickButton(dialog, QStringLiteral("OK"));
        });
        show(nullptr, QStringLiteral("Something happened"), QString());
        EXPECT_EQ(seen, title);
    }
}

TEST(CustomDialog, ParentIsTheDesktopUntilTheMainWindowShows)
{
    QWidget window;
    {
        // Built while the main window does not count as shown: the parent asked for is replaced,
        // and the box is still a frameless window of its own.
        CustomMessageBox box(&window, {1});
        EXPECT_NE(box.parentWidget(), &window);
        EXPECT_TRUE(box.isWindow());
        EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    }
    bool seenModal = false;
    // Starts as the parent that must not be seen, so that the check below fails if the step on the
    // dialog did not run.
    QWidget* seenParent = &window;
    onNextModalDialog([&](QDialog* dialog) {
        seenParent = dialog->parentWidget();
        seenModal = dialog->isModal();
        dialog->reject();
    });
    CustomMessageBox::error(&window, QStringLiteral("Failed to load Device Spec"));
    EXPECT_NE(seenParent, &window);
    EXPECT_TRUE(seenModal);
    // From here to the end of the test the same constructor call keeps the parent it is given.
    MainWindowShown shown;
    CustomMessageBox box(&window, {1});
    EXPECT_EQ(box.parentWidget(), &window);
}

TEST(CustomDialog, ScreenLockClosesDialogsOfAnOperatedController)
{
    FakeControllerLink link;
    // The mode is set before a dialog is made, as each of the dialogs here is made under the mode
    // it is tested with. In mode 1 it does not listen for the lock; in modes 3 and 4 it does.
    link.currentMode = 1;
    {
        SampleDialog idle;
        EXPECT_FALSE(idle.isListeningForScreenLock());
    }
    link.currentMode = 4;
    {
        // The lock comes while exec() is running; the box closes without a button, so the result
        // is 0.
        onNextModalDialog([&link](QDialog*) { link.lockScreen(); });
        CustomMessageBox box(nullptr, {1, 2});
        EXPECT_TRUE(box.isListeningForScreenLock());
        EXPECT_EQ(box.exec(), 0);
    }
    // A dialog that has gone must have taken its listener with it, or the next lock would call
    // into a destroyed object.
    EXPECT_TRUE(link.lockListeners.empty());
    link.currentMode = 3;
    // The last argument makes closeWithTitleBarOnLock true. The lock then only raises the title
    // bar's close signal, and the dialog stays open until its owner acts on it.
    SampleDialog ownClose(nullptr, false, false, true);
    QSignalSpy titleBarClose(&ownClose, &CustomDialog::clickedTitleBarClose);
    ownClose.show();
    link.lockScreen();
    EXPECT_EQ(titleBarClose.count(), 1);
    EXPECT_TRUE(ownClose.isVisible());
    // The close button raises the same signal, so the count goes from 1 to 2.
    ownClose.titleBar()->closeAction()->trigger();
    EXPECT_EQ(titleBarClose.count(), 2);
}

TEST(CustomDialog, ReturnTogglesACheckBoxMovesOnAndLeavesTextEditsAlone)
{
    SampleDialog dialog;
    dialog.show();
    // Key focus is given only inside the active window; without this the setFocus calls would not
    // show in QApplication::focusWidget().
    QApplication::setActiveWindow(&dialog);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.checkBox->setFocus();
    QTest::keyClick(dialog.checkBox, Qt::Key_Return);
    EXPECT_TRUE(dialog.checkBox->isChecked());
    dialog.line->setFocus();
    // Qt tells the keypad's Enter from the main Return key, so the test presses both kinds.
    QTest::keyClick(dialog.line, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), dialog.text);
    QTest::keyClicks(dialog.text, QStringLiteral("a"));
    // In a text edit the key must still break the line, so "a", Return and "b" give two lines.
    QTest::keyClick(dialog.text, Qt::Key_Return);
    QTest::keyClicks(dialog.text, QStringLiteral("b"));
    EXPECT_EQ(dialog.text->toPlainText(), QStringLiteral("a\nb"));
    // None of the three presses may have accepted the dialog.
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(CustomDialog, TitleIsElidedBeforeTheCloseButtonAndTheBarDragsTheDialog)
{
    SampleDialog dialog(nullptr, false, true);
    ASSERT_NE(dialog.titleBar()->backLabel(), nullptr);
    EXPECT_EQ(dialog.titleBar()->backLabel()->text(), QStringLiteral("Back"));
    const QString title = QStringLiteral("A very long dialog title that cannot possibly fit into a dialog this narrow");
    dialog.setTitle(title);
    dialog.resize(200, 200);
    dialog.show();
    // Only the label is shortened; the window title and the tool tip keep the whole text.
    EXPECT_EQ(dialog.windowTitle(), title);
    EXPECT_EQ(dialog.titleBar()->titleLabel()->toolTip(), title);
    const QString shown = dialog.titleBar()->titleLabel()->text();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("...")));
    EXPECT_LT(shown.size(), title.size());

    dialog.move(100, 100);
    // A grab point inside the title bar, in screen coordinates. With the dialog at (100, 100) it
    // is (130, 105); dragging to (170, 130) moves the dialog by (40, 25), to (140, 125). The
    // corner must follow the distance dragged and not jump to the pointer.
    const QPoint start = dialog.frameGeometry().topLeft() + QPoint(30, 5);
    dialog.startToMoveDialog(start.x(), start.y());
    dialog.moveDialog(start.x() + 40, start.y() + 25);
    EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(140, 125));
}

TEST(CustomDialog, PaintsADarkTitleBarAndFrame)
{
    SampleDialog dialog;
    dialog.setTitle(QStringLiteral("Setup"));
    dialog.resize(300, 200);
    dialog.show();
    const QImage image = dialog.grab().toImage();
    const QRect bar = dialog.titleBar()->geometry();
    ASSERT_GT(bar.height(), 0);
    // One pixel below the bar's top edge, to stay clear of the title's letters.
    EXPECT_EQ(QColor(image.pixel(bar.center().x(), bar.top() + 1)), QColor(51, 51, 51));
    // The frame's place follows the screen scaling, so the sample points are worked out and not
    // fixed. At a scale of one, the left sample is at x = 1 and the one inside the frame at (6,
    // 194) of 300 by 200.
    const int margin = Common::scaledSize(1);
    const int line = Common::scaledSize(2);
    ASSERT_GT(line, 0);
    EXPECT_EQ(QColor(image.pixel(margin, image.height() / 2)), QColor(51, 51, 51));
    EXPECT_EQ(QColor(image.pixel(image.width() - 1 - margin, image.height() / 2)), QColor(51, 51, 51));
    EXPECT_EQ(QColor(image.pixel(margin + line + 3, image.height() - margin - line - 3)), QColor(180, 180, 180));
}

TEST(CustomDialog, AspectRatioOnlyGrowsTheDialog)
{
    SampleDialog dialog;
    dialog.ratio = 2.0;
    // At ratio 2, a width of 400 needs a height of 200, so the height grows from 100.
    dialog.resize(400, 100);
    dialog.adjustSizeToAspectRatio();
    EXPECT_EQ(dialog.size(), QSize(400, 200));
    // Here 400 wide would need only 200 of the 300 high. The height may not shrink, so the width
    // grows to 300 * 2 = 600.
    dialog.resize(400, 300);
    dialog.adjustSizeToAspectRatio();
    EXPECT_EQ(dialog.size(), QSize(600, 300));
    dialog.ratio = 0;
    dialog.resize(410, 310);
    dialog.adjustSizeToAspectRatio();
    EXPECT_EQ(dialog.size(), QSize(410, 310));
}

// A pop-up opened from a page (its parent: the page's view below the
// window's title bar) stays over that page: a taller one shrinks to it, a
// smaller one keeps its size, and neither covers the title bar.
TEST(CustomDialog, APopUpStaysInsideTheAreaOfItsParent)
{
    // Without this the dialog would not keep the page as its parent, and there would be no area to
    // stay in.
    MainWindowShown shown;
    QWidget window;
    window.setGeometry(100, 80, 800, 500);
    auto* titleBar = new QWidget(&window);
    titleBar->setGeometry(0, 0, 800, 40);
    auto* page = new QWidget(&window);
    page->setGeometry(0, 40, 800, 460);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Taken once the window is exposed, from where it really is. At (100, 80) with a bar of 40,
    // the page covers 800 by 460 from (100, 120).
    const QRect area(page->mapToGlobal(QPoint(0, 0)), page->size());

    const struct
    {
        QSize fixed;
        // Whether the dialog keeps its size: 700 is higher than the page's 460 and 900 wider than
        // its 800, while 300 by 200 fits.
        bool kept;
    } cases[] = {{{300, 700}, false}, {{900, 300}, false}, {{300, 200}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::make_pair(c.fixed.width(), c.fixed.height())));
        SampleDialog dialog(page);
        ASSERT_EQ(dialog.parentWidget(), page);
        // A fixed size is a minimum as well as a maximum, so fitting the dialog to the page has to
        // get past both.
        dialog.setFixedSize(c.fixed);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QRect placed = dialog.frameGeometry();
        EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                           << placed.height() << " outside the page";
        EXPECT_FALSE(placed.intersects(QRect(titleBar->mapToGlobal(QPoint(0, 0)), titleBar->size())));
        EXPECT_EQ(dialog.size() == c.fixed, c.kept);
        dialog.hide();
    }

    // The window's title bar cannot hold a box: it opens over the window,
    // clear of the bar.
    SampleDialog box(titleBar);
    // Five times as high as the bar of 40, so it cannot be placed inside its parent.
    box.setFixedSize(300, 200);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QRect placed = box.frameGeometry();
    EXPECT_TRUE(window.frameGeometry().contains(placed));
    EXPECT_FALSE(placed.intersects(QRect(titleBar->mapToGlobal(QPoint(0, 0)), titleBar->size())))
        << "top at " << placed.y() << ", the bar's bottom at " << titleBar->mapToGlobal(QPoint(0, 40)).y();
}

// Buttons of a dialog's button box are tapped with a finger.
TEST(CustomDialog, ButtonBoxButtonsAreAtLeastFortyPixelsHigh)
{
    MainWindowShown shown;
    CustomMessageBox box(nullptr, {1, 2, 6});
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QList<QAbstractButton*> buttons = box.buttonBox()->buttons();
    ASSERT_EQ(buttons.size(), 3);
    for (const QAbstractButton* button : buttons) {
        EXPECT_GE(button->height(), 40) << button->text().toStdString();
        // A button that is high enough but reaches past the box's edge would be cut off, so its
        // whole rectangle is checked in the box's coordinates.
        EXPECT_TRUE(box.rect().contains(QRect(button->mapTo(&box, QPoint(0, 0)), button->size())))
            << button->text().toStdString();
    }
}

TEST(CustomDialog, ResizableDialogsHaveARingOfHandles)
{
    SampleDialog dialog(nullptr, true);
    const QList<ResizeHandle*> handles = dialog.findChildren<ResizeHandle*>();
    EXPECT_EQ(handles.size(), 8);
}

namespace {

// Installs an access-code prompt that answers with the given request; the
// hooks are as before once it goes.
class PromptAnswers
{
public:
    // No value stands for a prompt that was cancelled.
    explicit PromptAnswers(std::optional<AccessRequest> answer)
    {
        ShellHooks::instance().promptForAccessCode = [answer](QWidget*) { return answer; };
    }

private:
    // As a member it is made before the constructor's body runs, so it keeps the hooks from before
    // the prompt was replaced.
    ShellHooksKept m_kept;
};

} // namespace

TEST(AccessCheck, CodesMustMatchExactlyForTheChosenLevel)
{
    FakeControllerLink link;
    link.adminCode = "1234";
    link.powerUserCode = "";
    struct Case { int level; std::string code; bool passes; };
    // Level 1 is compared with adminCode and level 2 with powerUserCode, so "1234" passes for the
    // one and fails for the other. A trailing space or a missing digit fails, since nothing is
    // trimmed or matched in part. Levels 0 and 3 have no code to match.
    const Case cases[] = {
        {1, "1234", true}, {1, "1234 ", false}, {1, "123", false}, {1, "", false}, {2, "", true},
        {2, "1234", false}, {0, "1234", false}, {3, "1234", false},
    };
    // New cases must not put five failures in a row: the fifth brings the message about waiting,
    // not the text expected here.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " '" << c.code << "'");
        // Reset in every round, so that the level opened by an earlier case is not taken for this
        // one's.
        link.openType = -1;
        PromptAnswers prompt(AccessRequest {c.level, c.code});
        bool errorShown = false;
        // A step is prepared only where a message is due; one left over would run on the next
        // case's dialog.
        if (!c.passes) {
            onNextModalDialog([&errorShown](QDialog* dialog) {
                auto* box = static_cast<CustomMessageBox*>(dialog);
                errorShown = box->textLabel()->text() == QStringLiteral("Failed to authenticate")
                    && box->windowTitle() == QStringLiteral("Error");
                dialog->reject();
            });
        }
        EXPECT_EQ(Common::authenticate(nullptr), c.passes);
        EXPECT_EQ(link.openType, c.passes ? c.level : -1);
        EXPECT_EQ(errorShown, !c.passes);
    }
    // Upper and lower case count as different.
    link.adminCode = "AbC1";
    PromptAnswers caseDiffers(AccessRequest {1, "abc1"});
    onNextModalDialog([](QDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(Common::authenticate(nullptr));
}

TEST(AccessCheck, CancelledPromptFailsQuietly)
{
    FakeControllerLink link;
    // No step for a dialog is prepared in this test, because neither a missing prompt nor a
    // cancelled one may show a message.
    EXPECT_FALSE(Common::authenticate(nullptr)); // no prompt installed
    PromptAnswers cancelled(std::nullopt);
    EXPECT_FALSE(Common::authenticate(nullptr));
    EXPECT_EQ(link.openType, -1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(AccessCheck, WrongCodesOnAnyRoadBackOffAndSayHowLongToWait)
{
    FakeControllerLink link;
    link.adminCode = "1234";
    link.powerUserCode = "5678";
    // The guard reads the time through the lambda, so the test moves its clock by setting now and
    // does not wait. Later times are counted from start.
    const auto start = std::chrono::steady_clock::now();
    auto now = start;
    link.accessGuard().setClock([&now] { return now; });
    int prompts = 0;
    AccessRequest next;
    // Declared after the variables the prompt refers to, so it is destroyed first and the hook is
    // gone before they are.
    const ShellHooksKept kept;
    ShellHooks::instance().promptForAccessCode = [&](QWidget*) {
        ++prompts;
        return std::optional<AccessRequest>(next);
    };
    // Reads the message the check shows and closes it.
    QString shown;
    // Prepares for one dialog only, so it has to be called before each check that shows a message.
    const auto readMessage = [&shown] {
        shown.clear();
        onNextModalDialog([&shown](QDialog* dialog) {
            shown = static_cast<CustomMessageBox*>(dialog)->textLabel()->text();
            dialog->reject();
        });
    };
    // Wrong codes of both levels, through both ways in (the level-setting
    // check and the bare one the page-control close uses), count together.
    const AccessRequest wrong[] = {{1, "0000"}, {2, "0000"}, {1, "5678"}, {2, "1234"}};
    for (const AccessRequest& request : wrong) {
        next = request;
        readMessage();
        EXPECT_FALSE(request.level == 1 ? Common::authenticate(nullptr) : Common::checkAccessCode(nullptr).has_value());
        EXPECT_EQ(shown, QStringLiteral("Failed to authenticate"));
    }
    // The fifth wrong code is still asked for, which makes five prompts, but its own answer
    // already brings the wait of 30 s.
    next = {1, "9999"};
    readMessage();
    EXPECT_FALSE(Common::authenticate(nullptr));
    EXPECT_EQ(shown, QStringLiteral("Too many wrong codes.\nPlease wait 30 s before trying again."));
    EXPECT_EQ(prompts, 5);

    // While refused, the right code is not even asked for.
    now = start + std::chrono::milliseconds(1500);
    // After 1.5 s there are 28.5 s left, which the message rounds up to 29. The count of prompts
    // stays at 5.
    next = {1, "1234"};
    readMessage();
    EXPECT_FALSE(Common::checkAccessCode(nullptr).has_value());
    EXPECT_EQ(shown, QStringLiteral("Too many wrong codes.\nPlease wait 29 s before trying again."));
    EXPECT_EQ(prompts, 5);
    EXPECT_EQ(link.openType, -1);

    // The wait is over at exactly 30 s, and the right code then opens level 1.
    now = start + std::chrono::seconds(30);
    EXPECT_TRUE(Common::authenticate(nullptr));
    EXPECT_EQ(link.openType, 1);
}

TEST(AccessCheck, SavePromptBeforeClosing)
{
    FakeControllerLink link;
    const ShellHooksKept kept;
    ShellHooks& hooks = ShellHooks::instance();
    QString path;
    bool saveResult = true;
    int saves = 0;
    int savesAs = 0;
    // The hooks refer to the variables above, so a case changes their answers without installing
    // them again.
    hooks.currentFilePath = [&path] { return path; };
    hooks.saveCurrentFile = [&](QWidget*) { ++saves; return saveResult; };
    // saveAs reports failure by returning no path, where saveCurrentFile returns false.
    hooks.saveAs = [&](QWidget*) { ++savesAs; return saveResult ? QStringLiteral("/tmp/new.kqzc") : QString(); };

    EXPECT_TRUE(Common::confirmSaveChanges(nullptr)); // not modified: no question
    link.modified = true;
    struct Case { const char* button; QString path; bool saveWorks; bool result; int saves; int savesAs; };
    // With a path, Save goes to saveCurrentFile; without one it goes to saveAs. If either fails
    // the result is false, as for Cancel, so that the caller does not close over unsaved changes.
    // Don't Save gives true without calling either.
    const Case cases[] = {
        {"Don't Save", QString(), true, true, 0, 0},
        {"Cancel", QString(), true, false, 0, 0},
        {"", QString(), true, false, 0, 0},
        {"Save", QStringLiteral("/tmp/a.kqzc"), true, true, 1, 0},
        {"Save", QStringLiteral("/tmp/a.kqzc"), false, false, 1, 0},
        {"Save", QString(), true, true, 0, 1},
        {"Save", QString(), false, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << qPrintable(c.path));
        path = c.path;
        saveResult = c.saveWorks;
        // The counts expected are per case, so both start again from 0.
        saves = savesAs = 0;
        onNextModalDialog([&c](QDialog* dialog) { clickButton(dialog, QString::fromUtf8(c.button)); });
        EXPECT_EQ(Common::confirmSaveChanges(nullptr), c.result);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(savesAs, c.savesAs);
    }
}
