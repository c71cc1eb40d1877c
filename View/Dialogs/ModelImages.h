#pragma once

#include <QAbstractListModel>

#include <memory>
#include <vector>

class ControllerFacade;
class PictureWaiter;

// The images of the open project as a list: a snapshot of the image ids
// taken at construction; a changed project gets a new model. Thumbnails
// and sizes are decoded off the GUI thread: a row shows them once they
// land (its data is told changed then).
class ModelImages : public QAbstractListModel
{
    Q_OBJECT

public:
    // The role that holds the image id in decimal.
    static constexpr int imageIdRole = Qt::UserRole + 1;

    explicit ModelImages(ControllerFacade& controller, QObject* parent = nullptr);
    ~ModelImages() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // "%1 %2": the size with two decimals in bytes, KB, MB, GB or TB.
    static QString formatDataSize(double bytes);

private:
    std::vector<int> m_imageIds;
    std::unique_ptr<PictureWaiter> m_landed;
};
