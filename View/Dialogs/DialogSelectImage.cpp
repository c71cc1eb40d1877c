/*
 * Lets the operator choose a picture for the project, from a list of the images already stored or
 * by importing a picture file. An import runs from the file name through the decoder into
 * m_sourcePixmap, which rotation changes and the final encoding reads; m_previewPixmap is a scaled
 * copy for display. An empty m_fileName means that no file is loaded, and the preview, rotation
 * and OK paths test it first. Clicking OK on the list page takes the selected id, while on the
 * import page it encodes the picture, checks the total size and stores it before the dialog
 * closes.
 */
#include "View/Dialogs/DialogSelectImage.h"

#include "Controller/ControllerFacade.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Dialogs/ModelImages.h"
#include "View/Utility/System/ApplicationSettings.h"
#include "View/Utility/Geometry/DialogButtons.h"
#include "View/Utility/Images/PixmapFunctions.h"
#include "View/Utility/Images/ResourcePictures.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/System/ShellHooks.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"
#include "Pictures/PictureLimits.h"

#include <QDialogButtonBox>
#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTransform>
#include <QVBoxLayout>

namespace {

const QString settingsType = QStringLiteral("ID_RESSTR_LISTS_IMAGETYPE_SETTINGS");
const QString compressionKey = QStringLiteral("ImageCompressionRatio");

QString defaultImageFile(QWidget* parent)
{
    if (ShellHooks::instance().selectImageFile)
        return ShellHooks::instance().selectImageFile(parent);
    return QFileDialog::getOpenFileName(parent, Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_TITLE"), QString(),
                                        Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_FILTERIMAGES"));
}

QPushButton* iconButton(QWidget* parent, const QString& iconPath)
{
    auto* button = new QPushButton(parent);
    button->setIcon(Common::resourceIcon(iconPath));
    button->setIconSize(Common::listIconSize());
    button->setEnabled(false);
    return button;
}

} // namespace

DialogSelectImage::DialogSelectImage(QWidget* parent, ControllerFacade& controller)
    : CustomDialog(parent, true, false)
    , m_controller(controller)
    , m_model(std::make_unique<ModelImages>(controller))
    , m_tabs(new QTabWidget(this))
{
    m_fileChooser = [this] { return defaultImageFile(this); };
    const char* listTitle = Common::isFullApplication() ? "ID_RESSTR_DIALOGSELECTIMAGE_LABELTABIMAGESLIST1"
                                                        : "ID_RESSTR_DIALOGSELECTIMAGE_LABELTABIMAGESLIST2";
    // The order of the two pages matters: clickedOk() takes index 0 for the list and treats the
    // other page as the import page.
    m_tabs->addTab(buildListPage(), Common::tr(listTitle));
    m_tabs->addTab(buildFolderPage(), Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_LABELTABSELECTIMAGE"));
    if (m_model->rowCount() == 0)
        m_tabs->setCurrentIndex(1);

    auto* layout = new QVBoxLayout;
    const int margin = Common::scaledSize(10);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(m_tabs);
    layout->addSpacing(Common::scaledSize(10));
    layout->addWidget(Common::okCancelButtonBox(this, &DialogSelectImage::clickedOk, &DialogSelectImage::reject));
    setContentLayout(layout);
    setTitle(Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_TITLE"));
    setMinimumSize(Common::scaledSize(530), Common::scaledSize(420));
}

// Defined here, where ModelImages is a complete type, because the unique_ptr in the header sees
// only a forward declaration.
DialogSelectImage::~DialogSelectImage() = default;

double DialogSelectImage::aspectRatio() const
{
    return static_cast<double>(Common::scaledSize(530)) / Common::scaledSize(420);
}

QWidget* DialogSelectImage::buildListPage()
{
    auto* page = new QWidget(this);
    m_listView = new QListView(page);
    m_listView->setViewMode(QListView::IconMode);
    m_listView->setFlow(QListView::LeftToRight);
    m_listView->setResizeMode(QListView::Adjust);
    m_listView->setMovement(QListView::Static);
    // The view does not own its model; m_model keeps it alive, and resetModel() must keep the two
    // in step.
    m_listView->setModel(m_model.get());
    connect(m_listView, &QListView::clicked, this, &DialogSelectImage::clickedImagesListView);
    auto* layout = new QVBoxLayout(page);
    const int margin = Common::scaledSize(5);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(m_listView);
    return page;
}

QWidget* DialogSelectImage::buildFolderPage()
{
    auto* page = new QWidget(this);
    m_preview = Common::plainLabel(QString(), page);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setStyleSheet(QStringLiteral("background-color: rgb(141, 141, 141);"));
    m_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* select = new QPushButton(Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_BUTTONSELECT"), page);
    select->setFixedSize(Common::scaledSize(50), Common::scaledSize(24));
    connect(select, &QPushButton::clicked, this, &DialogSelectImage::clickedSelectImage);
    m_rotateLeft = iconButton(page, QStringLiteral(":/images/turn_icon/Left_turn.svg"));
    m_rotateRight = iconButton(page, QStringLiteral(":/images/turn_icon/Right_turn.svg"));
    connect(m_rotateLeft, &QPushButton::clicked, this, &DialogSelectImage::clickedRotateLeftImage);
    connect(m_rotateRight, &QPushButton::clicked, this, &DialogSelectImage::clickedRotateRightImage);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(select);
    buttons->addWidget(m_rotateLeft);
    buttons->addWidget(m_rotateRight);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_preview, 1);
    top->addLayout(buttons);

    QLabel* caption = Common::plainLabel(Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_LABELCOMPRESSIONRATIO"), page);
    caption->setAlignment(Qt::AlignCenter);
    // The stored setting is clamped since it may hold a value outside the slider's range: 130
    // would become 100, and -5 would become 0.
    const int ratio = qBound(0, Common::settingsValue(compressionKey, 30).toInt(), 100);
    m_compressionSlider = new QSlider(Qt::Horizontal, page);
    m_compressionSlider->setRange(0, 100);
    m_compressionSlider->setTickPosition(QSlider::TicksBothSides);
    m_compressionSlider->setTickInterval(20);
    m_compressionSlider->setFixedWidth(Common::scaledSize(200));
    // Set before the signals are connected, so that opening the dialog neither writes the setting
    // back nor reaches m_compressionValue while it is still null.
    m_compressionSlider->setValue(ratio);
    m_compressionValue = Common::plainLabel(QStringLiteral("%1%").arg(ratio), page);
    m_compressionValue->setFixedWidth(Common::scaledSize(30));
    // Both signals lead to one slot: during a drag it ignores valueChanged, and sliderReleased
    // then applies the final value once. Key presses arrive through valueChanged alone.
    connect(m_compressionSlider, &QSlider::valueChanged, this, &DialogSelectImage::valueChangedCompressionRatio);
    connect(m_compressionSlider, &QSlider::sliderReleased, this, &DialogSelectImage::valueChangedCompressionRatio);
    auto* compression = new QHBoxLayout;
    compression->addStretch();
    compression->addWidget(caption);
    compression->addWidget(m_compressionSlider);
    compression->addWidget(m_compressionValue);
    compression->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addLayout(compression);
    return page;
}

void DialogSelectImage::resetModel()
{
    auto model = std::make_unique<ModelImages>(m_controller);
    // The view moves to the new model before the assignment below destroys the old one. setModel()
    // also gives the view a fresh selection model, so the list selection is lost here.
    m_listView->setModel(model.get());
    m_model = std::move(model);
}

bool DialogSelectImage::isImageTotalSizeExceeded(qint64 size, const ControllerFacade& controller)
{
    // Reaching the limit already counts as exceeded: with 100 bytes left, a picture of 99 bytes
    // fits and one of 100 is refused.
    return size + controller.getTotalImageSize() >= imagesTotalSizeLimit;
}

// Serves both the preview and the import, so the two go through the same format and quality.
// m_fileName must be set first, since its suffix names the format.
QByteArray DialogSelectImage::encodeImage(const QPixmap& pixmap) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QByteArray format = QFileInfo(m_fileName).suffix().toLower().toLatin1();
    // Compression runs opposite to quality: a ratio of 30 gives 100 - 30 = 70.
    const int quality = m_compressionSlider->maximum() - m_compressionSlider->value();
    if (!pixmap.save(&buffer, format.constData(), quality))
        return QByteArray();
    return bytes;
}

// Puts the dialog back to the state with no file loaded, then reports the error. The state is
// emptied before the message box opens, so what is behind the box already matches it.
void DialogSelectImage::clearSelection(const QString& messageId)
{
    m_fileName.clear();
    m_sourcePixmap = QPixmap();
    m_previewPixmap = QPixmap();
    m_preview->clear();
    m_rotateLeft->setEnabled(false);
    m_rotateRight->setEnabled(false);
    CustomMessageBox::error(this, Common::tr(messageId), Common::tr("ID_RESSTR_CUSTOMMESSAGEBOX_TITLEERROR"));
}

void DialogSelectImage::clickedSelectImage()
{
    const QString path = m_fileChooser ? m_fileChooser() : QString();
    if (path.isEmpty())
        return;
    // From here on the earlier selection is given up, even if the new file fails to load. The name
    // alone is kept: its suffix selects the format, and it is stored along with the imported
    // bytes.
    m_fileName = QFileInfo(path).fileName();
    m_sourcePixmap = QPixmap();
    m_previewPixmap = QPixmap();
    // Decoded by the picture decoder straight at the size it is imported
    // at, within the bound that size sets; the dialog waits for each answer
    // in a local event loop (bounded by the decoder's deadline).
    QImage picture;
    QByteArray bytes;
    Common::PictureCheck check = Common::readPictureFileBytes(path, bytes);
    QZCFileImagesCacheWithScale& decoder = QZCFileImagesCacheWithScale::instance();
    if (check == Common::PictureCheck::Ok) {
        // A first request gets just the declared size, from which the bound for the real decoding
        // is worked out; `check` carries the outcome of each step, and a failure skips the steps
        // after it.
        PictureDecoder::Request sizeOnly;
        sizeOnly.bytes = bytes;
        const PictureDecoder::Result declared = decoder.answerNow(std::move(sizeOnly), true);
        check = declared.check;
        if (check == Common::PictureCheck::Ok) {
            PictureDecoder::Request request;
            request.bytes = bytes;
            request.shownSize = Common::fittedToMaximumSize(declared.declared);
            PictureDecoder::Result decoded = decoder.answerNow(std::move(request));
            check = decoded.check;
            picture = std::move(decoded.image);
        }
    }
    switch (check) {
    case Common::PictureCheck::TooLarge:
        clearSelection(QStringLiteral("ID_RESSTR_DIALOGSELECTIMAGE_MESSAGEIMAGETOOLARGE"));
        return;
    case Common::PictureCheck::Unreadable:
    case Common::PictureCheck::NoMemory:
    case Common::PictureCheck::Unavailable:
        clearSelection(QStringLiteral("ID_RESSTR_DIALOGSELECTIMAGE_MESSAGEFAILEDTOLOADIMAGE"));
        return;
    case Common::PictureCheck::Ok:
        break;
    }
    m_sourcePixmap = QPixmap::fromImage(picture);
    Common::fitImageToMaximumSize(m_sourcePixmap);
    rebuildPreview();
    m_rotateLeft->setEnabled(true);
    m_rotateRight->setEnabled(true);
}

void DialogSelectImage::rebuildPreview()
{
    m_previewPixmap = Common::scaledPixmap(m_sourcePixmap, m_preview->size(), Qt::KeepAspectRatio);
    updatePreview();
}

void DialogSelectImage::updatePreview()
{
    if (m_fileName.isEmpty())
        return;
    QPixmap shown;
    // Encoding and loading the pixmap again makes the effect of the compression visible. A format
    // that cannot be written yields no bytes, and the preview then shows an empty pixmap.
    shown.loadFromData(encodeImage(m_previewPixmap));
    m_preview->setPixmap(shown);
}

void DialogSelectImage::rotate(qreal angle)
{
    if (m_fileName.isEmpty())
        return;
    // The turn is applied to the source, so it adds to earlier turns and ends up in the imported
    // picture.
    m_sourcePixmap = m_sourcePixmap.transformed(QTransform().rotate(angle), Qt::FastTransformation);
    rebuildPreview();
}

void DialogSelectImage::clickedRotateLeftImage()
{
    rotate(-90);
}

void DialogSelectImage::clickedRotateRightImage()
{
    rotate(90);
}

void DialogSelectImage::clickedImagesListView()
{
    const QModelIndexList selected = m_listView->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    Q_EMIT clickedAlreadyImportedImage({settingsType, selected.first().data(ModelImages::imageIdRole).toString()});
}

void DialogSelectImage::valueChangedCompressionRatio()
{
    // A drag would otherwise save the setting and encode the preview at each step; sliderReleased
    // comes once the slider is up and passes this test.
    if (m_compressionSlider->isSliderDown())
        return;
    const int ratio = m_compressionSlider->value();
    Common::setSettingsValue(compressionKey, ratio);
    m_compressionValue->setText(QStringLiteral("%1%").arg(ratio));
    updatePreview();
}

bool DialogSelectImage::importSelectedFile()
{
    // The full source is encoded here, not the preview, and the size check below counts these
    // compressed bytes, so a higher ratio can make a refused picture fit.
    const QByteArray bytes = encodeImage(m_sourcePixmap);
    if (bytes.isEmpty()) {
        CustomMessageBox::error(this, Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_MESSAGEFAILEDTOLOADIMAGE"),
                                Common::tr("ID_RESSTR_CUSTOMMESSAGEBOX_TITLEERROR"));
        return false;
    }
    if (isImageTotalSizeExceeded(bytes.size(), m_controller)) {
        CustomMessageBox::information(
            this, Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_MESSAGEMAXIMAGESTOTALSIZEREACHED")
                      .arg(ModelImages::formatDataSize(static_cast<double>(m_controller.getTotalImageSize())),
                           ModelImages::formatDataSize(static_cast<double>(imagesTotalSizeLimit))));
        return false;
    }
    const int id = QZCFileImagesCache::instance().addImage(bytes, m_fileName);
    if (id < 0) {
        CustomMessageBox::error(this, Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_MESSAGEFAILEDTOADDIMAGE"),
                                Common::tr("ID_RESSTR_CUSTOMMESSAGEBOX_TITLEERROR"));
        return false;
    }
    // ModelImages holds the ids from its construction, so the new image needs a new model to be
    // listed.
    resetModel();
    m_resultType = settingsType;
    m_resultId = QString::number(id);
    Q_EMIT importedImage(result());
    return true;
}

void DialogSelectImage::clickedOk()
{
    const bool listTab = m_tabs->currentIndex() == 0;
    const QModelIndexList selected =
        listTab ? m_listView->selectionModel()->selectedIndexes() : QModelIndexList();
    // The page in front decides what counts: a loaded file is ignored on the list page, and a list
    // selection is ignored on the import page.
    if (listTab ? selected.isEmpty() : m_fileName.isEmpty()) {
        CustomMessageBox::information(this, Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_MESSAGENOIMAGESELECTED"));
        return;
    }
    if (listTab) {
        m_resultType = settingsType;
        m_resultId = selected.first().data(ModelImages::imageIdRole).toString();
    } else if (!importSelectedFile()) {
        // importSelectedFile() has shown its message; the dialog stays open so that the operator
        // can change the ratio or pick another file.
        return;
    }
    accept();
}
