/*
 * Drives the address editor, the dialog that stores a panel's monitoring service address, and the
 * two dialogs that import and delete project images. The tests open a prepared project through a
 * facade, call the dialogs' click methods directly, and collect the messages shown meanwhile.
 * Afterwards they check the dialog result, the project data and, for images, the shared image
 * cache. The image fixtures build on each other: the first opens a project without images, the
 * second adds three pictures and a style that uses one of them.
 */
#include "View/Dialogs/DialogEditQZCentreIP.h"
#include "View/Dialogs/DialogProjectFileImages.h"
#include "View/Dialogs/DialogSelectImage.h"
#include "View/Dialogs/ModelImages.h"
#include "View/Dialogs/QZIPAddressParts.h"
#include "View/Utility/System/ApplicationSettings.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Text/StringConversions.h"
#include "tests/Dialogs/DialogTestSupport.h"
#include "tests/Dialogs/MasterStyleSupport.h"
#include "tests/Support/TemporaryFolder.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using namespace DialogTest;

TEST(AddressEditor, ReadsAndFillsTheFourOctets)
{
    QZIPAddressParts editor(nullptr);
    editor.setAddress(QStringLiteral("010.0.007.1"));
    EXPECT_EQ(editor.address(), QStringLiteral("10.0.7.1")) << "leading zeros are dropped";
    editor.setAddress(QStringLiteral("1.2.3"));
    // A text that does not have four parts is ignored as a whole; the first three octets are not
    // taken over.
    EXPECT_EQ(editor.address(), QStringLiteral("10.0.7.1")) << "three parts change nothing";
    // One empty octet makes the whole address empty, so callers never receive a partial address.
    editor.octetEdit(2)->clear();
    EXPECT_TRUE(editor.address().isEmpty());
    // An empty address clears all four fields, unlike the three-part text above, which leaves them
    // alone.
    editor.setAddress(QString());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(editor.octetEdit(i)->text().isEmpty());
    // validate() takes the text and the cursor position by non-const reference, so both need
    // variables.
    QString typed = QStringLiteral("256");
    int position = 3;
    // 256 is one above the largest octet. Invalid, and not Intermediate, means the line edit
    // refuses the digit while it is being typed.
    EXPECT_EQ(editor.octetEdit(0)->validator()->validate(typed, position), QValidator::Invalid);
}

TEST(AddressEditor, AThirdDigitMovesToTheNextOctet)
{
    QZIPAddressParts editor(nullptr);
    // hasFocus() is true only in the active window, so the editor must be shown and activated
    // before focus is set.
    editor.show();
    QApplication::setActiveWindow(&editor);
    editor.octetEdit(2)->setFocus();
    editor.octetEdit(2)->setText(QStringLiteral("192"));
    EXPECT_TRUE(editor.octetEdit(3)->hasFocus());
    editor.octetEdit(3)->setText(QStringLiteral("168"));
    EXPECT_TRUE(editor.octetEdit(3)->hasFocus()) << "nothing after the fourth";
}

struct CentreAddressCase
{
    const char* address;
    bool accepted;
};

class CentreAddressTable : public ::testing::TestWithParam<CentreAddressCase>
{
};

TEST_P(CentreAddressTable, OkAcceptsOnlyUnicastAddresses)
{
    FacadeRig rig;
    rig.open(ProjectFixture::threeControllers());
    DialogEditQZCentreIP dialog(nullptr, 7, *rig.facade);
    dialog.addressEditor()->setAddress(QString::fromLatin1(GetParam().address));
    // The click runs inside messagesDuring so that a message box raised by a refused address is
    // collected for the checks below.
    const auto messages = messagesDuring([&] { dialog.clickedOk(); });
    EXPECT_EQ(messages.empty(), GetParam().accepted);
    // A refused address must leave the dialog unaccepted as well as showing the message.
    EXPECT_EQ(dialog.result() == QDialog::Accepted, GetParam().accepted);
    if (GetParam().accepted)
        EXPECT_EQ(rig.facade->getPanelMonitoringServiceIPAddress(7), "10.0.0.7");
    else
        EXPECT_EQ(messages.front(), Common::tr(QStringLiteral("ID_RESSTR_SUBWINDOWCONTROLLERS_MESSAGEINVALIDIPADDRESS")));
}

