/*
 * Keeps two pieces of state that the other methods work from: the geometry of the window when not
 * maximised, and whether it is maximised. Loading fills both from the settings, maximize and
 * restore switch between them and tell the central widget, and storing writes them back. Because
 * the window has no frame, mouse presses on the title bar's drag area are turned into a system
 * move, and double-clicks there into maximise or restore. Moves update the remembered geometry
 * only while the window is in its normal state.
 */
#include "View/Shell/MainWindowBase.h"

#include "Controller/ControllerFacade.h"
#include "Controller/ControllerMode.h"
#include "View/QZCApplication.h"
#include "View/Shell/CentralWidgetBase.h"
#include "View/Utility/System/ApplicationSettings.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Utility/Link/ShellFacade.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>

#include <algorithm>

MainWindowBase::MainWindowBase(QWidget* parent) : QMainWindow(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAcceptDrops(true);
    statusBar()->hide();
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &MainWindowBase::changeOrientation);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::geometryChanged, this, &MainWindowBase::changeOrientation);
}

MainWindowBase::~MainWindowBase() = default;

std::pair<QRect, QRect> MainWindowBase::screenGeometryAt(const QPoint& point)
{
    // A point on no screen, such as one on a monitor since unplugged, falls back to the primary
    // screen; with no screen at all both rectangles are null.
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return {screen->geometry(), screen->availableGeometry()};
}

QRect MainWindowBase::defaultGeometry(const QRect& available)
{
    // On 1920 x 1080 this gives 1536 x 864 at (192, 108). On 3440 x 1080 the first try, 2752 x
    // 1548, is too high, so the height leads instead: 864 high, 1536 wide, at (952, 108).
    double w = available.width() * 0.8;
    double h = w / 1.7777777777777777;
    if (h > available.height()) {
        h = available.height() * 0.8;
        w = h * 1.7777777777777777;
    }
    return QRect(static_cast<int>((available.width() - w) * 0.5), static_cast<int>((available.height() - h) * 0.5),
                 static_cast<int>(w), static_cast<int>(h));
}

void MainWindowBase::loadWindowSettings()
{
    m_normalGeometry = Common::settingsValue(QStringLiteral("GeometryMainWindow"), QRect()).toRect();
    // A missing setting arrives as a null rectangle of width 0 and so takes the default as well.
    if (m_normalGeometry.width() <= 0 || m_normalGeometry.height() <= 0) {
        QScreen* primary = QGuiApplication::primaryScreen();
        const QRect geometry = defaultGeometry(primary ? primary->availableGeometry() : QRect(0, 0, 1024, 768));
        move(geometry.topLeft());
        resize(geometry.size());
        m_normalGeometry = QRect(geometry.topLeft(), geometry.size());
    } else {
        const QRect available = screenGeometryAt(m_normalGeometry.topLeft()).second;
        if (!available.contains(m_normalGeometry.topLeft()))
            m_normalGeometry.moveTopLeft(available.topLeft());
        // A window stored on a larger screen is made to fit this one, so
        // that its title bar and its buttons stay within reach.
        if (!available.isEmpty() && !available.contains(m_normalGeometry)) {
            // Shrinking comes before moving, so that the moves cannot push the left or top edge
            // off the screen. A stored 1600 x 900 at (100, 50) on a 1280 x 800 screen becomes 1280
            // x 800, then moves to (0, 0).
            m_normalGeometry.setSize(m_normalGeometry.size().boundedTo(available.size()));
            m_normalGeometry.moveRight(std::min(m_normalGeometry.right(), available.right()));
            m_normalGeometry.moveBottom(std::min(m_normalGeometry.bottom(), available.bottom()));
        }
        setGeometry(m_normalGeometry);
    }
    m_maximized = Common::settingsValue(QStringLiteral("StateMainWindowMaximized"), false).toBool();
    if (m_maximized)
        maximize();
}

