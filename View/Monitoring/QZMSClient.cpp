/*
 * Keeps one WebSocket to the monitoring service going and polls over it. recreateSocket() opens an
 * attempt with the poll timer as its deadline; connected() replaces that with a queued
 * checkStatus(), which sends a request and rearms the timer each period. Losses and failures go
 * through reportOffline() and scheduleReconnect(), whose timer leads back to recreateSocket().
 * Answers arrive in textMessageReceived(), which sorts them by sender. The one poll timer has two
 * uses, so what its expiry means depends on m_online.
 */
#include "View/Monitoring/QZMSClient.h"

#include "Controller/JsonDocumentReader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaObject>
#include <QTimer>
#include <QWebSocket>

namespace {

const QString envelopeKey = QStringLiteral("zu-zevovo-rezuvaz");

// A member that is missing or not an object gives an empty object, so callers can chain lookups
// without checks.
QJsonObject objectMember(const QJsonObject& object, const QString& name)
{
    return object.value(name).toObject();
}

// True when the object's "type" and "command" members are exactly these texts.
bool names(const QJsonObject& object, const QString& type, const QString& command)
{
    const QJsonValue typeValue = object.value(QStringLiteral("type"));
    const QJsonValue commandValue = object.value(QStringLiteral("command"));
    return typeValue.isString() && typeValue.toString() == type && commandValue.isString()
        && commandValue.toString() == command;
}

} // namespace

QZMSClient::QZMSClient(const QUrl& webUrl, int pollInterval, int notifiedRequestInterval, ReconnectBackoff backoff,
                       int connectWindow)
    : m_reconnectTimer(std::make_unique<QTimer>())
    , m_backoff(std::move(backoff))
    , m_pollInterval(pollInterval)
    , m_connectWindow(connectWindow > 0 ? connectWindow : pollInterval)
    , m_notifiedRequestInterval(notifiedRequestInterval)
{
    m_reconnectTimer->setSingleShot(true);
    // A coarse timer may fire some 5% early, which would cut the back-off's wait short.
    m_reconnectTimer->setTimerType(Qt::PreciseTimer);
    connect(m_reconnectTimer.get(), &QTimer::timeout, this, &QZMSClient::recreateSocket);
    qRegisterMetaType<QZCentre::EFaultSeverity>("QZCentre::EFaultSeverity");
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    const int port = webUrl.port();
    if (webUrl.isValid() && !webUrl.host().isEmpty() && port >= 1 && port <= 65535) {
        m_url = QUrl(QStringLiteral("ws://%1:%2").arg(webUrl.host(QUrl::FullyDecoded)).arg(port));
        recreateSocket();
        return;
    }
    // No socket and no timer: the client stays idle until it is destroyed.
    QMetaObject::invokeMethod(
        this, [this] { error(QAbstractSocket::ConnectionRefusedError); }, Qt::QueuedConnection);
}