INSTANTIATE_TEST_SUITE_P(Addresses, CentreAddressTable,
                         ::testing::Values(CentreAddressCase{"0.0.0.0", false}, CentreAddressCase{"224.1.1.1", false},
                                           CentreAddressCase{"10.0.0.", false}, CentreAddressCase{"010.0.0.007", true}));

TEST(CentreAddress, OkWithoutChangesWritesNothing)
{
    FacadeRig rig;
    auto project = ProjectFixture::threeControllers();
    // Set before the project is opened, so it counts as loaded data and not as a modification.
    project->Config->Controllers->findPanelInfo(7)->Global->QZMonitoringServiceIPAddress = "10.0.0.9";
    rig.open(std::move(project));
    DialogEditQZCentreIP dialog(nullptr, 7, *rig.facade);
    EXPECT_EQ(dialog.portEdit()->text(), QStringLiteral("50081"));
    dialog.clickedOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Pressing OK with the values as loaded must not mark the project as changed.
    EXPECT_FALSE(rig.facade->isModified());
    // The same dialog is confirmed a second time, now with a different port, to show that a real
    // change is written.
    dialog.portEdit()->setText(QStringLiteral("50100"));
    dialog.clickedOk();
    EXPECT_EQ(rig.facade->getPanelMonitoringServicePortNo(7), 50100);
}

struct ImageDialogFixture : ::testing::Test
{
    ImageDialogFixture()
    {
        auto project = ProjectFixture::threeControllers();
        // Gives the project an image store with nothing in it, so the first imported picture gets
        // id 0.
        project->Config->Images = makeOwned<ImagesInfo>();
        rig.open(std::move(project));
        // The cache is one instance shared by the whole process. Without the reload it could still
        // hold pictures of the project an earlier test opened.
        QZCFileImagesCache::instance().reload();
    }

