#pragma once

#include "Controller/IGlobalObserver.h"
#include "View/Monitoring/QZCentre.h"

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
// it with the new address. Every subscriber offers the member functions
// becameOnline(), becameOffline() and
// systemOverallStatusChanged(QZCentre::EFaultSeverity), which the client's
// signals of the same names call. GUI thread only.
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

    // Subscribing the same object again connects it again.
    template <class Subscriber>
    void subscribe(Subscriber* subscriber)
    {
        subscribe(subscriber, Listener{[subscriber] { subscriber->becameOnline(); },
                                       [subscriber] { subscriber->becameOffline(); },
                                       [subscriber](QZCentre::EFaultSeverity status) {
                                           subscriber->systemOverallStatusChanged(status);
                                       }});
    }
    void unsubscribe(QObject* object);
    bool isConnected() const;
    void ensureClient();

    // The current client, null while nobody subscribes.
    QZMSClient* client() const { return m_client.get(); }
    std::size_t subscriberCount() const { return m_subscribers.size(); }
    // The controller facade it works with: its own, else the shell's.
    ControllerFacade& controllerFacade() const;

    void networkSettingsChanged() override;

private:
    // What the client's signals call in a subscriber.
    struct Listener
    {
        std::function<void()> becameOnline;
        std::function<void()> becameOffline;
        std::function<void(QZCentre::EFaultSeverity)> systemOverallStatusChanged;
    };
    struct Subscription
    {
        QObject* object;
        Listener listener;
    };

    void subscribe(QObject* object, Listener listener);
    void connectSignals(const Subscription& subscription);
    void disconnectSignals(QObject* object);

    QZMSClientFacade(ControllerFacade* controller, UrlSource urlSource, int pollInterval);

    // Null for the program's facade: the shell's then.
    ControllerFacade* const m_controller;
    // The facade it observes while it has a client.
    ControllerFacade* m_observed = nullptr;
    UrlSource m_urlSource;
    int m_pollInterval;
    std::vector<Subscription> m_subscribers;
    std::unique_ptr<QZMSClient> m_client;
};
