// The kiosk window opening a controller file whose folder, name and page
// titles look like HTML: wherever the window shows them through a widget
// that would guess rich text (the code dialog's title, the title bar's file
// name, the page list, the start page's recent files), they show as typed
// and Qt reads no picture for them.
#include "ShellTestSupport.h"

#include "Controller/ControllerMode.h"
#include "Model/Container/ProjectFileWriter.h"
#include "View/Dialogs/CustomDialogTitleBar.h"
#include "View/Documents/CRecentFilesView.h"
#include "View/Documents/RecentFilesArea.h"
#include "View/Shell/CentralWidget.h"
#include "View/Shell/ControlArea.h"
#include "View/Shell/InitialArea.h"
#include "View/Shell/MainWindow.h"
#include "View/Shell/TitleBar.h"
#include "tests/Support/ShownLiterally.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace ShellTest;
using namespace ShownLiterally;

namespace {

// The demo file, written into a folder named with the outside text under a
// name that is outside text too, with the Meters page titled with it.
struct OutsideFile
{
    explicit OutsideFile(const PictureFolder& folder)
    {
        const QString folderPath = QString::fromStdString(folder.path().string()) + QLatin1Char('/') + text();
        path = folderPath + QLatin1Char('/') + fileName() + QStringLiteral(".kqzc");
        QDir().mkpath(folderPath);
        auto demo = DemoProject::build();
        for (const auto& page : demo->Controllers->panels.front()->Pages->pages) {
            if (page->PageId == DemoProject::MetersPageId)
                page->Title = text().toStdString();
        }
        int code = 0;
        written = ProjectFile::writeControllerFile(path.toStdString(), *demo, DemoProject::ControllerId,
                                                   DemoProject::FileFormatVersion, false, code);
    }

    QString path;
    bool written = false;
};

// One place of the window, found once the file is open.
struct WindowPlace
{
    const char* name;
    const QString& outside;
    std::function<std::vector<Shown>(MainWindow&)> show;
};

std::ostream& operator<<(std::ostream& out, const WindowPlace& place)
{
    return out << place.name;
}

TitleBar& titleBarOf(MainWindow& window)
{
    return *window.centralArea()->controlArea()->titleBar();
}

std::vector<Shown> fileNameInTheTitleBar(MainWindow& window)
{
    QLabel& name = *titleBarOf(window).fileNameLabel();
    return {shownLabel("the file name", &name), shownToolTip("the file name", name)};
}

std::vector<Shown> pageTitleInThePageList(MainWindow& window)
{
    TitleBar& bar = titleBarOf(window);
    bar.fillPageMenu();
    std::vector<Shown> shown;
    for (const QAction* entry : bar.pageMenu().actions()) {
        if (entry->text().contains(QStringLiteral("bold")))
            shown.push_back({"the Meters page's entry", shownBy(*entry)});
    }
    if (shown.empty())
        shown.push_back({"the Meters page's entry, not listed", QString()});
    return shown;
}

std::vector<Shown> pathInTheRecentFiles(MainWindow& window)
{
    CRecentFilesView& view = *window.centralArea()->startPage()->recentFilesArea()->view();
    view.resize(600, 400);
    view.show();
    const QModelIndex entry = view.model()->index(0, 0);
    return {shownToolTip("the recent file", *view.viewport(), view.visualRect(entry).center())};
}

} // namespace

class KioskWindowPlaces : public ::testing::TestWithParam<WindowPlace>
{
protected:
    void TearDown() override { window.reset(); }

    PictureFolder folder;
    ShellRig rig;
    OutsideFile file{folder};
    std::unique_ptr<MainWindow> window;
};

TEST_P(KioskWindowPlaces, ShowTheFilesTextsAsTyped)
{
    ASSERT_TRUE(file.written);
    answerAuthentication(2, QString::fromLatin1(DemoProject::PowerUserCode));
    window = std::make_unique<MainWindow>(QStringList{QStringLiteral("kiosk"), file.path});
    window->show();
    ASSERT_EQ(rig.facade.getMode(), ControllerMode::OperateWindow) << "the file opened";
    expectShownLiterally(GetParam().show(*window), GetParam().outside, folder);
}

INSTANTIATE_TEST_SUITE_P(Window, KioskWindowPlaces,
                         ::testing::Values(WindowPlace{"FileNameInTheTitleBar", fileName(), fileNameInTheTitleBar},
                                           WindowPlace{"PageTitleInThePageList", text(), pageTitleInThePageList},
                                           WindowPlace{"PathInTheRecentFiles", text(), pathInTheRecentFiles}),
                         [](const auto& info) { return std::string(info.param.name); });

// The code dialog the file's opening shows names the file in its title.
TEST(KioskWindowCodeDialog, ShowsTheFilesNameAsTyped)
{
    PictureFolder folder;
    ShellRig rig;
    OutsideFile file{folder};
    ASSERT_TRUE(file.written);
    std::vector<Shown> shown;
    onNextModalDialog([&shown](QDialog* opened) {
        auto* dialog = qobject_cast<DialogAuthenticate*>(opened);
        if (!dialog) {
            opened->reject();
            return;
        }
        QLabel& title = *dialog->titleBar()->titleLabel();
        shown = {shownLabel("the code dialog's title", &title), shownToolTip("the code dialog's title", title)};
        drawEveryWindow();
        dialog->powerUserButton()->setChecked(true);
        dialog->codeEdit()->setText(QString::fromLatin1(DemoProject::PowerUserCode));
        dialog->accept();
    });
    MainWindow window(QStringList{QStringLiteral("kiosk"), file.path});
    expectShownLiterally(shown, fileName(), folder);
}
