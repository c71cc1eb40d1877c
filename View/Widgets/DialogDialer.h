#pragma once

#include "View/Widgets/ListPopupDialog.h"

#include <array>

class IDialerDelegate;
class QLineEdit;
class QPushButton;

// The dialer pop-up: a display with a clear key above a telephone keypad
// (1 2 3, 4 5 6, 7 8 9, * 0 #) and a call key. Without a call in progress
// the keys build a number and the call key dials it and closes the pop-up;
// during a call each key also sends its tone and the call key does
// nothing. The display is emptied whenever the pop-up closes and whenever a
// refresh finds no call in progress.
class DialogDialer : public ListPopupDialog
{
    Q_OBJECT

public:
    explicit DialogDialer(QWidget* parent);

    void showModal(IDialerDelegate* delegate);
    void updateView() override;
    bool closeWithTitleBarOnLock() const override { return true; }

    QLineEdit* display() const { return m_display; }
    QPushButton* clearKey() const { return m_clearKey; }
    // Key i of "1".."9", "*", "0", "#".
    QPushButton* numberKey(int i) const { return m_numberKeys.at(static_cast<std::size_t>(i)); }
    QPushButton* callKey() const { return m_callKey; }

private:
    void clickedNumberButton(QPushButton* key);
    void clickedClearButton();
    void clickedCallButton();
    void closeDialog();

    IDialerDelegate* m_delegate = nullptr;
    QLineEdit* m_display;
    QPushButton* m_clearKey;
    std::array<QPushButton*, 12> m_numberKeys {};
    QPushButton* m_callKey;
};
