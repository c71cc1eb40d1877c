#pragma once

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>

class MonitoringProxy;
class MonitoringRequestGuard;
class QWebEngineProfile;

// The page of the monitoring web view: it stays on the origin (scheme, host
// and port) of the monitoring service's web page. Navigation elsewhere, new
// windows and downloads are refused, and the request guard keeps every
// request of the profile that it is shown (sub-resources, fetches, workers
// and what they load) on the origin. What the guard is not shown, the
// WebSockets of frames and workers above all, the engine's proxy (the
// monitoring proxy) refuses: it connects only to the origin of an open page.
// The profile keeps nothing on disk and local content reaches neither local
// files nor remote addresses.
class MonitoringWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    // The profile is made for the page and destroyed after it.
    explicit MonitoringWebPage(QObject* parent = nullptr);
    ~MonitoringWebPage() override;

    // The origin navigation, requests and connections may go to; nothing
    // before it is set.
    void setAllowedOrigin(const QUrl& url);
    bool isAllowed(const QUrl& url) const;

    // The navigations refused so far (for the log and for tests).
    int refusedNavigations() const { return m_refused; }
    int refusedDownloads() const { return m_refusedDownloads; }
    // The requests for other origins blocked so far.
    int blockedRequests() const;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    MonitoringWebPage(QWebEngineProfile* profile, QObject* parent);

    QUrl m_allowed;
    // The program's proxy, owned by the application.
    QPointer<MonitoringProxy> m_proxy;
    // Owned by the profile, which outlives the page.
    MonitoringRequestGuard* m_guard;
    int m_refused = 0;
    int m_refusedDownloads = 0;
};