    std::filesystem::path pictureFile(const std::string& name, int width, int height, const char* format = "PNG")
    {
        const QByteArray bytes = pictureBytes(width, height, format);
        // Picture data contains zero bytes, so the length is passed explicitly; a string built
        // from the pointer alone would end at the first one.
        return folder.writeFile(name, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }

    // Chooses the file in the dialog; the messages shown.
    std::vector<QString> choose(DialogSelectImage& dialog, const std::filesystem::path& file)
    {
        // Stands in for the file selection window. The path is captured by value because the
        // dialog keeps the chooser after this function returns.
        dialog.setFileChooser([file] { return QString::fromStdString(file.string()); });
        return messagesDuring([&] { dialog.clickedSelectImage(); });
    }

    // Must stay ahead of link, which is initialised from its facade; members are built in the
    // order they are declared.
    FacadeRig rig;
    FacadeLink link {*rig.facade};
    TemporaryFolder folder {"image_dialog"};
};

TEST_F(ImageDialogFixture, APictureIsShrunkIntoTheLimitAndImported)
{
    DialogSelectImage dialog(nullptr, *rig.facade);
    EXPECT_EQ(dialog.tabs()->currentIndex(), 1) << "no images yet: From Folder";
    EXPECT_TRUE(choose(dialog, pictureFile("wide.png", 4000, 1000)).empty());
    // The longer side is brought down to 3000 and the other follows in proportion: 4000 x 1000
    // times 3/4 is 3000 x 750.
    EXPECT_EQ(dialog.sourcePixmap().size(), QSize(3000, 750));
    EXPECT_TRUE(dialog.rotateLeftButton()->isEnabled());
    dialog.clickedRotateRightImage();
    EXPECT_EQ(dialog.sourcePixmap().size(), QSize(750, 3000));
    EXPECT_TRUE(messagesDuring([&] { dialog.clickedOk(); }).empty());
    // On success the result is the reference of the imported image, not QDialog::Accepted.
    EXPECT_EQ(dialog.result(), Common::projectImageReference(0));
    EXPECT_EQ(rig.facade->getImageIds(), std::vector<int>{0});
    // The cache already knows the new image, in its rotated size, without a reload by the test.
    EXPECT_EQ(QZCFileImagesCache::instance().imageSize(0), QSize(750, 3000));
    EXPECT_EQ(rig.facade->getImageName(0), "wide.png");

    DialogSelectImage again(nullptr, *rig.facade);
    EXPECT_EQ(again.tabs()->currentIndex(), 0) << "the images of the file first";
    EXPECT_EQ(again.listView()->model()->rowCount(), 1);
}

TEST_F(ImageDialogFixture, UntrustedFilesAreRefusedWithAMessage)
{
    DialogSelectImage dialog(nullptr, *rig.facade);
    // Begins with the PNG signature but has no picture data after it, so checking the first bytes
    // alone would not reveal it.
    const auto notAPicture = folder.writeFile("broken.png", "\x89PNG\r\n\x1a\nthis is not one");
    EXPECT_EQ(choose(dialog, notAPicture),
              std::vector<QString>{Common::tr(QStringLiteral("ID_RESSTR_DIALOGSELECTIMAGE_MESSAGEFAILEDTOLOADIMAGE"))});
    // A small file that claims a huge picture is refused from its header:
    // bitmaps of 1 x 1 whose headers claim one side too long, or too many
    // pixels in all.
    for (const QSize claimed : {QSize(17000, 10), QSize(9000, 9000)}) {
        // A real 1 x 1 bitmap whose header is then changed. 17000 x 10 has only 170000 pixels and
        // can fail only on its side length; 9000 x 9000 has 81 million.
        QByteArray header = pictureBytes(1, 1, "BMP");
        const int sides[] = {claimed.width(), claimed.height()};
        for (int side = 0; side < 2; ++side) {
            // A BMP header stores the width at byte 18 and the height at byte 22, each in four
            // bytes with the lowest first. 17000 is 0x4268, so 0x68 goes to byte 18 and 0x42 to
            // byte 19. The upper two bytes are already zero, which is enough for sides below
            // 65536.
            header[18 + 4 * side] = static_cast<char>(sides[side] & 0xFF);
            header[19 + 4 * side] = static_cast<char>(sides[side] >> 8);
        }
        const auto bomb =
            folder.writeFile("bomb.bmp", std::string(header.constData(), static_cast<std::size_t>(header.size())));
        EXPECT_EQ(choose(dialog, bomb),
                  std::vector<QString>{Common::tr(QStringLiteral("ID_RESSTR_DIALOGSELECTIMAGE_MESSAGEIMAGETOOLARGE"))})
            << claimed.width() << " x " << claimed.height();
    }
    // None of the refused files may leave a picture behind, so rotating stays disabled and OK has
    // nothing to import.
    EXPECT_FALSE(dialog.rotateLeftButton()->isEnabled());
    EXPECT_EQ(messagesDuring([&] { dialog.clickedOk(); }),
              std::vector<QString>{Common::tr(QStringLiteral("ID_RESSTR_DIALOGSELECTIMAGE_MESSAGENOIMAGESELECTED"))});
    EXPECT_TRUE(rig.facade->getImageIds().empty());
}

TEST_F(ImageDialogFixture, TheTotalSizeLimitIsReachedWithTheLastByte)
{
    DialogSelectImage dialog(nullptr, *rig.facade);
    choose(dialog, pictureFile("small.png", 20, 20));
    const QByteArray bytes = dialog.encodeImage(dialog.sourcePixmap());
    // Raising the recorded total directly reaches the limit without creating that much picture
    // data.
    ImagesInfo& images = *rig.controller().project()->Config->Images;
    // With this picture the total would equal the limit exactly, and that is already refused. One
    // byte less, as set further down, is accepted.
    images.totalDataSize = DialogSelectImage::imagesTotalSizeLimit - bytes.size();
    const auto refused = messagesDuring([&] { dialog.clickedOk(); });
    // Stops the test here if there is no message, since refused[0] is read next.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].contains(QStringLiteral("128.00 MB")));
    EXPECT_TRUE(rig.facade->getImageIds().empty());
    images.totalDataSize -= 1;
    EXPECT_TRUE(messagesDuring([&] { dialog.clickedOk(); }).empty());
    EXPECT_EQ(rig.facade->getImageIds().size(), 1u);
}

TEST_F(ImageDialogFixture, CompressionSetsTheEncodingQualityAndIsRemembered)
{
    DialogSelectImage dialog(nullptr, *rig.facade);
    choose(dialog, pictureFile("photo.jpg", 64, 64, "JPG"));
    // The slider gives compression, not quality: 100 yields the smaller file and 0 the larger one.
    dialog.compressionSlider()->setValue(100);
    const QByteArray worst = dialog.encodeImage(dialog.sourcePixmap());
    dialog.compressionSlider()->setValue(0);
    const QByteArray best = dialog.encodeImage(dialog.sourcePixmap());
    EXPECT_LT(worst.size(), best.size());
    // The setting follows the slider as it moves; the dialog was never confirmed.
    EXPECT_EQ(Common::settingsValue(QStringLiteral("ImageCompressionRatio")).toInt(), 0);
}

// The project holds images 0, 1 and 2; the on/off-button style shows image 1.
struct ImagesListFixture : ImageDialogFixture
{
    // The base constructor has already opened the project and loaded the cache while there were no
    // images. The pictures are then added straight to the project data, so the cache must be
    // reloaded to see them.
    ImagesListFixture()
    {
        for (int id : {0, 1, 2})
            addPicture(*rig.controller().project()->Config, id);
        QZCFileImagesCache::instance().reload();
        styles.setStyle(onOffType, onOffStyle("Style", 1));
    }

