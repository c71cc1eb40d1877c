#pragma once

#include "Model/DictionaryType.h"
#include "View/Widgets/ButtonControlBase.h"
#include "View/Widgets/ListPopupDialog.h"

#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

class QWidget;

// The control shared by the buttons that open a list pop-up (contact list,
// recent calls, dialer, track list). The button always shows its off look;
// a touch released on it opens the kind's pop-up, but only when a parameter
// is assigned. The control keeps the rows the device delivered last (copies,
// read by the pop-up while it paints) and the pop-up, which is created on
// first use and kept until the control goes.
//
// GUI thread, apart from the device-state calls: when the device goes
// offline, forgetting the rows and refreshing the pop-up are queued to the
// GUI thread.
class ItemListBase : public QObject, public ButtonControlBase
{
    Q_OBJECT

public:
    ItemListBase(IWidget* widget, StatusIndicator* statusIndicator);
    ~ItemListBase() override;

    ButtonState state() const override { return false; }
    void pressed() override;

    // Opens the kind's pop-up; returns when it closes.
    virtual void showPopup() = 0;

    // "Loading..." when a parameter is assigned, else empty.
    const std::string& loadingLabel() const { return m_loadingLabel; }
    const std::vector<DictionaryType>& rows() const { return m_rows; }
    // The device reports normal (offline and emergency are not).
    bool isOnline() const;
    ListPopupDialog* popup() const { return m_popup; }

public Q_SLOTS:
    // Refreshes the pop-up when it exists.
    void reload();

protected:
    // Whole-list replacement: the rows under the delivered list key, in
    // order; an empty delivery empties the list. The pop-up is refreshed.
    void replaceRows(const DictionaryType& delivered);
    std::vector<DictionaryType>& mutableRows() { return m_rows; }
    // A text of a row; empty for a row that does not exist.
    std::string rowText(int index, DictionaryType::Key key) const;
    bool hasRow(int index) const { return index >= 0 && static_cast<std::size_t>(index) < m_rows.size(); }

    // The pop-up's parent: the first view that shows the button's scene, or
    // none (a parentless dialog) when no view shows it.
    QWidget* popupParent() const;
    // The kind's pop-up in `dialog`, created on first use with the parent
    // above; the control deletes it when it goes.
    template <class Dialog>
    Dialog& popupOf(Dialog*& dialog)
    {
        if (!dialog) {
            dialog = new Dialog(popupParent());
            m_popup = dialog;
        }
        return *dialog;
    }

    // Requests for parameter 0.
    void sendCallControl(const std::string& text, int action);
    // True when an answer is to come.
    bool requestListInfo(int type, int value);

    // What the device going offline clears, on the GUI thread.
    virtual void forgetRows() { m_rows.clear(); }

private:
    void deviceStatusChanged(int status) override;

    std::string m_loadingLabel;
    std::vector<DictionaryType> m_rows;
    QPointer<ListPopupDialog> m_popup;
};
