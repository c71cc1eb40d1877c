#include "View/Widgets/ListPopupDialog.h"

#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/StringConversions.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

ListPopupDialog::ListPopupDialog(QWidget* parent, bool backButton)
    : CustomDialog(parent, true, false), m_backButton(backButton)
{
}

void ListPopupDialog::installPage(QWidget* page)
{
    m_stack = new QStackedWidget;
    m_stack->addWidget(page);
    auto* offline =
        new QLabel(Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_DIALOGCONTROLMODELIST_LABELDEVICEISOFFLINE")));
    offline->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(offline);
    m_stack->setCurrentIndex(1);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack);
    setContentLayout(layout);
    setFixedSize(Common::scaledSize(426), Common::scaledSize(625));
}

void ListPopupDialog::showOnlinePage(bool online)
{
    if (m_stack)
        m_stack->setCurrentIndex(online ? 0 : 1);
}

int ListPopupDialog::currentPage() const
{
    return m_stack ? m_stack->currentIndex() : 1;
}
