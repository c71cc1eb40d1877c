#pragma once

#include "View/Monitoring/QZCentre.h"
#include "View/Monitoring/ReconnectBackoff.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QJsonObject;
class QJsonValue;
class QTimer;
class QWebSocket;

// The WebSocket client of the monitoring service. It connects to the
// service, asks for the overall status every poll period while connected and
// turns the answers into signals. A dropped connection or a failed attempt
// is retried after the back-off's wait (1 s doubling to 30 s, back to 1 s
// after a minute online), so a service that drops every link is not hammered
// and the status shown changes at most once per wait; an attempt that
// neither connects nor fails within a poll period counts as failed. Offline
// is reported once per loss, online once per connection. Malformed or unexpected
// messages are ignored; a status answer without a readable status reports
// Unrecognised. GUI thread only.
class QZMSClient : public QObject
{
    Q_OBJECT

public:
    static constexpr int defaultPollInterval = 5000;
    // Extra requests asked for by the service's notifications come at most
    // this often; the timed requests are not affected.
    static constexpr int defaultNotifiedRequestInterval = 500;
    // Larger messages and frames are refused by the socket.
    static constexpr qint64 maximumMessageSize = 64 * 1024;

    // `webUrl` is the service's web page; the socket goes to the same host
    // and port. A URL without a valid port leaves the client idle and failed.
    // An attempt that has neither connected nor failed after `connectWindow`
    // milliseconds counts as failed; 0 gives it the poll interval.
    explicit QZMSClient(const QUrl& webUrl, int pollInterval = defaultPollInterval,
                        int notifiedRequestInterval = defaultNotifiedRequestInterval,
                        ReconnectBackoff backoff = ReconnectBackoff(), int connectWindow = 0);
    ~QZMSClient() override;

    bool isOnline() const { return m_online; }
    bool hasFailed() const { return m_failed; }
    QUrl socketUrl() const { return m_url; }
    // The connection attempts made so far.
    int attemptCount() const { return m_attempts; }

    // The compact JSON text of a status request.
    static QByteArray statusRequest();
    // The severity a status answer's "data" member gives: a JSON string
    // holding a decimal 0..3 gives that severity, anything else Unrecognised.
    static QZCentre::EFaultSeverity severityOf(const QJsonValue& data);

Q_SIGNALS:
    void becameOnline();
    void becameOffline();
    void systemOverallStatusChanged(QZCentre::EFaultSeverity status);

public Q_SLOTS:
    void connected();
    void disconnected();
    void error(QAbstractSocket::SocketError error);
    void textMessageReceived(const QString& message);
    void checkStatus();

private:
    void recreateSocket();
    void startPollTimer(int interval);
    void stopPollTimer();
    void scheduleReconnect();
    void reportOffline();
    void sendStatusRequest();
    void queueCheckStatus();
    void openSocket();
    void handleCollectorMessage(const QJsonObject& message);
    void handleWebServerMessage(const QJsonObject& message);

    bool m_online = false;
    bool m_failed = false;
    bool m_offlineReported = false;
    QUrl m_url;
    std::unique_ptr<QWebSocket> m_socket;
    std::unique_ptr<QTimer> m_pollTimer;
    std::unique_ptr<QTimer> m_reconnectTimer;
    ReconnectBackoff m_backoff;
    const int m_pollInterval;
    const int m_connectWindow;
    const int m_notifiedRequestInterval;
    QElapsedTimer m_lastNotifiedRequest;
    int m_attempts = 0;
};
