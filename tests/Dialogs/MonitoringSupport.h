#pragma once

#include "View/Monitoring/QZCentre.h"
#include "tests/Support/RandomLoopback.h"

#include <QHostAddress>
#include <QObject>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace DialogTest {

// The monitoring service on a random loopback address: it records the
// requests it receives and answers each with the messages `answer` gives.
class FakeMonitoringService : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<std::vector<QString>(const QString& request)>;

    FakeMonitoringService()
        : m_server(QStringLiteral("monitoring"), QWebSocketServer::NonSecureMode)
    {
        m_server.listen(QHostAddress(QString::fromStdString(randomLoopbackAddress())), 0);
        connect(&m_server, &QWebSocketServer::newConnection, this, &FakeMonitoringService::accept);
    }

    bool isListening() const { return m_server.isListening(); }
    // The service's web page, from which the client takes host and port.
    QUrl webUrl() const
    {
        return QUrl(QStringLiteral("http://%1:%2/app/index.html")
                        .arg(m_server.serverAddress().toString())
                        .arg(m_server.serverPort()));
    }
    // Sends a text message to every open connection.
    void broadcast(const QString& message)
    {
        for (const auto& socket : m_sockets)
            socket->sendTextMessage(message);
    }
    void closeConnections()
    {
        for (const auto& socket : m_sockets)
            socket->close();
    }
    void stop() { m_server.close(); }

    Answer answer;
    std::vector<QString> requests;
    int connections = 0;
    // When each connection came, and whether the service closes each at once.
    std::vector<std::chrono::steady_clock::time_point> connectedAt;
    bool dropEveryConnection = false;

private Q_SLOTS:
    void accept()
    {
        while (QWebSocket* socket = m_server.nextPendingConnection()) {
            ++connections;
            connectedAt.push_back(std::chrono::steady_clock::now());
            m_sockets.emplace_back(socket);
            if (dropEveryConnection) {
                socket->close();
                continue;
            }
            connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& request) {
                requests.push_back(request);
                if (answer) {
                    for (const QString& message : answer(request))
                        socket->sendTextMessage(message);
                }
            });
        }
    }

private:
    QWebSocketServer m_server;
    std::vector<std::unique_ptr<QWebSocket>> m_sockets;
};

// A subscriber of the monitoring client that records what it hears.
class MonitoringListener : public QObject
{
    Q_OBJECT

public:
    int onlines = 0;
    int offlines = 0;
    std::vector<int> statuses;

public Q_SLOTS:
    void becameOnline() { ++onlines; }
    void becameOffline() { ++offlines; }
    void systemOverallStatusChanged(QZCentre::EFaultSeverity status) { statuses.push_back(status); }
};

// A service answer carrying the status data member as given (JSON text).
inline QString statusAnswer(const QString& dataMember)
{
    return QStringLiteral("{\"zu-zevovo-rezuvaz\":{\"from\":\"web-server\",\"response\":{\"type\":\"get\","
                          "\"command\":\"system-overall-status\"%1}}}")
        .arg(dataMember.isEmpty() ? QString() : QStringLiteral(",\"data\":") + dataMember);
}

} // namespace DialogTest
