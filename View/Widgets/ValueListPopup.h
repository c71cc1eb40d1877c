#pragma once

#include "View/Dialogs/CustomDialog.h"
#include "View/Widgets/ListPopupSizing.h"

#include <string>

class IWidgetControl;
class QListWidget;
class QListWidgetItem;

// The list from which the operator picks an entry of a parameter whose
// value table names its entries (a "List" table): each row shows an entry's
// display text and carries its device value; a tap sends that value through
// the line edit's control and closes the list, even for the current entry.
// A table whose texts and values differ in number gives an empty list. The
// list is as tall as its rows up to a full height, beyond which it scrolls,
// and opens centred over the page with its current entry as the top row (as
// far as it scrolls), or its first when none is current. Escape closes it (on its release, see
// CustomDialog). GUI thread; exec() runs it modally.
class ValueListPopup : public CustomDialog
{
    Q_OBJECT

public:
    ValueListPopup(IWidgetControl* control, const std::string& modelName, const std::string& parameterKey,
                   const std::string& title, QWidget* parent);

    // Makes the first row showing `text` current and, while the list
    // shows, scrolls it into view; no match leaves the list.
    void selectText(const QString& text);

    // A row's height, whatever the screen's scale.
    static constexpr int rowHeight = 32;

    QListWidget* list() const { return m_list; }
    double aspectRatio() const override { return 0; }

public Q_SLOTS:
    void listItemClicked(QListWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeOnEscape() override;
    bool opensCentred() const override { return true; }

private:
    void fillItems();

    IWidgetControl* m_control;
    QListWidget* m_list;
    std::string m_modelName;
    std::string m_parameterKey;
    ListPopupSizing m_sizing;
};