QZMSClient::~QZMSClient()
{
    stopPollTimer();
    m_reconnectTimer->stop();
    if (m_socket) {
        // Cut off first, because abort() can emit disconnected() at once, and that slot would
        // report offline and restart the reconnect timer during destruction.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

QByteArray QZMSClient::statusRequest()
{
    const QJsonObject request{{QStringLiteral("command"), QStringLiteral("system-overall-status")},
                              {QStringLiteral("type"), QStringLiteral("get")}};
    const QJsonObject envelope{{QStringLiteral("from"), QStringLiteral("qzc-kiosk")},
                               {QStringLiteral("request"), request}};
    // QJsonObject keeps its members sorted by name, which is the order the
    // service expects.
    return QJsonDocument(QJsonObject{{envelopeKey, envelope}}).toJson(QJsonDocument::Compact);
}

// The string "3" gives Fault, while "4", "-1" and the bare JSON number 3 give Unrecognised.
QZCentre::EFaultSeverity QZMSClient::severityOf(const QJsonValue& data)
{
    if (!data.isString())
        return QZCentre::Unrecognised;
    bool ok = false;
    const int value = data.toString().toInt(&ok, 10);
    if (!ok || value < QZCentre::Normal || value > QZCentre::Fault)
        return QZCentre::Unrecognised;
    return static_cast<QZCentre::EFaultSeverity>(value);
}

void QZMSClient::recreateSocket()
{
    m_online = false;
    m_failed = false;
    if (m_socket) {
        // Otherwise abort() could run disconnected(), which would schedule a further reconnect
        // while this one is being set up.
        m_socket->disconnect(this);
        m_socket->abort();
    }
    // The old socket may be inside one of its own signals: let it go later.
    if (QWebSocket* old = m_socket.release())
        old->deleteLater();
    m_socket = std::make_unique<QWebSocket>(QString(), QWebSocketProtocol::Version13);
    m_socket->setMaxAllowedIncomingMessageSize(static_cast<quint64>(maximumMessageSize));
    m_socket->setMaxAllowedIncomingFrameSize(static_cast<quint64>(maximumMessageSize));
    connect(m_socket.get(), &QWebSocket::connected, this, &QZMSClient::connected);
    connect(m_socket.get(), &QWebSocket::disconnected, this, &QZMSClient::disconnected);
    connect(m_socket.get(), QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &QZMSClient::error);
    connect(m_socket.get(), &QWebSocket::textMessageReceived, this, &QZMSClient::textMessageReceived);
    openSocket();
    // The deadline of this attempt: if the client is still offline when it ends, checkStatus()
    // gives the attempt up. scheduleReconnect() has removed the previous timer; with one still
    // there, startPollTimer() would keep the old deadline.
    startPollTimer(m_connectWindow);
}

void QZMSClient::openSocket()
{
    ++m_attempts;
    m_socket->open(m_url);
}

void QZMSClient::startPollTimer(int interval)
{
    if (m_pollTimer)
        return;
    m_pollTimer = std::make_unique<QTimer>();
    m_pollTimer->setSingleShot(true);
    connect(m_pollTimer.get(), &QTimer::timeout, this, &QZMSClient::checkStatus);
    m_pollTimer->start(interval);
}

void QZMSClient::stopPollTimer()
{
    if (!m_pollTimer)
        return;
    m_pollTimer->stop();
    // checkStatus() gets here from this very timer's timeout, so the timer must not be deleted
    // inside its own signal.
    m_pollTimer.release()->deleteLater();
}

void QZMSClient::queueCheckStatus()
{
    // Queued, so that the first request goes out after the handlers of becameOnline() have
    // returned.
    QMetaObject::invokeMethod(this, &QZMSClient::checkStatus, Qt::QueuedConnection);
}

void QZMSClient::sendStatusRequest()
{
    if (m_socket)
        m_socket->sendTextMessage(QString::fromUtf8(statusRequest()));
}

void QZMSClient::scheduleReconnect()
{
    stopPollTimer();
    // One loss can arrive through both error() and disconnected(). Only the first may take a wait,
    // or a single loss would use up two steps of the back-off, 1 s and 2 s.
    if (m_reconnectTimer->isActive())
        return;
    m_reconnectTimer->start(static_cast<int>(m_backoff.nextWait().count()));
}

void QZMSClient::reportOffline()
{
    m_online = false;
    // Only connected() clears this flag, so a whole run of failed attempts emits becameOffline()
    // once.
    if (m_offlineReported)
        return;
    m_offlineReported = true;
    Q_EMIT becameOffline();
}

void QZMSClient::checkStatus()
{
    stopPollTimer();
    // While a reconnect is pending, its timer decides the next step; a check during that wait
    // neither sends nor reports.
    if (!m_socket || m_reconnectTimer->isActive())
        return;
    if (m_online) {
        sendStatusRequest();
        startPollTimer(m_pollInterval);
        return;
    }
    // An attempt that neither connected nor failed within a period.
    reportOffline();
    scheduleReconnect();
}

void QZMSClient::connected()
{
    stopPollTimer();
    if (m_online)
        return;
    m_online = true;
    m_offlineReported = false;
    // Notes when the link came up; the back-off compares against it at the next loss.
    m_backoff.connected();
    Q_EMIT becameOnline();
    queueCheckStatus();
}

void QZMSClient::disconnected()
{
    // UnknownSocketError is also what a socket without any error returns, so only a disconnect
    // before the link was up, with a definite error behind it, marks the attempt as failed.
    if (!m_online && m_socket && m_socket->error() != QAbstractSocket::UnknownSocketError)
        m_failed = true;
    reportOffline();
    if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
    scheduleReconnect();
}

void QZMSClient::error(QAbstractSocket::SocketError error)
{
    if (error == QAbstractSocket::UnknownSocketError)
        return;
    // For an unusable address this is all that happens: hasFailed() turns true once the event loop
    // runs, and no signal is emitted.
    m_failed = true;
    if (!m_socket)
        return; // no address to connect to: the client stays idle
    // If this emits disconnected(), that slot has already reported and scheduled, and the two
    // calls below change nothing.
    m_socket->abort();
    reportOffline();
    scheduleReconnect();
}

void QZMSClient::textMessageReceived(const QString& message)
{
    const QJsonDocument document = JsonDocumentReader::read(message.toUtf8());
    if (!document.isObject())
        return;
    const QJsonObject envelope = objectMember(document.object(), envelopeKey);
    if (envelope.isEmpty())
        return;
    const QJsonValue from = envelope.value(QStringLiteral("from"));
    if (!from.isString())
        return;
    if (from.toString() == QLatin1String("collector"))
        handleCollectorMessage(envelope);
    else if (from.toString() == QLatin1String("web-server"))
        handleWebServerMessage(envelope);
}

void QZMSClient::handleCollectorMessage(const QJsonObject& message)
{
    if (!names(objectMember(message, QStringLiteral("notify")), QStringLiteral("database-update"),
               QStringLiteral("realtimedata-update")))
        return;
    // A chatty service must not drive a storm of requests.
    if (m_lastNotifiedRequest.isValid() && m_lastNotifiedRequest.elapsed() < m_notifiedRequestInterval)
        return;
    // Only a request that is sent restarts the span. With 500 ms, notices at 0, 200 and 600 ms
    // send at 0 and 600; the one at 200 is dropped, not postponed, and the next timed request
    // makes up for it.
    m_lastNotifiedRequest.start();
    sendStatusRequest();
}

void QZMSClient::handleWebServerMessage(const QJsonObject& message)
{
    const QJsonObject response = objectMember(message, QStringLiteral("response"));
    if (!names(response, QStringLiteral("get"), QStringLiteral("system-overall-status")))
        return;
    // Emitted for each matching answer, even when the severity is the same as before.
    Q_EMIT systemOverallStatusChanged(severityOf(response.value(QStringLiteral("data"))));
}
