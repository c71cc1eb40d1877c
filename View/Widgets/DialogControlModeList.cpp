#include "View/Widgets/DialogControlModeList.h"

#include "View/Dialogs/CustomDialogTitleBar.h"
#include "View/Utility/Controls/ClickableLabel.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/DelegateControlModeList.h"
#include "View/Widgets/IControlModeListDelegate.h"
#include "View/Widgets/ListPopupModel.h"

#include <QListView>
#include <QScrollBar>

namespace {

constexpr std::chrono::seconds defaultAnswerWait(5);

} // namespace

DialogControlModeList::DialogControlModeList(QWidget* parent)
    : ListViewPopup(parent, true, new DelegateControlModeList(nullptr),
                    Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_DIALOGCONTROLMODELIST_LABELFOLDERISEMPTY")))
{
    m_answerWait.setSingleShot(true);
    m_answerWait.setInterval(defaultAnswerWait);
    connect(&m_answerWait, &QTimer::timeout, this, &DialogControlModeList::enableList);
    connect(listView()->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &DialogControlModeList::updateVisibleItems);
    if (ClickableLabel* back = titleBar()->backLabel())
        connect(back, &ClickableLabel::clicked, this, &DialogControlModeList::clickedBack);
}

void DialogControlModeList::setAnswerWait(std::chrono::milliseconds wait)
{
    m_answerWait.setInterval(wait);
}

void DialogControlModeList::showModal(IControlModeListDelegate* delegate)
{
    if (m_delegate != delegate) {
        m_delegate = delegate;
        model()->setSource([delegate] { return delegate->itemCount(); },
                           [delegate](int row, int role) -> QVariant {
                               switch (role) {
                               case Qt::DisplayRole:
                                   return QString::fromStdString(delegate->itemName(row));
                               // The device names its folders and files: the
                               // tool tip shows the name as typed.
                               case Qt::ToolTipRole:
                                   return Common::plainToolTip(QString::fromStdString(delegate->itemName(row)));
                               case FolderRole:
                                   return delegate->isFolder(row);
                               case CurrentRole:
                                   return delegate->isCurrentItem(row);
                               default:
                                   return {};
                               }
                           },
                           [delegate](int row) { return delegate->isItemDisabled(row); });
    }
    showFirstRow();
    updateView();
    updateVisibleItems();
    exec();
}

void DialogControlModeList::updateView()
{
    if (m_delegate) {
        const std::string path = m_delegate->currentPath();
        const int count = m_delegate->itemCount();
        // The control rebuilt its rows for another folder and asked for the
        // first ones: the list shows them, not the old folder's place.
        if (path != m_shownPath || count != m_shownCount) {
            m_shownPath = path;
            m_shownCount = count;
            showFirstRow();
        }
        // The title bar names the folder; before the device reports one
        // (offline, or online before its first list) it names the list.
        const QString title = path.empty()
            ? Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRACKLISTBUTTON"))
            : QString::fromStdString(path);
        // A folder the device reported (it has a path) without entries.
        refreshList(title, m_delegate->isOnline(), count == 0 && !path.empty());
        if (ClickableLabel* back = titleBar()->backLabel())
            back->setVisible(m_delegate->canGoBack());
    }
    enableList();
}

void DialogControlModeList::updateVisibleItems()
{
    if (!m_followScrolling || !m_delegate || m_delegate->itemCount() <= 0)
        return;
    const QModelIndex top = listView()->indexAt(QPoint(0, 0));
    if (top.isValid())
        m_delegate->loadItemsAround(top.row());
}

void DialogControlModeList::showFirstRow()
{
    m_followScrolling = false;
    listView()->scrollToTop();
    m_followScrolling = true;
}

void DialogControlModeList::rowTouched(int row)
{
    if (!m_delegate)
        return;
    // A folder the device opens disables the list until its answer; one
    // the device does not act on leaves the list as it is.
    const bool folder = m_delegate->isFolder(row);
    if (m_delegate->selectItem(row) && folder)
        waitForAnswer();
    if (m_delegate->isPlayable(row))
        accept();
}

void DialogControlModeList::clickedBack()
{
    if (m_delegate && m_delegate->goBack())
        waitForAnswer();
}

void DialogControlModeList::waitForAnswer()
{
    listView()->setEnabled(false);
    if (ClickableLabel* back = titleBar()->backLabel())
        back->setEnabled(false);
    m_answerWait.start();
}

void DialogControlModeList::enableList()
{
    m_answerWait.stop();
    listView()->setEnabled(true);
    if (ClickableLabel* back = titleBar()->backLabel())
        back->setEnabled(true);
}
