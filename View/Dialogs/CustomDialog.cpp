#include "View/Dialogs/CustomDialog.h"

#include "View/Dialogs/CustomDialogTitleBar.h"
#include "View/Utility/System/ApplicationSettings.h"
#include "View/Utility/Link/SessionLink.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Styles/StyleSheets.h"
#include "View/Utility/System/ShellHooks.h"
#include "View/Utility/Geometry/WidgetHelpers.h"
#include "View/Utility/Controls/ResizeHandle.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopWidget>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

const QColor frameColour(51, 51, 51);

// Until the main window is shown, dialogs belong to the desktop.
QWidget* dialogParent(QWidget* requested)
{
    const ShellHooks& hooks = ShellHooks::instance();
    if (hooks.mainWindowShown && hooks.mainWindowShown())
        return requested;
    return QApplication::desktop();
}

// The buttons of a dialog's button box (OK, Cancel, Yes, No...) are tapped
// with a finger: at least 40 pixels high, more where the screen's font is
// larger.
QString fingerSizedButtonBoxButtons()
{
    const int height = std::max(40, Common::scaledSize(40));
    return QStringLiteral("QDialogButtonBox QPushButton {min-height: %1px;}").arg(height);
}

// A radio button is one choice of several, drawn with a round indicator
// apart from a check box's square one. The dialog sheet gives both the box
// pictures; these rules, later in the sheet, give radio buttons round ones.
QString roundRadioButtonIndicators()
{
    return QStringLiteral("QRadioButton::indicator:unchecked {")
        + styleSheetImageUrl(QStringLiteral("image"), QStringLiteral("other/radio.svg"))
        + QStringLiteral("}QRadioButton::indicator:checked {")
        + styleSheetImageUrl(QStringLiteral("image"), QStringLiteral("other/radio_on.svg")) + QStringLiteral("}");
}

bool isTextEdit(const QWidget* widget)
{
    return qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

bool isInButtonBox(const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (qobject_cast<const QDialogButtonBox*>(at))
            return true;
    }
    return false;
}

} // namespace

CustomDialog::CustomDialog(QWidget* parent, bool movable, bool resizable, bool applyStyleSheets)
    : QDialog(dialogParent(parent)), m_movable(movable), m_resizable(resizable)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    if (applyStyleSheets)
        setStyleSheet(styleSheet() + styleSheetDialog() + styleSheetScrollBar() + styleSheetTabBar()
                      + fingerSizedButtonBoxButtons() + roundRadioButtonIndicators());
}

CustomDialog::~CustomDialog()
{
    if (m_registered)
        SessionLink::current().removeScreenLockListener(this);
    Common::restoreOverrideCursors();
}

void CustomDialog::createTitleBar()
{
    m_titleBar = new CustomDialogTitleBar(hasBackButton(), this);
    connect(m_titleBar, &CustomDialogTitleBar::clickedClose, this, &CustomDialog::clickedClose);
    if (m_movable) {
        connect(m_titleBar, &CustomDialogTitleBar::startToMoveDialog, this, &CustomDialog::startToMoveDialog);
        connect(m_titleBar, &CustomDialogTitleBar::moveDialog, this, &CustomDialog::moveDialog);
    }
}

void CustomDialog::buildPlainLayout(QLayout* content)
{
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    inner->addWidget(m_titleBar);
    inner->addLayout(content);
    inner->addWidget(Common::horizontalLine(2, frameColour));

    auto* outer = new QHBoxLayout(this);
    const int margin = Common::scaledSize(1);
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(0);
    outer->addWidget(Common::verticalLine(2, frameColour));
    outer->addLayout(inner);
    outer->addWidget(Common::verticalLine(2, frameColour));
}

void CustomDialog::buildFramedLayout(QLayout* content)
{
    const auto handle = [this](ResizeHandle::Type type) { return new ResizeHandle(this, this, type, frameColour, 2); };
    const auto column = [] {
        auto* layout = new QVBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        return layout;
    };
    QVBoxLayout* left = column();
    left->addWidget(handle(ResizeHandle::TopLeft));
    left->addWidget(handle(ResizeHandle::Left));
    left->addWidget(handle(ResizeHandle::BottomLeft));
    QVBoxLayout* middle = column();
    middle->addWidget(handle(ResizeHandle::Top));
    middle->addWidget(m_titleBar);
    middle->addLayout(content);
    middle->addWidget(handle(ResizeHandle::Bottom));
    QVBoxLayout* right = column();
    right->addWidget(handle(ResizeHandle::TopRight));
    right->addWidget(handle(ResizeHandle::Right));
    right->addWidget(handle(ResizeHandle::BottomRight));

    auto* outer = new QHBoxLayout(this);
    const int margin = Common::scaledSize(1);
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(0);
    outer->addLayout(left);
    outer->addLayout(middle);
    outer->addLayout(right);
}

