/*
 * Shares one QZMSClient among its subscribers. subscribe() records the object, makes the client if
 * there is none and connects its signals; unsubscribe() undoes this and, after the last
 * subscriber, stops observing the controller facade and destroys the client. m_observed is valid
 * whenever m_client is set, which the destructor and unsubscribe() rely on. A settings change runs
 * through the same two calls.
 */
#include "View/Monitoring/QZMSClientFacade.h"

#include "Controller/ControllerFacade.h"
#include "View/Monitoring/QZMSClient.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/System/MonitoringAddress.h"

#include <QObject>

#include <algorithm>

QZMSClientFacade& QZMSClientFacade::instance()
{
    // The null controller puts off the call to Shell::facade() until controllerFacade() needs it.
    static QZMSClientFacade facade(nullptr, &Common::monitoringWebUrl, QZMSClient::defaultPollInterval);
    return facade;
}

namespace {

QZMSClientFacade* replacement = nullptr;

} // namespace

QZMSClientFacade& QZMSClientFacade::current()
{
    return replacement ? *replacement : instance();
}

ControllerFacade& QZMSClientFacade::controllerFacade() const
{
    return m_controller ? *m_controller : Shell::facade();
}

void QZMSClientFacade::setCurrent(QZMSClientFacade* facade)
{
    replacement = facade;
}

QZMSClientFacade::QZMSClientFacade(ControllerFacade& controller, UrlSource urlSource, int pollInterval)
    : QZMSClientFacade(&controller, std::move(urlSource), pollInterval)
{
}

QZMSClientFacade::QZMSClientFacade(ControllerFacade* controller, UrlSource urlSource, int pollInterval)
    : m_controller(controller)
    , m_urlSource(std::move(urlSource))
    , m_pollInterval(pollInterval)
{
}

QZMSClientFacade::~QZMSClientFacade()
{
    if (m_client)
        m_observed->removeGlobalObserver(this);
}

void QZMSClientFacade::subscribe(QObject* object, Listener listener)
{
    if (!object)
        return;
    // An object that subscribes twice keeps one entry but gets two sets of connections, so each
    // signal reaches it twice; one unsubscribe() ends both.
    if (std::none_of(m_subscribers.begin(), m_subscribers.end(),
                     [object](const Subscription& subscription) { return subscription.object == object; })) {
        m_subscribers.push_back({object, listener});
        // A subscriber that goes away without leaving is never called again.
        QObject::connect(object, &QObject::destroyed, [this, object] { unsubscribe(object); });
    }
    ensureClient();
    connectSignals({object, std::move(listener)});
}

void QZMSClientFacade::unsubscribe(QObject* object)
{
    if (!object || !m_client)
        return;
    disconnectSignals(object);
    const auto found = std::find_if(m_subscribers.begin(), m_subscribers.end(),
                                    [object](const Subscription& subscription) { return subscription.object == object; });
    if (found != m_subscribers.end())
        m_subscribers.erase(found);
    if (!m_subscribers.empty())
        return;
    // Uses the stored pointer, not controllerFacade(), so that removal goes to the same facade the
    // observer was added to.
    m_observed->removeGlobalObserver(this);
    m_observed = nullptr;
    m_client.reset();
}

bool QZMSClientFacade::isConnected() const
{
    return m_client && m_client->isOnline();
}

void QZMSClientFacade::ensureClient()
{
    if (m_client)
        return;
    // Without a source the URL is invalid, and the client made from it stays idle.
    const QUrl url = m_urlSource ? m_urlSource() : QUrl();
    // The program's facade is the shell's, as installed when the client starts.
    m_observed = &controllerFacade();
    m_observed->addGlobalObserver(this);
    m_client = std::make_unique<QZMSClient>(url, m_pollInterval);
}

void QZMSClientFacade::networkSettingsChanged()
{
    // A copy, because unsubscribe() erases from m_subscribers while the loop runs. The last
    // unsubscribe() destroys the client and the first subscribe() below makes a new one, which
    // asks m_urlSource for the address again. With no subscribers nothing happens.
    const std::vector<Subscription> subscribers = m_subscribers;
    for (const Subscription& subscription : subscribers)
        unsubscribe(subscription.object);
    for (const Subscription& subscription : subscribers)
        subscribe(subscription.object, subscription.listener);
}

// Each call runs in the subscriber's context: the connection ends with the
// subscriber, and disconnectSignals finds it by the subscriber.
void QZMSClientFacade::connectSignals(const Subscription& subscription)
{
    QObject::connect(m_client.get(), &QZMSClient::becameOnline, subscription.object,
                     subscription.listener.becameOnline);
    QObject::connect(m_client.get(), &QZMSClient::becameOffline, subscription.object,
                     subscription.listener.becameOffline);
    QObject::connect(m_client.get(), &QZMSClient::systemOverallStatusChanged, subscription.object,
                     subscription.listener.systemOverallStatusChanged);
}

void QZMSClientFacade::disconnectSignals(QObject* object)
{
    // The null signal and null slot act as wildcards: everything from the client to this object
    // goes, repeated connections included.
    QObject::disconnect(m_client.get(), nullptr, object, nullptr);
}
