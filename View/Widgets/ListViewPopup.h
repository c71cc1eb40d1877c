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
// its rows up to its full height, beyond which the list scrolls; one that
// grows or shrinks while it shows keeps its place. The list opens on its
// first row.
class ListViewPopup : public ListPopupDialog
{
    Q_OBJECT

public:
    // `emptyText`, when given, is what the pop-up says in place of a list
    // the kind finds empty (see refreshList).
    ListViewPopup(QWidget* parent, bool backButton, ListRowDelegate* rowDelegate,
                  const QString& emptyText = QString());

    QListView* listView() const { return m_view; }
    ListPopupModel* model() const { return m_model; }

protected:
    // `empty`: the list has nothing to show, and says so with the empty
    // text where the kind gives one.
    void refreshList(const QString& title, bool online, bool empty = false);
    virtual void rowTouched(int row) = 0;
    void showEvent(QShowEvent* event) override;

private:
    void clickedListView();

    ListPopupModel* m_model;
    QListView* m_view;
    ListPopupSizing m_sizing;
};
