#pragma once

#include "View/Dialogs/CustomDialog.h"
#include "View/Monitoring/QZCentre.h"

#include <QUrl>

class ControllerFacade;
class MonitoringWebPage;
class QLabel;
class QStackedWidget;
class QWebEngineView;
class QZMSClientFacade;

// The monitoring service's web application inside the kiosk. While the
// service is not connected it shows "Loading..." and follows the shared
// monitoring client; the page never leaves the service's origin.
class DialogWebView : public CustomDialog
{
    Q_OBJECT

public:
    enum Page { WebPage = 0, OfflinePage = 1 };

    DialogWebView(QWidget* parent, QZMSClientFacade& monitoring, ControllerFacade& controller);
    ~DialogWebView() override;

    double aspectRatio() const override { return 0; }

    // Shows the page (or the offline page) and runs the dialog modally; a
    // null URL is ignored.
    void setUrl(const QUrl& url);
    // The same without running the dialog.
    void prepareUrl(const QUrl& url);

    // width / 1800 for a landscape screen narrower than 1800 pixels, else 1.
    static double zoomFactorFor(const QSize& screenSize, double current);

    // Shows the monitoring service's page at `url` modally over the parent,
    // with the shared monitoring client: what the program installs as its
    // monitoring-page hook.
    static void showMonitoringPage(QWidget* parent, const QUrl& url);

    QWebEngineView* webView() const { return m_webView; }
    MonitoringWebPage* webPage() const { return m_page; }
    QStackedWidget* pages() const { return m_pages; }
    QLabel* offlineLabel() const { return m_offline; }
    double zoomFactor() const { return m_zoomFactor; }

public Q_SLOTS:
    void becameOnline();
    void becameOffline();
    void systemOverallStatusChanged(QZCentre::EFaultSeverity status);
    void loadFinished(bool succeeded);
    void changeOrientation();

protected:
    void showEvent(QShowEvent* event) override;
    // Takes Escape from the page's own widgets for the dialog (constructor).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showOffline();

    QZMSClientFacade& m_monitoring;
    ControllerFacade& m_controller;
    double m_zoomFactor = 1.0;
    QWebEngineView* m_webView;
    MonitoringWebPage* m_page;
    QLabel* m_offline;
    QStackedWidget* m_pages;
    QUrl m_webUrl;
};