    void select(DialogProjectFileImages& dialog, std::initializer_list<int> rows)
    {
        // Select adds a row to the selection, so several rows can be chosen one after another.
        for (int row : rows)
            dialog.listView()->selectionModel()->select(dialog.listView()->model()->index(row, 0),
                                                        QItemSelectionModel::Select);
    }

    ConverterInstalled converter;
    MasterStyle styles {*rig.facade, fakeWidgetLayer()};
};

TEST_F(ImagesListFixture, DeletesTheSelectedImagesAndTheStyleReferencesToThem)
{
    DialogProjectFileImages dialog(nullptr, *rig.facade, styles);
    // With nothing selected the click only shows a message, and the images stay.
    EXPECT_EQ(messagesDuring([&] { dialog.clickedRemove(); }),
              std::vector<QString>{Common::tr(QStringLiteral("ID_RESSTR_DIALOGPROJECTFILEIMAGES_MESSAGENOIMAGESELECTED"))});
    EXPECT_EQ(rig.facade->getImageIds(), (std::vector<int>{0, 1, 2}));

    select(dialog, {0, 1});
    // The only message now is the confirmation. The deletion goes through, so the message helper
    // must have agreed to it.
    EXPECT_EQ(messagesDuring([&] { dialog.clickedRemove(); }),
              std::vector<QString>{
                  Common::tr(QStringLiteral("ID_RESSTR_DIALOGPROJECTFILEIMAGES_CONFIRMATIONDELETEIMAGES"))});
    // The remaining image keeps its id 2; ids are not renumbered, so other references to it stay
    // valid.
    EXPECT_EQ(rig.facade->getImageIds(), std::vector<int>{2});
    EXPECT_EQ(dialog.listView()->model()->rowCount(), 1);
    // The style showed image 1, which was deleted. Its image value stays a project image pair, but
    // with -1 as the id.
    EXPECT_EQ(anyCastStringIntPairOrEmpty(styles.style(onOffType).get(WIDGET_APPEARANCE_BUTTON_ONIMAGE)),
              ImagePair(projectImage, -1));
}

TEST_F(ImagesListFixture, CloseRemembersTheSizeForTheNextDialog)
{
    {
        // The inner scope destroys the first dialog before the next is built, so the size can only
        // come from what was remembered.
        DialogProjectFileImages dialog(nullptr, *rig.facade, styles);
        // Adding to the remembered size makes sure that the new size differs from it.
        dialog.resize(DialogProjectFileImages::rememberedSize() + QSize(40, 30));
        dialog.clickedClose();
    }
    DialogProjectFileImages next(nullptr, *rig.facade, styles);
    next.adjustSizeToAspectRatio();
    // expandedTo takes the larger of each side, so equality means the dialog is at least as large
    // as remembered both ways. Only the width must match exactly, as the aspect ratio may call for
    // more height.
    EXPECT_EQ(next.size(), next.size().expandedTo(DialogProjectFileImages::rememberedSize()));
    EXPECT_EQ(DialogProjectFileImages::rememberedSize().width(), next.width());
}

TEST(ImageSizes, FormattedInTheLargestFittingUnit)
{
    // Units change at multiples of 1024: 512 stays in bytes, 2048 / 1024 is 2.00 KB, and 134217728
    // is 128 * 1024 * 1024. Two decimals appear even for bytes.
    EXPECT_EQ(ModelImages::formatDataSize(512), QStringLiteral("512.00 bytes"));
    EXPECT_EQ(ModelImages::formatDataSize(2048), QStringLiteral("2.00 KB"));
    EXPECT_EQ(ModelImages::formatDataSize(134217728), QStringLiteral("128.00 MB"));
}

} // namespace
