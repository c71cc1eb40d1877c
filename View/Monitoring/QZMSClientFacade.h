#pragma once

#include "Controller/IGlobalObserver.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class ControllerFacade;
class QObject;
class QZMSClient;

// The process-wide owner of the monitoring-service client. Objects that want
// its signals subscribe; the first subscriber makes the client exist, the last
// one to leave destroys it, and a change of the monitoring settings rebuilds
// it with the new address. Every subscriber offers the slots becameOnline(),
// becameOffline() and systemOverallStatusChanged(QZCentre::EFaultSeverity),
// which are connected by name. GUI thread only.
class QZMSClientFacade : public IGlobalObserver
{
public:
    using UrlSource = std::function<QUrl()>;

    // The facade of the program: the controller facade's observer, with the
    // monitoring web address of the open project.
    static QZMSClientFacade& instance();
    // The facade the page widgets use: instance(), or the one a test put in
    // its place (null restores instance()).
    static QZMSClientFacade& current();
    static void setCurrent(QZMSClientFacade* facade);

    // A facade for the given controller and address source (tests).
    QZMSClientFacade(ControllerFacade& controller, UrlSource urlSource, int pollInterval);
    ~QZMSClientFacade() override;
    QZMSClientFacade(const QZMSClientFacade&) = delete;
    QZMSClientFacade& operator=(const QZMSClientFacade&) = delete;

    void subscribe(QObject* object);
    void unsubscribe(QObject* object);
    bool isConnected() const;
    void ensureClient();

    // The current client, null while nobody subscribes.
    QZMSClient* client() const { return m_client.get(); }
    std::size_t subscriberCount() const { return m_subscribers.size(); }
    // The controller it was made with, else the shell's.
    ControllerFacade& controller() const;

    void networkSettingsChanged() override;

private:
    void connectSignals(QObject* object);
    void disconnectSignals(QObject* object);

    QZMSClientFacade(ControllerFacade* controller, UrlSource urlSource, int pollInterval);

    // Null for the program's facade: the shell's then.
    ControllerFacade* const m_controller;
    // The facade it observes while it has a client.
    ControllerFacade* m_observed = nullptr;
    UrlSource m_urlSource;
    int m_pollInterval;
    std::vector<QObject*> m_subscribers;
    std::unique_ptr<QZMSClient> m_client;
};
