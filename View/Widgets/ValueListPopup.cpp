#include "View/Widgets/ValueListPopup.h"

#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Utility/Styles/StyleSheets.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/IWidgetControl.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

ValueListPopup::ValueListPopup(IWidgetControl* control, const std::string& modelName,
                               const std::string& parameterKey, const std::string& title, QWidget* parent)
    : CustomDialog(parent, true, false)
    , m_control(control)
    , m_list(new QListWidget(this))
    , m_modelName(modelName)
    , m_parameterKey(parameterKey)
    , m_sizing(*this, *m_list, Common::scaledSize(426), Common::scaledSize(625), rowHeight)
{
    m_list->setAlternatingRowColors(true);
    auto* content = new QVBoxLayout;
    content->addWidget(m_list);
    setContentLayout(content);
    fillItems();
    setTitle(Common::toQString(title));
    setStyleSheet(styleSheet() + styleSheetListWidget());
    connect(m_list, &QListWidget::itemClicked, this, &ValueListPopup::listItemClicked);
    // As tall as its rows, up to the full height beyond which the list
    // scrolls: a short table opens no empty area over the page.
    m_sizing.fitToRows();
}

void ValueListPopup::fillItems()
{
    if (!m_control)
        return;
    const ValueTableLink& link = ValueTableLink::current();
    const std::vector<std::int32_t> contacts = link.contactValues(m_modelName, m_parameterKey);
    const std::vector<std::string> texts = link.physicalValues(m_modelName, m_parameterKey);
    if (contacts.size() != texts.size())
        return;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* item = new QListWidgetItem(Common::toQString(texts[i]), m_list);
        item->setData(Qt::UserRole, static_cast<int>(contacts[i]));
        item->setSizeHint(QSize(m_list->width(), rowHeight));
    }
}

void ValueListPopup::selectText(const QString& text)
{
    const QList<QListWidgetItem*> found = m_list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    m_list->setCurrentItem(found.front());
    // A hidden list is not laid out at its height yet: scrolled now, it
    // would keep a position its height never needed. It opens on the
    // current entry instead (showEvent).
    if (m_list->isVisible())
        m_list->scrollToItem(found.front(), QAbstractItemView::EnsureVisible);
}

void ValueListPopup::listItemClicked(QListWidgetItem* item)
{
    if (!m_control || !item)
        return;
    m_control->setValue(item->data(Qt::UserRole).toInt());
    hide();
}

void ValueListPopup::keyPressEvent(QKeyEvent* event)
{
    // Escape closes on its release (CustomDialog).
    if (event->key() == Qt::Key_Escape) {
        CustomDialog::keyPressEvent(event);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ValueListPopup::showEvent(QShowEvent* event)
{
    CustomDialog::showEvent(event);
    // Now that the list has its height.
    m_sizing.openAt(m_list->currentIndex());
}

void ValueListPopup::closeOnEscape()
{
    hide();
}
