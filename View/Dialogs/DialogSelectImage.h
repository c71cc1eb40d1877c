#pragma once

#include "View/Dialogs/CustomDialog.h"
#include "View/Utility/Images/ImageReference.h"
#include "Pictures/PictureLimits.h"

#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>

class ControllerFacade;
class ModelImages;
class QLabel;
class QListView;
class QPushButton;
class QSlider;
class QTabWidget;

// The "Select Image" dialog: picks an image already stored in the project, or
// imports a picture file (shrunk into 3000 x 2000, rotated and compressed as
// the operator chooses). The result is read after the dialog has closed.
class DialogSelectImage : public CustomDialog
{
    Q_OBJECT

public:
    // The project's images may hold less than this many bytes in all.
    static constexpr qint64 imagesTotalSizeLimit = Common::projectImagesSizeLimit;

    DialogSelectImage(QWidget* parent, ControllerFacade& controller);
    ~DialogSelectImage() override;

    double aspectRatio() const override;

    // The chosen image; an empty pair when none.
    ImageReference result() const { return {m_resultType, m_resultId}; }

    // Replaces the file dialog (tests, other front ends).
    void setFileChooser(std::function<QString()> chooser) { m_fileChooser = std::move(chooser); }

    // The picture bytes in the format of the file's suffix at the quality
    // 100 - compression ratio; empty when the format cannot be written.
    QByteArray encodeImage(const QPixmap& pixmap) const;

    QTabWidget* tabs() const { return m_tabs; }
    QListView* listView() const { return m_listView; }
    QLabel* preview() const { return m_preview; }
    QSlider* compressionSlider() const { return m_compressionSlider; }
    QPushButton* rotateLeftButton() const { return m_rotateLeft; }
    QPushButton* rotateRightButton() const { return m_rotateRight; }
    const QPixmap& sourcePixmap() const { return m_sourcePixmap; }

    // True when `size` more bytes would bring the project's images to the limit.
    static bool isImageTotalSizeExceeded(qint64 size, const ControllerFacade& controller);

Q_SIGNALS:
    void clickedAlreadyImportedImage(ImageReference image);
    void importedImage(ImageReference image);

public Q_SLOTS:
    void clickedOk();
    void clickedSelectImage();
    void clickedRotateLeftImage();
    void clickedRotateRightImage();
    void clickedImagesListView();
    void valueChangedCompressionRatio();

private:
    QWidget* buildListPage();
    QWidget* buildFolderPage();
    void resetModel();
    void rotate(qreal angle);
    void rebuildPreview();
    void updatePreview();
    void clearSelection(const QString& messageId);
    bool importSelectedFile();

    ControllerFacade& m_controller;
    std::unique_ptr<ModelImages> m_model;
    QString m_fileName;
    QTabWidget* m_tabs = nullptr;
    QListView* m_listView = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_compressionValue = nullptr;
    QSlider* m_compressionSlider = nullptr;
    QPixmap m_sourcePixmap;
    QPixmap m_previewPixmap;
    QString m_resultType;
    QString m_resultId;
    QPushButton* m_rotateLeft = nullptr;
    QPushButton* m_rotateRight = nullptr;
    std::function<QString()> m_fileChooser;
};
