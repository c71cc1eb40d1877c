#pragma once

#include <QString>

#include <chrono>
#include <utility>

class MonitoringProxyConnection;

// What a connection of the monitoring proxy asks of the proxy that accepted
// it: whether its request may become a tunnel, to be forgotten when it goes,
// and the clock and limits its deadlines are read on. The proxy implements
// it; a connection knows no more of the proxy than this.
class IMonitoringProxyGate
{
public:
    using Clock = std::chrono::steady_clock;
    using Milliseconds = std::chrono::milliseconds;
    // A host (lower case) and port.
    using Origin = std::pair<QString, int>;

    enum class Admission { Admitted, NotAllowed, Full };

    static Origin originOf(const QString& host, int port) { return {host.toLower(), port}; }

    virtual ~IMonitoringProxyGate() = default;

    // What a connection's request for `host` and `port` gets; an admitted
    // connection counts as a tunnel of that origin from then on.
    virtual Admission admitTunnel(MonitoringProxyConnection* connection, const QString& host, int port) = 0;
    // The connection is going: it holds nothing of the proxy's any more.
    virtual void forget(MonitoringProxyConnection* connection) = 0;

    virtual Clock::time_point now() const = 0;
    // From accepting a connection until its tunnel is made.
    virtual Milliseconds handshakeLimit() const = 0;
    // How long a tunnel may pass no byte either way.
    virtual Milliseconds idleLimit() const = 0;
};