void CustomDialog::setContentLayout(QLayout* content)
{
    createTitleBar();
    if (m_resizable)
        buildFramedLayout(content);
    else
        buildPlainLayout(content);
    Common::applyApplicationFontToChildren(this);
    const int mode = SessionLink::current().mode();
    m_registered = !Common::isFullApplication() && (mode == 3 || mode == 4);
    if (m_registered)
        SessionLink::current().addScreenLockListener(this);
}

void CustomDialog::setTitle(const QString& title)
{
    if (!m_titleBar)
        return;
    m_titleBar->setTitle(title);
    setWindowTitle(title);
}

void CustomDialog::adjustSizeToAspectRatio()
{
    const double ratio = aspectRatio();
    if (ratio <= 0)
        return;
    const int w = width();
    const int h = height();
    if (h > w / ratio)
        resize(static_cast<int>(h * ratio), h);
    else
        resize(w, static_cast<int>(w / ratio));
}

void CustomDialog::lockScreen()
{
    clickedClose();
}

void CustomDialog::clickedClose()
{
    if (closeWithTitleBarOnLock())
        Q_EMIT clickedTitleBarClose();
    else
        reject();
}

void CustomDialog::startToMoveDialog(int x, int y)
{
    m_dragOffset = QPoint(x, y) - frameGeometry().topLeft();
}

void CustomDialog::moveDialog(int x, int y)
{
    m_dragged = true;
    move(QPoint(x, y) - m_dragOffset);
}

void CustomDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            m_escapePressed = true;
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    if (!enter || !focus || isTextEdit(focus) || isInButtonBox(focus)) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (auto* checkBox = qobject_cast<QCheckBox*>(focus))
        checkBox->toggle();
    else
        focusNextChild();
}

void CustomDialog::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || !m_escapePressed)
        return;
    m_escapePressed = false;
    closeOnEscape();
}

void CustomDialog::closeOnEscape()
{
    reject();
}

void CustomDialog::showEvent(QShowEvent* event)
{
    m_escapePressed = false;
    m_dragged = false;
    adjustSizeToAspectRatio();
    QDialog::showEvent(event);
    if (opensCentred())
        placeCentred();
    else
        keepInsideParent();
}

// A pop-up opened from a page belongs over that page: one centred on a
// window smaller than itself would cover the window's title bar or reach
// past the window. The dialog shrinks to its parent's area where it is
// larger (never below what its layout needs) and moves into it. A parent
// that cannot hold what the layout needs, such as a title bar, leaves the
// dialog to the nearest widget around it that can: a box asked from the
// window's title bar opens over the window, not squeezed onto the bar.
QRect CustomDialog::parentArea() const
{
    const QWidget* parent = parentWidget();
    if (!parent || parent == QApplication::desktop() || !parent->isVisible())
        return {};
    const QSize needed = minimumSizeHint();
    while (!parent->isWindow() && (parent->width() < needed.width() || parent->height() < needed.height()))
        parent = parent->parentWidget();
    return {parent->mapToGlobal(QPoint(0, 0)), parent->size()};
}

void CustomDialog::keepInsideParent()
{
    const QRect area = parentArea();
    if (area.isEmpty())
        return;
    const QSize needed = minimumSizeHint();
    const QSize fitted = size().boundedTo(area.size()).expandedTo(needed);
    if (fitted != size()) {
        setMinimumSize(minimumSize().boundedTo(fitted));
        setMaximumSize(maximumSize().boundedTo(fitted).expandedTo(fitted));
        resize(fitted);
    }
    QRect placed(pos(), fitted);
    placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() - placed.width() + 1)));
    placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() - placed.height() + 1)));
    if (placed.topLeft() != pos())
        move(placed.topLeft());
}

// The window system centres a dialog only as it shows, on the size it has
// then, and on a guess of a title bar this frameless dialog does not have;
// a dialog whose rows arrive after it showed would keep the top of its
// first, smaller size and open lower the first time than every later time.
// Placed here, a dialog opens in one place whatever size it had before, and
// keeps its centre when it grows or shrinks.
void CustomDialog::placeCentred()
{
    if (!m_dragged) {
        QRect area = parentArea();
        const QWidget* parent = parentWidget();
        if (area.isEmpty() && (!parent || parent == QApplication::desktop())) {
            const QScreen* screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
            if (screen)
                area = screen->availableGeometry();
        }
        if (!area.isEmpty()) {
            QRect placed(QPoint(0, 0), size());
            placed.moveCenter(area.center());
            move(placed.topLeft());
        }
    }
    keepInsideParent();
}

void CustomDialog::hideEvent(QHideEvent* event)
{
    m_escapePressed = false;
    QDialog::hideEvent(event);
}
