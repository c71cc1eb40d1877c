#pragma once

#include "View/Widgets/ListPopupDialog.h"
#include "View/Widgets/ListPopupSizing.h"

class ListPopupModel;
class ListRowDelegate;
class QListView;

// A list pop-up whose page is a list view of the control's rows. A touched
// row (exactly one selected, valid index) clears the selection and goes to
// rowTouched. The refresh shows the title, the page the device state asks
// for, repaints every row, enables the list and makes the pop-up as tall as
// its rows up to its full height, beyond which the list scrolls. The list
// opens on its first row.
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
    void showEvent(QShowEvent* event) override;

private:
    void clickedListView();

    ListPopupModel* m_model;
    QListView* m_view;
    ListPopupSizing m_sizing;
};
