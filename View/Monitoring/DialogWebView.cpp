#include "View/Monitoring/DialogWebView.h"

#include "Controller/ControllerFacade.h"
#include "View/Monitoring/MonitoringWebPage.h"
#include "View/Monitoring/QZMSClientFacade.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"

#include <QApplication>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

constexpr double contentWidth = 1800.0;

} // namespace

void DialogWebView::showMonitoringPage(QWidget* parent, const QUrl& url)
{
    QZMSClientFacade& monitoring = QZMSClientFacade::current();
    // On the heap: a parent closed during the dialog's event loop deletes it.
    QPointer<DialogWebView> dialog = new DialogWebView(parent, monitoring, monitoring.controllerFacade());
    dialog->setUrl(url);
    delete dialog.data();
}

DialogWebView::DialogWebView(QWidget* parent, QZMSClientFacade& monitoring, ControllerFacade& controller)
    : CustomDialog(parent, false, false)
    , m_monitoring(monitoring)
    , m_controller(controller)
    , m_webView(new QWebEngineView(this))
    , m_page(new MonitoringWebPage(m_webView))
    , m_offline(Common::plainLabel(
          Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SYSTEMMONITOR_OFFLINEMESSAGE")),
          this))
    , m_pages(new QStackedWidget(this))
{
    setWindowFlags(windowFlags() & ~Qt::WindowSystemMenuHint);
    m_webView->setPage(m_page);
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    m_offline->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(m_webView);
    m_pages->addWidget(m_offline);
    m_pages->setCurrentIndex(OfflinePage);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pages);
    setContentLayout(layout);
    // The title bar, which holds the close button, names the view after the
    // widget that opens it.
    setTitle(Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_SYSTEMMONITOR")));

    // The page holds the keyboard once touched, and its engine keeps the
    // Escape presses for itself: the dialog would see only the releases and
    // stay open. The widgets the engine puts in the view hand Escape to the
    // dialog instead, which closes on it as every dialog does. The view is
    // new and its page not yet loaded, so it has none now: the engine adds
    // its widget when the page first loads, which the filter sees.
    m_webView->installEventFilter(this);

    m_monitoring.subscribe(this);
    connect(m_webView, &QWebEngineView::loadFinished, this, &DialogWebView::loadFinished);
    // The page fills the primary screen: it follows that screen's size and a
    // change of the primary screen.
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &DialogWebView::changeOrientation);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::geometryChanged, this, &DialogWebView::changeOrientation);
}

DialogWebView::~DialogWebView()
{
    m_monitoring.unsubscribe(this);
}

void DialogWebView::prepareUrl(const QUrl& url)
{
    if (url.isEmpty())
        return;
    m_webUrl = url;
    m_page->setAllowedOrigin(url);
    if (m_monitoring.isConnected())
        m_webView->load(m_webUrl);
    else
        showOffline();
}

void DialogWebView::setUrl(const QUrl& url)
{
    if (url.isEmpty())
        return;
    prepareUrl(url);
    exec();
}

void DialogWebView::showOffline()
{
    m_webView->hide();
    m_offline->show();
    m_pages->setCurrentIndex(OfflinePage);
}

void DialogWebView::becameOnline()
{
    if (!m_webUrl.isEmpty())
        m_webView->load(m_webUrl);
}

void DialogWebView::becameOffline()
{
    showOffline();
}

void DialogWebView::systemOverallStatusChanged(QZCentre::EFaultSeverity)
{
}

void DialogWebView::loadFinished(bool)
{
    const bool online = m_monitoring.isConnected();
    m_webView->setVisible(online);
    m_offline->setVisible(!online);
    m_pages->setCurrentIndex(online ? WebPage : OfflinePage);
    m_webView->setZoomFactor(m_zoomFactor);
}

double DialogWebView::zoomFactorFor(const QSize& screenSize, double current)
{
    if (screenSize.width() > screenSize.height() && screenSize.width() < contentWidth)
        return screenSize.width() / contentWidth;
    return current;
}

void DialogWebView::showEvent(QShowEvent* event)
{
    const QWidget* active = QApplication::activeWindow();
    const QPoint corner = active ? active->geometry().topLeft() : QPoint();
    QScreen* screen = QGuiApplication::screenAt(corner);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = m_controller.getMode() == 4 ? screen->geometry() : screen->availableGeometry();
        setGeometry(area);
        m_zoomFactor = zoomFactorFor(area.size(), m_zoomFactor);
    }
    CustomDialog::showEvent(event);
}

bool DialogWebView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_webView && event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            child->installEventFilter(this);
        return false;
    }
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (key && watched != this && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        QCoreApplication::sendEvent(this, event);
        return true;
    }
    return CustomDialog::eventFilter(watched, event);
}

void DialogWebView::changeOrientation()
{
    if (m_controller.getMode() == 4 || !QApplication::desktop())
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QRect(QPoint(0, 0), screen->availableGeometry().size()));
}
