/*
 * Builds the stack of pages inside a fixed-size pop-up and picks the one to show from the device
 * state. A derived dialog calls installPage once, then showOnlinePage at each refresh.
 */
#include "View/Widgets/ListPopupDialog.h"

#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QLabel* centredLabel(const QString& text)
{
    QLabel* label = Common::plainLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

ListPopupDialog::ListPopupDialog(QWidget* parent, bool backButton)
    : CustomDialog(parent, true, false), m_backButton(backButton)
{
}

void ListPopupDialog::installPage(QWidget* page, const QString& emptyText)
{
    // The order of the addWidget calls has to match the Page enumeration: the kind's page gets
    // index 0, the offline text 1 and the optional empty text 2.
    m_stack = new QStackedWidget;
    m_stack->addWidget(page);
    m_stack->addWidget(
        centredLabel(Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_DIALOGCONTROLMODELIST_LABELDEVICEISOFFLINE"))));
    if (!emptyText.isEmpty())
        m_stack->addWidget(centredLabel(emptyText));
    m_stack->setCurrentIndex(OfflinePage);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack);
    setContentLayout(layout);
    setFixedSize(Common::scaledSize(426), Common::scaledSize(625));
}

void ListPopupDialog::showOnlinePage(bool online, bool empty)
{
    if (!m_stack)
        return;
    if (!online)
        m_stack->setCurrentIndex(OfflinePage);
    else if (empty && m_stack->count() > EmptyPage)
        m_stack->setCurrentIndex(EmptyPage);
    else
        m_stack->setCurrentIndex(KindPage);
}

int ListPopupDialog::currentPage() const
{
    return m_stack ? m_stack->currentIndex() : OfflinePage;
}
