/*
 * Feeds a list pop-up from a contact delegate it does not own: showModal installs two lambdas as
 * the row source, refreshes, and blocks in exec until a touched row has been called and accepted
 * or the pop-up closes otherwise.
 */
#include "View/Widgets/DialogContactList.h"

#include "View/Widgets/DelegateContactList.h"
#include "View/Widgets/IContactListDelegate.h"
#include "View/Widgets/ListPopupModel.h"

DialogContactList::DialogContactList(QWidget* parent) : ListViewPopup(parent, false, new DelegateContactList(nullptr)) {}

void DialogContactList::showModal(IContactListDelegate* delegate)
{
    // The lambdas hold the bare pointer, so the delegate must stay alive as long as the model may
    // ask for rows. Showing the same delegate again keeps the source and only refreshes.
    if (m_delegate != delegate) {
        m_delegate = delegate;
        model()->setSource([delegate] { return delegate->contactCount(); },
                           [delegate](int row, int role) -> QVariant {
                               switch (role) {
                               case NameRole:
                                   return QString::fromStdString(delegate->contactName(row));
                               case NumberRole:
                                   return QString::fromStdString(delegate->contactNumber(row));
                               case DefaultRole:
                                   return QString::fromStdString(delegate->contactDefault(row));
                               default:
                                   return {};
                               }
                           });
    }
    updateView();
    exec();
}

void DialogContactList::updateView()
{
    if (m_delegate)
        refreshList(QString::fromStdString(m_delegate->listTitle()), m_delegate->isOnline());
}

void DialogContactList::rowTouched(int row)
{
    if (!m_delegate)
        return;
    m_delegate->callContact(row);
    accept();
}
