#pragma once

#include "View/Widgets/ListViewPopup.h"

#include <QTimer>

#include <chrono>
#include <string>

class IControlModeListDelegate;

// The track-list pop-up: the entries of the current folder with the folder
// path as title ("Track List" while there is no folder path) and a Back
// button below the top level. Scrolling asks for
// the entries coming into view. Touching a folder or Back disables the list
// until the device's next delivery refreshes it (or the pop-up is opened
// again, or the wait runs out, so a request the device does not answer
// never leaves it disabled), unless the device's family does not act on the
// request: then the list stays as it is. Touching a playable entry closes
// the pop-up. The list opens on its first row, and shows another folder
// (another path or entry count) from its first row too; a folder without
// entries says "Folder is empty".
class DialogControlModeList : public ListViewPopup
{
    Q_OBJECT

public:
    enum Role { FolderRole = Qt::UserRole + 1, CurrentRole };

    explicit DialogControlModeList(QWidget* parent);

    void showModal(IControlModeListDelegate* delegate);
    void updateView() override;

    // How long the list stays disabled without an answer.
    void setAnswerWait(std::chrono::milliseconds wait);
    bool isWaitingForAnswer() const { return m_answerWait.isActive(); }
    // The wait itself (a test fires it instead of waiting it out).
    QTimer& answerWaitTimer() { return m_answerWait; }
    // Asks for the entries from the topmost visible row on.
    void updateVisibleItems();
    void clickedBack();

protected:
    void rowTouched(int row) override;

private:
    void waitForAnswer();
    void enableList();
    // Shows the list from its first row without asking for entries: the
    // control asks for a new folder's first entries itself, and opening
    // asks once the list is there.
    void showFirstRow();

    IControlModeListDelegate* m_delegate = nullptr;
    QTimer m_answerWait;
    // The folder the list shows: its path and entry count.
    std::string m_shownPath;
    int m_shownCount = 0;
    bool m_followScrolling = true;
};
