// Text from a controller file or a device, shown by a widget that would take
// text looking like HTML for rich text (a label, a tool tip, a title): a
// picture tag, markup and an entity show as typed, and Qt reads no picture
// for them. The dialogs that show a file's texts are opened on a file that
// holds the outside text; a device's folder and file names come from the
// device simulator through the real controller.

#include "Controller/ControllerMode.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/Container/SectionErrorCode.h"
#include "View/Dialogs/CustomDialogTitleBar.h"
#include "View/Dialogs/DialogAuthenticate.h"
#include "View/Dialogs/DialogSelectController.h"
#include "View/Dialogs/DialogSelectImage.h"
#include "View/Dialogs/ModelImages.h"
#include "View/Documents/CRecentFilesModel.h"
#include "View/Documents/CRecentFilesView.h"
#include "View/Widgets/Button.h"
#include "View/Widgets/DialogControlModeList.h"
#include "View/Widgets/PlayInfo.h"
#include "View/Widgets/ScrollingTextItem.h"
#include "View/Widgets/StatusIndicator.h"
#include "tests/Dialogs/DialogTestSupport.h"
#include "tests/Support/ShownLiterally.h"
#include "tests/Widgets/DemoPageOnDevsim.h"
#include "tools/demofile/DemoDevices.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace ShownLiterally;

// The checks themselves: a label left to guess reads the picture and shows
// the markup's text, not the markup; a plain one reads nothing and shows the
// text as typed.
TEST(OutsideTextChecks, TellALabelThatGuessesFromAPlainOne)
{
    PictureFolder folder;
    QLabel guessing(text());
    guessing.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&guessing));
    drawEveryWindow();
    EXPECT_TRUE(folder.pictureRead()) << "the watch notices Qt reading the picture";
    EXPECT_EQ(shownBy(guessing), QStringLiteral(" bold &").prepend(QChar::ObjectReplacementCharacter));

    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setText(text());
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    guessing.hide();
    drawEveryWindow();
    EXPECT_FALSE(folder.pictureRead());
    EXPECT_EQ(shownBy(plain), text());
}

namespace {

constexpr std::uint32_t outsideModelDevice = 0x0A00001E; // 10.0.0.30

// The dialogs that show texts of a controller file, each opened on a file
// (or the open project) that holds the outside text in its place.
struct FileTextCase
{
    const char* name;
    const QString& outside;
    std::function<std::vector<Shown>(DialogTest::FacadeRig&, PictureFolder&)> show;
};

std::ostream& operator<<(std::ostream& out, const FileTextCase& c)
{
    return out << c.name;
}

class FileTexts : public ::testing::TestWithParam<FileTextCase>
{
protected:
    PictureFolder folder;
    DialogTest::FacadeRig rig{QZCController::kKioskApplication, true};
    DialogTest::FacadeLink link{*rig.facade};
};

TEST_P(FileTexts, ShowAsTyped)
{
    rig.controller().setMode(ControllerMode::NoFile);
    auto project = ProjectFixture::threeControllers();
    rig.open(std::move(project));
    QZCFileImagesCache::instance().reload();
    expectShownLiterally(GetParam().show(rig, folder), GetParam().outside, folder);
}

// A device of the imported file's whose model is the outside text: the
// controller-selection dialog lists it.
std::vector<Shown> deviceModelOfAnImportedFile(DialogTest::FacadeRig& rig, PictureFolder&)
{
    auto source = ProjectFixture::threeControllers();
    ProjectConfig& config = *source->Config;
    config.Application = QZCController::kEditorApplication;
    ProjectFixture::addDevice(config, outsideModelDevice, text().toStdString());
    config.Controllers->panels.front()->Pages->pages.front()->Widgets->append(
        ProjectFixture::button("Outside", outsideModelDevice, -1));
    ProjectFile::Bytes bytes;
    int code = 0;
    if (!ProjectFile::assembleProjectFile(ProjectFile::ProjectFileCaller, config, bytes, code))
        return {{"the imported file, not written: " + std::to_string(code), QString()}};
    TemporaryFolder files{"outside_import"};
    const auto path = files.writeFile("import.qzcpj", std::string(bytes.begin(), bytes.end()));
    DialogSelectController dialog(nullptr, *rig.facade);
    if (!dialog.loadProject("1111", 1, path.string()) || dialog.setUp(nullptr) != 0)
        return {{"the controller-selection dialog, not set up", QString()}};
    // The controller that uses the device is chosen: its devices are listed.
    dialog.controllersView()->selectionModel()->select(dialog.controllersView()->model()->index(0, 0),
                                                       QItemSelectionModel::ClearAndSelect);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return {{"the controller-selection dialog, not shown", QString()}};
    std::vector<Shown> shown;
    for (const QLabel* label : labelsHolding(dialog, QStringLiteral("bold")))
        shown.push_back(shownLabel("a device row's model", label));
    if (shown.empty())
        shown.push_back({"a device row's model, not listed", QString()});
    drawEveryWindow();
    return shown;
}

// A picture of the open project named with the outside text: the picture
// chooser's list shows its name in the tool tip.
std::vector<Shown> pictureNameInTheChooser(DialogTest::FacadeRig& rig, PictureFolder&)
{
    ProjectConfig& config = *rig.controller().project()->Config;
    DialogTest::addPicture(config, 7);
    config.Images->images.back()->ImageName = text().toStdString();
    QZCFileImagesCache::instance().reload();
    DialogSelectImage dialog(nullptr, *rig.facade);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return {{"the picture chooser, not shown", QString()}};
    QListView& list = *dialog.listView();
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        const QModelIndex index = list.model()->index(row, 0);
        if (index.data(ModelImages::imageIdRole).toString() != QStringLiteral("7"))
            continue;
        list.scrollTo(index);
        Shown tip = shownToolTip("the picture's entry", *list.viewport(), list.visualRect(index).center());
        drawEveryWindow();
        return {tip};
    }
    return {{"the picture's entry, not listed", QString()}};
}

