#include "View/Monitoring/MonitoringWebPage.h"

#include "View/Monitoring/MonitoringProxy.h"
#include "View/Monitoring/MonitoringRequestGuard.h"

#include <QWebEngineDownloadItem>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {

// A profile without a storage name keeps its cache and cookies in memory.
QWebEngineProfile* privateProfile()
{
    // The first profile starts the web engine, which reads its proxy then.
    MonitoringProxy::instance();
    auto* profile = new QWebEngineProfile();
    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // No name is looked up ahead of a request: such a lookup goes to the
    // system's resolver around the proxy, which is handed names instead.
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    return profile;
}

} // namespace

MonitoringWebPage::MonitoringWebPage(QObject* parent)
    : MonitoringWebPage(privateProfile(), parent)
{
}

MonitoringWebPage::MonitoringWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_proxy(&MonitoringProxy::instance())
    , m_guard(new MonitoringRequestGuard(profile))
{
    // Every request of the profile, and so of this page, passes the guard.
    profile->setUrlRequestInterceptor(m_guard);
    // The profile is this page's own, so every download it is asked for
    // comes from this page.
    connect(profile, &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadItem* download) {
        ++m_refusedDownloads;
        qWarning("Monitoring view: download of %s refused", qPrintable(download->url().toDisplayString()));
        download->cancel();
    });
}

MonitoringWebPage::~MonitoringWebPage()
{
    // Its tunnels end with it.
    if (m_proxy)
        m_proxy->disallow(m_allowed);
    // The page must be gone before its profile.
    QWebEngineProfile* ownProfile = profile();
    ownProfile->deleteLater();
}

void MonitoringWebPage::setAllowedOrigin(const QUrl& url)
{
    // The new origin first: a page staying on its origin keeps its
    // tunnels; one that moves ends those of the origin it leaves (unless
    // another page holds it).
    if (m_proxy) {
        m_proxy->allow(url);
        m_proxy->disallow(m_allowed);
    }
    m_allowed = url;
    m_guard->setOrigin(url);
}

int MonitoringWebPage::blockedRequests() const
{
    return m_guard->blockedRequests();
}

bool MonitoringWebPage::isAllowed(const QUrl& url) const
{
    return m_allowed.isValid() && url.scheme() == m_allowed.scheme() && url.host() == m_allowed.host()
        && url.port(80) == m_allowed.port(80);
}

bool MonitoringWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // A frame of the page may still be blank; nothing else leaves the origin.
    if (isAllowed(url) || (!isMainFrame && url.scheme() == QLatin1String("about")))
        return true;
    ++m_refused;
    qWarning("Monitoring view: navigation to %s refused", qPrintable(url.toDisplayString()));
    return false;
}

QWebEnginePage* MonitoringWebPage::createWindow(WebWindowType)
{
    ++m_refused;
    return nullptr;
}
