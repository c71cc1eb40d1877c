// Every dialog the kiosk's shell opens, as the operator sees it in the
// kiosk's fonts: a bar over it shows a title at its left, and what it holds
// has room: no label wraps or is cut, no button is squeezed, no two choices
// touch, no text or column runs past a view's right edge.

#include "View/Dialogs/CSetup.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Dialogs/DialogAbout.h"
#include "View/Dialogs/DialogAuthenticate.h"
#include "View/Dialogs/DialogEditPassCode.h"
#include "View/Dialogs/DialogFileTransfer.h"
#include "View/Dialogs/DialogLegal.h"
#include "tests/Dialogs/DialogTestSupport.h"
#include "tests/Support/DialogLooks.h"

#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace DialogTest;

// Checks the dialog as it shows; for a dialog with tabs, on every tab.
void expectLooksRight(QDialog& dialog)
{
    DialogLooks::expectTitled(dialog);
    const QList<QTabWidget*> tabs = dialog.findChildren<QTabWidget*>();
    if (tabs.isEmpty()) {
        DialogLooks::expectRoomForChildren(dialog);
        return;
    }
    for (QTabWidget* tab : tabs) {
        for (int index = 0; index < tab->count(); ++index) {
            SCOPED_TRACE("tab " + tab->tabText(index).toStdString());
            tab->setCurrentIndex(index);
            QCoreApplication::processEvents();
            DialogLooks::expectRoomForChildren(dialog);
        }
    }
}

struct ShownDialog
{
    const char* name;
    std::function<std::unique_ptr<QDialog>(ControllerFacade&)> make;
};

const ShownDialog shownDialogs[] = {
    {"the code dialog of setup and of leaving full screen",
     [](ControllerFacade&) { return std::make_unique<DialogAuthenticate>(nullptr, QString()); }},
    {"the code dialog of opening a file",
     [](ControllerFacade&) { return std::make_unique<DialogAuthenticate>(nullptr, QStringLiteral("/panels/Hall.kqzc")); }},
    {"setup", [](ControllerFacade& facade) { return std::make_unique<CSetup>(nullptr, false, true, facade); }},
    {"setup from the start page, network only",
     [](ControllerFacade& facade) { return std::make_unique<CSetup>(nullptr, true, false, facade); }},
    {"administrator code",
     [](ControllerFacade& facade) {
         return std::make_unique<DialogEditPassCode>(nullptr, DialogEditPassCode::Administrator, -1, facade);
     }},
    {"power-user code",
     [](ControllerFacade& facade) {
         return std::make_unique<DialogEditPassCode>(nullptr, DialogEditPassCode::PowerUser, -1, facade);
     }},
    {"unlock code",
     [](ControllerFacade& facade) {
         return std::make_unique<DialogEditPassCode>(nullptr, DialogEditPassCode::Unlock, -1, facade);
     }},
    {"file transfer", [](ControllerFacade& facade) { return std::make_unique<DialogFileTransfer>(nullptr, 0, 2, &facade); }},
    {"legal notices", [](ControllerFacade&) { return std::make_unique<DialogLegal>(nullptr); }},
    {"about", [](ControllerFacade&) { return std::make_unique<DialogAbout>(nullptr); }},
};

} // namespace

TEST(DialogLooks, EveryShellDialogShowsATitleAndHoldsWhatItShows)
{
    FacadeRig rig;
    rig.open(ProjectFixture::threeControllers());
    FacadeLink link(*rig.facade);
    for (const ShownDialog& row : shownDialogs) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<QDialog> dialog = row.make(*rig.facade);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        expectLooksRight(*dialog);
        dialog->hide();
    }
}

// The message boxes, each on its road with the title its caller leaves to
// it, and with a long text.
TEST(DialogLooks, EveryMessageBoxShowsATitleAndHoldsItsTextAndButtons)
{
    const QString text = QStringLiteral("Failed to open file. Error code : 224");
    const struct
    {
        const char* name;
        std::function<void()> open;
    } boxes[] = {
        {"error", [&] { CustomMessageBox::error(nullptr, text); }},
        {"warning", [&] { CustomMessageBox::warning(nullptr, text); }},
        {"information", [&] { CustomMessageBox::information(nullptr, text); }},
        {"confirmation", [&] { CustomMessageBox::confirm(nullptr, text); }},
        {"save changes",
         [&] {
             CustomMessageBox::askSaveChanges(nullptr, QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUV"),
                                              QStringLiteral("ID_RESSTR_RECENTFILESAREA_SAVECHANGES"));
         }},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.name);
        bool checked = false;
        onNextDialog<CustomMessageBox>([&](CustomMessageBox& shown) {
            expectLooksRight(shown);
            checked = true;
            shown.close();
        });
        box.open();
        EXPECT_TRUE(checked);
    }
}
