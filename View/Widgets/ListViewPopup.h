#pragma once

#include "View/Widgets/ListPopupDialog.h"

class ListPopupModel;
class ListRowDelegate;
class QListView;

// A list pop-up whose page is a list view of the control's rows. A touched
// row (exactly one selected, valid index) clears the selection and goes to
// rowTouched. The refresh shows the title, the page the device state asks
// for, repaints every row and enables the list.
class ListViewPopup : public ListPopupDialog
{
    Q_OBJECT

public:
    ListViewPopup(QWidget* parent, bool backButton, ListRowDelegate* rowDelegate);

    QListView* listView() const { return m_view; }
    ListPopupModel* model() const { return m_model; }

protected:
    void refreshList(const QString& title, bool online);
    virtual void rowTouched(int row) = 0;

private:
    void clickedListView();

    ListPopupModel* m_model;
    QListView* m_view;
};
