/*
 * Feeds the list's model straight from the delegate, without keeping a copy of the calls.
 * showModal() connects the model to the delegate, refreshes the title and online state, and runs
 * the pop-up. A touched row goes back to the same delegate by its index, so the row numbers of the
 * model and the delegate must agree.
 */
#include "View/Widgets/DialogRecentList.h"

#include "View/Widgets/DelegateRecentList.h"
#include "View/Widgets/IRecentListDelegate.h"
#include "View/Widgets/ListPopupModel.h"

DialogRecentList::DialogRecentList(QWidget* parent) : ListViewPopup(parent, false, new DelegateRecentList(nullptr)) {}

void DialogRecentList::showModal(IRecentListDelegate* delegate)
{
    // The source is replaced only when the delegate changes. Its functions hold the bare pointer,
    // so the delegate must outlive their use by the model.
    if (m_delegate != delegate) {
        m_delegate = delegate;
        model()->setSource([delegate] { return delegate->recentCount(); },
                           [delegate](int row, int role) -> QVariant {
                               switch (role) {
                               case NameRole:
                                   return QString::fromStdString(delegate->recentName(row));
                               case NumberRole:
                                   return QString::fromStdString(delegate->recentNumber(row));
                               case TypeRole:
                                   return QString::fromStdString(delegate->recentType(row));
                               case TimeRole:
                                   return QString::fromStdString(delegate->recentTime(row));
                               case DurationRole:
                                   return QString::fromStdString(delegate->recentDuration(row));
                               // Any other role, Qt::DisplayRole included, gets an invalid
                               // QVariant.
                               default:
                                   return {};
                               }
                           });
    }
    updateView();
    exec();
}

void DialogRecentList::updateView()
{
    if (m_delegate)
        refreshList(QString::fromStdString(m_delegate->listTitle()), m_delegate->isOnline());
}

void DialogRecentList::rowTouched(int row)
{
    if (!m_delegate)
        return;
    // The call is requested before the pop-up closes.
    m_delegate->callRecent(row);
    accept();
}
