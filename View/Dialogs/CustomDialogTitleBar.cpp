#include "View/Dialogs/CustomDialogTitleBar.h"

#include "View/Utility/Styles/FontFunctions.h"
#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Styles/StyleSheets.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/TextBuilders.h"
#include "View/Utility/Controls/ClickableLabel.h"
#include "View/Utility/Controls/CustomToolBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>

#include <algorithm>
#include <cmath>

namespace {

QSpacerItem* fixedSpacer()
{
    return new QSpacerItem(Common::scaledSize(5), Common::scaledSize(5), QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace

CustomDialogTitleBar::CustomDialogTitleBar(bool withBackLabel, QWidget* parent)
    : QWidget(parent), m_titleLabel(new QLabel(this)), m_toolBar(new CustomToolBar(this)), m_closeAction(new QAction(this))
{
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::white));
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(51, 51, 51)));
    setPalette(palette);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_titleLabel->setPalette(palette);
    m_titleLabel->setTextFormat(Qt::PlainText);
    // A long title is elided to the room left; it must not widen the dialog.
    m_titleLabel->setMinimumWidth(1);
    Common::setApplicationFont(m_titleLabel, 9);

    if (const QIcon* icon = ResourceImagesCache::instance().icon(QStringLiteral(":/images/side_window_icon/Close_S.svg")))
        m_closeAction->setIcon(*icon);
    m_closeAction->setToolTip(Common::tr(QStringLiteral("ID_RESSTR_DOCKWIDGETTITLEBAR_TOOLTIPCLOSEWINDOW")));
    connect(m_closeAction, &QAction::triggered, this, &CustomDialogTitleBar::clickedClose_);
    m_toolBar->addAction(m_closeAction);

    // The title stands at the left of the bar in every dialog: after the
    // bar's leading gap, or right after the "Back" label while that shows.
    // The label ends in a thin line between the bar's gap on each side, so
    // "Back" and the title never read as one phrase; being the label's own,
    // they leave no room behind when it hides.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addItem(fixedSpacer());
    if (withBackLabel) {
        m_backLabel = new ClickableLabel(this);
        m_backLabel->setTextFormat(Qt::PlainText);
        m_backLabel->setText(Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_DIALOGCONTROLMODELIST_LABELBACK")));
        m_backLabel->setPalette(palette);
        Common::setApplicationFont(m_backLabel, 9);
        // The line is at least a pixel wide whatever the screen's scale; the
        // other sides have none (a side left unsaid would leave the label
        // its native, frameless look, and no line at all).
        m_backLabel->setStyleSheet(QStringLiteral("QLabel {border: none; border-right: %1px solid %2;")
                                       .arg(std::max(1, Common::scaledSize(1)))
                                       .arg(styleSheetGray(141, 255))
                                   + styleSheetPixels(QStringLiteral("padding-right"), 5)
                                   + styleSheetPixels(QStringLiteral("margin-right"), 5) + QLatin1Char('}'));
        layout->addWidget(m_backLabel);
    }
    layout->addWidget(m_titleLabel);
    layout->addStretch();
    layout->addWidget(m_toolBar);
}

void CustomDialogTitleBar::setTitle(const QString& title)
{
    m_title = title;
    // A title names what the dialog shows (a folder, a file, a parameter),
    // often from the file or a device: its tool tip shows it as typed.
    m_titleLabel->setToolTip(Common::plainToolTip(title));
    // A shown bar fits a new title (a pop-up that names the folder it shows)
    // at once; a hidden one when it shows, in the size it has then.
    if (isVisible())
        showTitle();
    else
        m_titleLabel->setText(title);
}

int CustomDialogTitleBar::widthForWholeTitle() const
{
    // The room showTitle leaves for the title, solved for the dialog width.
    int width = m_titleLabel->fontMetrics().horizontalAdvance(m_title)
        + static_cast<int>(std::ceil(1.5 * m_toolBar->sizeHint().width())) + Common::scaledSize(5);
    if (m_backLabel)
        width += m_backLabel->sizeHint().width();
    return width;
}

void CustomDialogTitleBar::clickedClose_()
{
    Q_EMIT clickedClose();
}

void CustomDialogTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT startToMoveDialog(event->globalPos().x(), event->globalPos().y());
    QWidget::mousePressEvent(event);
}

void CustomDialogTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton)
        Q_EMIT moveDialog(event->globalPos().x(), event->globalPos().y());
    QWidget::mouseMoveEvent(event);
}

void CustomDialogTitleBar::showEvent(QShowEvent* event)
{
    showTitle();
    QWidget::showEvent(event);
}

void CustomDialogTitleBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        showTitle();
}

void CustomDialogTitleBar::showTitle()
{
    const QWidget* dialog = parentWidget();
    double limit = (dialog ? dialog->width() : width()) - 1.5 * m_toolBar->width();
    if (m_backLabel)
        limit -= m_backLabel->width();
    m_titleLabel->setText(Common::elideToWidth(m_title, m_titleLabel->fontMetrics(), static_cast<int>(limit)));
}
