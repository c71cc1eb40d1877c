/*
 * Feeds the project's images to a list view from ids copied at construction, with names,
 * thumbnails and sizes fetched from QZCFileImagesCache on demand. data() hands the waiter m_landed
 * to the cache with a thumbnail request; when the waiter calls back, the rows are announced as
 * changed and the view asks again.
 */
#include "View/Dialogs/ModelImages.h"

#include "Controller/ControllerFacade.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/TextBuilders.h"

#include <QStringList>

ModelImages::ModelImages(ControllerFacade& controller, QObject* parent)
    : QAbstractListModel(parent)
    , m_imageIds(controller.getImageIds())
    , m_landed(std::make_unique<PictureWaiter>([this] {
        // The callback does not say which picture arrived, so the whole range is announced. An
        // empty list is left out, as index(-1) would be no valid row.
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole, Qt::ToolTipRole});
    }))
{
}

ModelImages::~ModelImages() = default;

int ModelImages::rowCount(const QModelIndex& parent) const
{
    // A list has no children, so a valid parent has 0 rows.
    return parent.isValid() ? 0 : static_cast<int>(m_imageIds.size());
}

QVariant ModelImages::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    const int id = m_imageIds[static_cast<std::size_t>(index.row())];
    QZCFileImagesCache& cache = QZCFileImagesCache::instance();
    switch (role) {
    case Qt::DisplayRole:
        return Common::elideText(cache.imageName(id), 12, 4);
    case Qt::DecorationRole:
        return cache.thumbnail(id, *m_landed);
    case Qt::ToolTipRole: {
        const QSize size = cache.imageSize(id);
        // The picture's name is the file's: the tool tip shows it as typed.
        return Common::plainToolTip(Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_TOOLTIPFORMAT")
                                        .arg(cache.imageName(id),
                                             QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()),
                                             formatDataSize(cache.imageDataSize(id))));
    }
    case imageIdRole:
        return QString::number(id);
    default:
        return QVariant();
    }
}

QString ModelImages::formatDataSize(double bytes)
{
    // Looked up at the first call and kept from then on.
    static const QStringList units{Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_IMAGESIZEUNITBYTES"),
                                   Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_IMAGESIZEUNITKB"),
                                   Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_IMAGESIZEUNITMB"),
                                   Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_IMAGESIZEUNITGB"),
                                   Common::tr("ID_RESSTR_DIALOGSELECTIMAGE_IMAGESIZEUNITTB")};
    float value = static_cast<float>(bytes);
    int unit = 0;
    // 1536 becomes 1.50 of the second unit. The index must not pass the list, so a value too large
    // for the last unit stays in it.
    while (value >= 1024 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(static_cast<double>(value), 0, 'f', 2).arg(units[unit]);
}
