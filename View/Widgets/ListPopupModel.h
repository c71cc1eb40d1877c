#pragma once

#include <QAbstractListModel>

#include <functional>

// The item model of a list pop-up: it holds no rows of its own but reads
// the row count, the texts per role and the rows' flags through the
// functions its dialog gives, so every paint shows the control's current
// rows. Until the functions are set it has no rows. GUI thread.
class ListPopupModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using CountFunction = std::function<int()>;
    using DataFunction = std::function<QVariant(int row, int role)>;
    using DisabledFunction = std::function<bool(int row)>;

    explicit ListPopupModel(QObject* parent = nullptr);

    void setSource(CountFunction count, DataFunction data, DisabledFunction disabled = {});

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // A disabled row can be neither chosen nor selected.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Every row may have changed. A changed row count resets the model (so
    // the view learns the new rows); otherwise the rows' data changes in
    // place, which keeps the view's scroll position.
    void refreshAll();

private:
    CountFunction m_count;
    DataFunction m_data;
    DisabledFunction m_disabled;
    int m_shownRows = 0;
};