// The code dialog that opens a file whose name is the outside text names it
// in its title.
std::vector<Shown> fileNameInTheCodeDialog(DialogTest::FacadeRig&, PictureFolder& folder)
{
    DialogAuthenticate dialog(nullptr,
                              QString::fromStdString((folder.path() / (fileName().toStdString() + ".kqzc")).string()));
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return {{"the code dialog, not shown", QString()}};
    QLabel& title = *dialog.titleBar()->titleLabel();
    std::vector<Shown> shown{shownLabel("the title", &title), shownToolTip("the title", title)};
    drawEveryWindow();
    return shown;
}

// A file used before, in a folder named with the outside text: the start
// page's list of recent files names its whole path in the tool tip.
std::vector<Shown> recentFilePath(DialogTest::FacadeRig&, PictureFolder& folder)
{
    CRecentFilesView view;
    view.resize(600, 400);
    view.recentFiles().addFile(QString::fromStdString(folder.path().string()) + QLatin1Char('/') + text()
                               + QStringLiteral("/Hall.kqzc"));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return {{"the recent files, not shown", QString()}};
    const QModelIndex entry = view.model()->index(0, 0);
    Shown tip = shownToolTip("the recent file", *view.viewport(), view.visualRect(entry).center());
    drawEveryWindow();
    return {tip};
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FileTexts,
                         ::testing::Values(FileTextCase{"DeviceModel", text(), deviceModelOfAnImportedFile},
                                           FileTextCase{"PictureName", text(), pictureNameInTheChooser},
                                           FileTextCase{"FileName", fileName(), fileNameInTheCodeDialog},
                                           FileTextCase{"RecentFilePath", text(), recentFilePath}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The demo's Player page with the simulator standing in for the matrix card
// player, whose card holds a folder and a file named with the outside text;
// its track list and play information are built.
class DeviceTextsOnDevsim : public DemoPageOnDevsim
{
protected:
    std::int32_t pageId() const override { return DemoProject::PlayerPageId; }
    std::uint32_t demoDeviceId() const override { return DemoDevices::id(DemoDevices::QrvPlayer); }
    std::string deviceModel() const override { return DemoDevices::model(DemoDevices::QrvPlayer); }
    bool builds(const std::string& name) const override
    {
        return name == deviceModel() + " Tracks" || name == deviceModel() + " Play Info";
    }
    void adjustSimulator(devsim::SimulatorOptions& options) const override
    {
        options.card = devsim::PlayerCard::sample(devsim::PlayerCard::Player::Qrv);
        options.card.folders.front().name = text().toStdString();
        options.card.rootFiles.front() = outsideFile().toStdString();
    }

    static QString outsideFile() { return text() + QStringLiteral(".wav"); }

    // The list's row whose entry is named `name`; -1 while it has none.
    static int rowNamed(const QListView& list, const QString& name)
    {
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            if (list.model()->index(row, 0).data().toString() == name)
                return row;
        }
        return -1;
    }

    Shown rowToolTip(const std::string& where, QListView& list, int row)
    {
        const QModelIndex index = list.model()->index(row, 0);
        list.scrollTo(index);
        return shownToolTip(where, *list.viewport(), list.visualRect(index).center());
    }

    PictureFolder folder;
};

// The card's names reach the track list's rows (their tool tips) and, once
// the folder is opened, its title; the song playing reaches the play
// information. Each shows as typed.
TEST_F(DeviceTextsOnDevsim, FolderFileAndSongNamesShowAsTyped)
{
    Button& tracks = widgetNamed<Button>(deviceModel() + " Tracks");
    auto& info = widgetNamed<PlayInfo>(deviceModel() + " Play Info");
    ASSERT_TRUE(eventually([&] { return tracks.statusIndicator()->deviceStatus() == StatusIndicator::Normal; }));
    ASSERT_TRUE(eventually([&] { return info.line1()->toPlainText().contains(QStringLiteral("bold")); }))
        << info.line1()->toPlainText().toStdString();
    std::vector<Shown> shown{{"the play information's song", info.line1()->toPlainText()}};

    const QRectF box = tracks.mapRectToScene(tracks.boundingRect());
    bool opened = WidgetTest::withModalPopup<DialogControlModeList>(
        [&] { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(box.center())); },
        [&](DialogControlModeList& popup) {
            QListView& list = *popup.listView();
            int folderRow = -1;
            int fileRow = -1;
            if (!eventually([&] {
                    folderRow = rowNamed(list, text());
                    fileRow = rowNamed(list, outsideFile());
                    return folderRow >= 0 && fileRow >= 0;
                }))
                return;
            shown.push_back(rowToolTip("the folder's row", list, folderRow));
            shown.push_back(rowToolTip("the file's row", list, fileRow));
            drawEveryWindow();
            WidgetTest::chooseRow(list, folderRow);
            QLabel& title = *popup.titleBar()->titleLabel();
            if (!eventually([&] { return popup.titleBar()->title().contains(QStringLiteral("bold")); }))
                return;
            shown.push_back(shownLabel("the opened folder's title", &title));
            shown.push_back(shownToolTip("the opened folder's title", title));
            drawEveryWindow();
        });
    ASSERT_TRUE(opened);
    view.grab();
    expectShownLiterally(shown, text(), folder);
    EXPECT_EQ(shown.size(), 5u) << "every place was reached";
}
