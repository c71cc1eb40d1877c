#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

#include <atomic>
#include <mutex>

// Keeps every request of the monitoring view that the web engine passes to
// an interceptor on the monitoring service's origin: the page, its
// sub-resources (images, scripts, style sheets, fonts, media), its fetches,
// XMLHttpRequests and event streams, its workers and what they load. A
// request for another scheme, host or port is blocked before it leaves the
// program. WebSocket handshakes never reach an interceptor; the monitoring
// proxy refuses them. The service's own WebSocket (ws or wss on the same
// host and port, as the monitoring client uses) counts as the origin; data
// URLs and the blank and srcdoc about URLs reach no host; a blob URL counts
// by the origin it was made in. Nothing is allowed before the origin is set.
class MonitoringRequestGuard : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    explicit MonitoringRequestGuard(QObject* parent = nullptr);

    // The service's page; only its scheme, host and port count.
    void setOrigin(const QUrl& url);
    // Whether a request for the URL stays on the origin.
    bool allows(const QUrl& url) const;
    // Whether the URL is on the origin of `origin` (see the class comment).
    static bool isSameOrigin(const QUrl& origin, const QUrl& url);

    // The requests blocked so far (for the log and for tests).
    int blockedRequests() const { return m_blocked.load(); }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    mutable std::mutex m_mutex;
    QUrl m_origin;
    std::atomic<int> m_blocked{0};
};
