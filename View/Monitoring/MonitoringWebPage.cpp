#include "View/Monitoring/MonitoringWebPage.h"

#include "View/Monitoring/MonitoringRequestGuard.h"

#include <QWebEngineDownloadItem>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

// A profile without a storage name keeps its cache and cookies in memory.
QWebEngineProfile* privateProfile()
{
    auto* profile = new QWebEngineProfile();
    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    return profile;
}

} // namespace

MonitoringWebPage::MonitoringWebPage(QObject* parent)
    : MonitoringWebPage(privateProfile(), parent)
{
}

MonitoringWebPage::MonitoringWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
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
    // The page must be gone before its profile.
    QWebEngineProfile* ownProfile = profile();
    ownProfile->deleteLater();
}

void MonitoringWebPage::setAllowedOrigin(const QUrl& url)
{
    m_allowed = url;
    m_guard->setOrigin(url);
    // The engine shows WebSocket handshakes to no request interceptor: each
    // frame refuses other WebSockets in its own script world instead.
    const QString name = QStringLiteral("monitoring-socket-guard");
    for (const QWebEngineScript& old : scripts().findScripts(name))
        scripts().remove(old);
    QWebEngineScript guard;
    guard.setName(name);
    guard.setInjectionPoint(QWebEngineScript::DocumentCreation);
    guard.setWorldId(QWebEngineScript::MainWorld);
    guard.setRunsOnSubFrames(true);
    guard.setSourceCode(MonitoringRequestGuard::socketGuardScript(url));
    scripts().insert(guard);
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
