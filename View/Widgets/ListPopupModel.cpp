/*
 * Passes a list view's questions on to functions set by the dialog, and remembers only the row
 * count last announced to the view.
 */
#include "View/Widgets/ListPopupModel.h"

ListPopupModel::ListPopupModel(QObject* parent) : QAbstractListModel(parent) {}

void ListPopupModel::setSource(CountFunction count, DataFunction data, DisabledFunction disabled)
{
    beginResetModel();
    m_count = std::move(count);
    m_data = std::move(data);
    m_disabled = std::move(disabled);
    endResetModel();
    // Counted with the new functions in place, so that the next refreshAll compares with what the
    // reset showed.
    m_shownRows = rowCount();
}

int ListPopupModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_count)
        return 0;
    return std::max(m_count(), 0);
}

QVariant ListPopupModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_data || index.row() >= rowCount())
        return {};
    return m_data(index.row(), role);
}

Qt::ItemFlags ListPopupModel::flags(const QModelIndex& index) const
{
    if (index.isValid() && m_disabled && m_disabled(index.row()))
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index);
}

void ListPopupModel::refreshAll()
{
    // For example, 5 rows becoming 7 reset the model, while 5 staying 5 emit dataChanged for rows
    // 0 to 4.
    const int rows = rowCount();
    if (rows != m_shownRows) {
        beginResetModel();
        endResetModel();
        m_shownRows = rows;
    } else if (rows > 0) {
        Q_EMIT dataChanged(index(0), index(rows - 1));
    }
}
