#include "View/Monitoring/QZMSClientFacade.h"

#include "Controller/ControllerFacade.h"
#include "View/Monitoring/QZMSClient.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/System/MonitoringAddress.h"

#include <QObject>

#include <algorithm>

QZMSClientFacade& QZMSClientFacade::instance()
{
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

ControllerFacade& QZMSClientFacade::controller() const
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

void QZMSClientFacade::subscribe(QObject* object)
{
    if (!object)
        return;
    if (std::find(m_subscribers.begin(), m_subscribers.end(), object) == m_subscribers.end()) {
        m_subscribers.push_back(object);
        // A subscriber that goes away without leaving is never called again.
        QObject::connect(object, &QObject::destroyed, [this, object] { unsubscribe(object); });
    }
    ensureClient();
    connectSignals(object);
}

void QZMSClientFacade::unsubscribe(QObject* object)
{
    if (!object || !m_client)
        return;
    disconnectSignals(object);
    const auto found = std::find(m_subscribers.begin(), m_subscribers.end(), object);
    if (found != m_subscribers.end())
        m_subscribers.erase(found);
    if (!m_subscribers.empty())
        return;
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
    const QUrl url = m_urlSource ? m_urlSource() : QUrl();
    // The program's facade is the shell's, as installed when the client starts.
    m_observed = m_controller ? m_controller : &Shell::facade();
    m_observed->addGlobalObserver(this);
    m_client = std::make_unique<QZMSClient>(url, m_pollInterval);
}

void QZMSClientFacade::networkSettingsChanged()
{
    const std::vector<QObject*> subscribers = m_subscribers;
    for (QObject* object : subscribers)
        unsubscribe(object);
    for (QObject* object : subscribers)
        subscribe(object);
}

void QZMSClientFacade::connectSignals(QObject* object)
{
    QObject::connect(m_client.get(), SIGNAL(becameOnline()), object, SLOT(becameOnline()));
    QObject::connect(m_client.get(), SIGNAL(becameOffline()), object, SLOT(becameOffline()));
    QObject::connect(m_client.get(), SIGNAL(systemOverallStatusChanged(QZCentre::EFaultSeverity)), object,
                     SLOT(systemOverallStatusChanged(QZCentre::EFaultSeverity)));
}

void QZMSClientFacade::disconnectSignals(QObject* object)
{
    QObject::disconnect(m_client.get(), nullptr, object, nullptr);
}