void MainWindowBase::storeWindowSettings()
{
    if (m_central)
        m_central->aboutToClose();
    // The flag is written before restore() clears it; the other way round, the next start would
    // never come up maximised.
    Common::setSettingsValue(QStringLiteral("StateMainWindowMaximized"), m_maximized);
    if (m_maximized)
        restore();
    Common::setSettingsValue(QStringLiteral("GeometryMainWindow"), m_normalGeometry);
}

void MainWindowBase::maximize()
{
    const auto [screen, available] = screenGeometryAt(m_normalGeometry.topLeft());
    QRect area = available;
    // An available area larger than its own screen is scaled down. With 3840 x 2160 on a 1920 x
    // 1080 screen the factor is 2 and the area becomes 1920 x 1080; where neither side is a larger
    // whole multiple, the screen's size is taken.
    if (screen.width() > 0 && screen.height() > 0
        && (area.width() > screen.width() || area.height() > screen.height())) {
        float factor = 1.0f;
        if (area.width() % screen.width() == 0)
            factor = static_cast<float>(area.width() / screen.width());
        else if (area.height() % screen.height() == 0)
            factor = static_cast<float>(area.height() / screen.height());
        if (factor == 1.0f)
            area.setSize(screen.size());
        else
            area.setSize(QSize(static_cast<int>(area.width() / factor), static_cast<int>(area.height() / factor)));
    }
    setGeometry(area);
    m_maximized = true;
    if (m_central) {
        m_central->setMaximizedState(true);
        m_central->hideResizeHandles();
    }
    showMaximized();
}

void MainWindowBase::restore()
{
    showNormal();
    m_maximized = false;
    if (m_central) {
        m_central->setMaximizedState(false);
        m_central->showResizeHandles();
    }
    // Set last, so that the remembered geometry wins over the one showNormal brings back.
    setGeometry(m_normalGeometry);
}

void MainWindowBase::applyWindowState()
{
    if (m_maximized)
        maximize();
    else
        restore();
}

void MainWindowBase::applyApplicationFont()
{
    // Reaches children at any depth, but only those that exist at the time of the call.
    Common::setApplicationFont(this, 0);
    for (QWidget* child : findChildren<QWidget*>())
        Common::setApplicationFont(child, 9);
}

void MainWindowBase::minimizeWindow()
{
    showMinimized();
}

void MainWindowBase::toggleMaximizeWindow()
{
    if (m_maximized)
        restore();
    else
        maximize();
}

void MainWindowBase::closeWindow()
{
    close();
}

void MainWindowBase::firstTimeEvent()
{
    m_started = true;
}

void MainWindowBase::changedGeometry()
{
    // Once the settings are loaded, a new size enters the remembered geometry only here; moveEvent
    // takes over positions alone.
    m_normalGeometry = geometry();
}

void MainWindowBase::changeOrientation()
{
    // Maximising again works out the area anew for the changed screen.
    if (m_maximized)
        maximize();
    if (m_central)
        m_central->updateTitle();
    update();
}

void MainWindowBase::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The size test keeps out moves that belong to another state: maximize() sets the large
    // geometry before the window counts as maximised, and that must not replace the normal one.
    if (!isMaximized() && !isFullScreen() && size() == m_normalGeometry.size())
        m_normalGeometry = geometry();
}

void MainWindowBase::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (QZCApplication* application = QZCApplication::instance())
        application->mainWindowShown = true;
}

bool MainWindowBase::isOnDragArea(const QMouseEvent* event) const
{
    return m_central && Shell::facade().getMode() != ControllerMode::OperateFullScreen
           && m_central->isTitleBarDragArea(event->globalPos().x(), event->globalPos().y());
}

// The title bar drags the frameless window through the window system; its
// double-click maximises or restores. Neither in full-screen operation.
void MainWindowBase::mousePressEvent(QMouseEvent* event)
{
    // A window without a native handle cannot start a system move, so the press then goes to the
    // base class.
    if (event->button() == Qt::LeftButton && isOnDragArea(event) && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    QMainWindow::mousePressEvent(event);
}

void MainWindowBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isOnDragArea(event)) {
        toggleMaximizeWindow();
        return;
    }
    QMainWindow::mouseDoubleClickEvent(event);
}
