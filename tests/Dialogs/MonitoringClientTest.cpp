/*
 * Runs the monitoring client against a fake WebSocket service on loopback and checks its requests,
 * its reading of answers and its reconnecting. The client works from timers and socket events, so
 * nothing happens until waitFor turns the event loop; tests build the client, attach a listener,
 * then wait for counters to change. Long periods keep timed requests out of tests that count
 * messages, and short waits make reconnecting quick. ReconnectBackoff is also tested alone on a
 * hand-driven clock. The last tests cover QZMSClientFacade, which keeps a client only while it has
 * subscribers.
 */
#include "View/Monitoring/QZMSClient.h"
#include "View/Monitoring/QZMSClientFacade.h"
#include "tests/Dialogs/DialogTestSupport.h"
#include "tests/Dialogs/MonitoringSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using namespace DialogTest;

// In milliseconds; as the client's period it lets several status requests fall within one wait.
constexpr int shortPeriod = 40;
// Connecting on loopback may take longer than a short period on a loaded
// machine; tests that count connections give it this long.
constexpr int generousConnectWindow = 60000;

// Waits short enough for tests: 20 ms doubling to 160 ms.
ReconnectBackoff fastBackoff()
{
    return ReconnectBackoff(std::chrono::milliseconds(20), std::chrono::milliseconds(160));
}

// Call this after building the client and before the event loop runs again, so that no signal is
// missed. Qt removes the connections when either object is destroyed.
void connectListener(QZMSClient& client, MonitoringListener& listener)
{
    QObject::connect(&client, &QZMSClient::becameOnline, &listener, &MonitoringListener::becameOnline);
    QObject::connect(&client, &QZMSClient::becameOffline, &listener, &MonitoringListener::becameOffline);
    QObject::connect(&client, &QZMSClient::systemOverallStatusChanged, &listener,
                     &MonitoringListener::systemOverallStatusChanged);
}

TEST(MonitoringClient, StatusRequestIsCompactWithSortedMembers)
{
    // The exact bytes matter because other tests compare received requests with this same text.
    // QJsonObject keeps its keys sorted, which puts "from" before "request" and "command" before
    // "type".
    EXPECT_EQ(QZMSClient::statusRequest(),
              QByteArray("{\"zu-zevovo-rezuvaz\":{\"from\":\"qzc-kiosk\",\"request\":{\"command\":"
                         "\"system-overall-status\",\"type\":\"get\"}}}"));
}

struct SeverityCase
{
    // An empty C string means that the member is absent, while "\"\"" is a member holding an empty
    // text; both must give 4.
    const char* data; // the JSON text of the data member; empty: none
    int severity;
};

class SeverityTable : public ::testing::TestWithParam<SeverityCase>
{
};

// Only a string holding a decimal 0..3 names a severity; anything else is
// unrecognised, never "normal".
TEST_P(SeverityTable, DataMemberGivesTheSeverity)
{
    const SeverityCase& c = GetParam();
    // The value is wrapped in an object because some of the cases are bare values. For the absent
    // case the text is {"data":}, which does not parse, so the next line passes Undefined
    // explicitly.
    const QJsonObject answer =
        QJsonDocument::fromJson(QStringLiteral("{\"data\":%1}").arg(QString::fromLatin1(c.data)).toUtf8()).object();
    const QJsonValue data = QString::fromLatin1(c.data).isEmpty() ? QJsonValue(QJsonValue::Undefined) : answer.value("data");
    EXPECT_EQ(QZMSClient::severityOf(data), c.severity) << c.data;
}

// The text "2" gives 2 but the number 2 gives 4, so the JSON type counts as well as the value. The
// texts "7" and "-1" are numbers outside the range and also end at 4.
INSTANTIATE_TEST_SUITE_P(Answers, SeverityTable,
                         ::testing::Values(SeverityCase{"\"0\"", 0}, SeverityCase{"\"1\"", 1},
                                           SeverityCase{"\"2\"", 2}, SeverityCase{"\"3\"", 3},
                                           SeverityCase{"\"7\"", 4}, SeverityCase{"\"-1\"", 4},
                                           SeverityCase{"\"abc\"", 4}, SeverityCase{"\"\"", 4},
                                           SeverityCase{"2", 4}, SeverityCase{"null", 4},
                                           SeverityCase{"{}", 4}, SeverityCase{"", 4}));

TEST(MonitoringClient, PollsWhileConnectedAndReportsEveryAnswer)
{
    FakeMonitoringService service;
    ASSERT_TRUE(service.isListening());
    service.answer = [](const QString&) { return std::vector<QString>{statusAnswer(QStringLiteral("\"2\""))}; };
    QZMSClient client(service.webUrl(), shortPeriod, QZMSClient::defaultNotifiedRequestInterval, ReconnectBackoff(),
                      generousConnectWindow);
    MonitoringListener listener;
    connectListener(client, listener);
    // The connection itself brings one request. With one answer for each request, a third status
    // shows that the timer has asked at least twice more.
    ASSERT_TRUE(waitFor([&] { return listener.statuses.size() >= 3; }));
    EXPECT_TRUE(client.isOnline());
    EXPECT_EQ(listener.onlines, 1);
    EXPECT_EQ(listener.offlines, 0);
    // Exactly one connection can be expected only because of the generous window; with a short
    // one, a slow connect might be given up and started again.
    EXPECT_EQ(service.connections, 1);
    for (const QString& request : service.requests)
        EXPECT_EQ(request.toUtf8(), QZMSClient::statusRequest());
    for (int status : listener.statuses)
        EXPECT_EQ(status, QZCentre::Error);
}

// Every malformed or foreign message is dropped; an answer without a
// readable status reports "unrecognised".
TEST(MonitoringClient, MalformedAndForeignMessagesAreIgnored)
{
    // All eleven messages answer a single request. Nine must be dropped: broken JSON, wrong
    // shapes, a sender in the wrong case, a "set" answer, and one with type and command exchanged.
    // Only the last two are real status answers.
    FakeMonitoringService service;
    service.answer = [](const QString&) {
        return std::vector<QString>{
            QStringLiteral("{"),
            QStringLiteral("[1,2]"),
            QStringLiteral("{\"other\":{\"from\":\"web-server\"}}"),
            QStringLiteral("{\"zu-zevovo-rezuvaz\":\"web-server\"}"),
            QStringLiteral("{\"zu-zevovo-rezuvaz\":{}}"),
            QStringLiteral("{\"zu-zevovo-rezuvaz\":{\"from\":7}}"),
            QStringLiteral("{\"zu-zevovo-rezuvaz\":{\"from\":\"Web-Server\",\"response\":{\"type\":\"get\","
                           "\"command\":\"system-overall-status\",\"data\":\"1\"}}}"),
            QStringLiteral("{\"zu-zevovo-rezuvaz\":{\"from\":\"web-server\",\"response\":{\"type\":\"set\","
                           "\"command\":\"system-overall-status\",\"data\":\"1\"}}}"),
            QStringLiteral("{\"zu-zevovo-rezuvaz\":{\"from\":\"web-server\",\"response\":{\"type\":\"system-overall-"
                           "status\",\"command\":\"get\",\"data\":\"1\"}}}"),
            statusAnswer(QString()),
            statusAnswer(QStringLiteral("\"1\"")),
        };
    };
    // With a period of one minute, only the request made on connecting falls within the
    // five-second wait, so the replies are sent once.
    QZMSClient client(service.webUrl(), 60000);
    MonitoringListener listener;
    connectListener(client, listener);
    ASSERT_TRUE(waitFor([&] { return listener.statuses.size() >= 2; }));
    QCoreApplication::processEvents();
    // Comparing the whole list checks the order as well as the count. Several dropped messages
    // carry "1", so accepting one would put an extra Warning before the Unrecognised.
    EXPECT_EQ(listener.statuses, (std::vector<int>{QZCentre::Unrecognised, QZCentre::Warning}));
}

// A collector notification asks for the status at once; a burst of them
// asks once, and notifications with other members ask nothing.
TEST(MonitoringClient, CollectorNotificationsAskForTheStatusWithinALimit)
{
    FakeMonitoringService service;
    QZMSClient client(service.webUrl(), 60000);
    MonitoringListener listener;
    connectListener(client, listener);
    ASSERT_TRUE(waitFor([&] { return service.requests.size() == 1; })) << "the first request follows the connection";
    // The first placeholder is the type and the second the command, so one template gives both the
    // effective notification and its reversed form.
    const QString notify = QStringLiteral("{\"zu-zevovo-rezuvaz\":{\"from\":\"collector\",\"notify\":{\"type\":%1,"
                                          "\"command\":%2}}}");
    // The two names are the wrong way round here; the five notifications that follow have them in
    // the order that asks for a status.
    service.broadcast(notify.arg(QStringLiteral("\"realtimedata-update\""), QStringLiteral("\"database-update\"")));
    for (int i = 0; i < 5; ++i)
        service.broadcast(notify.arg(QStringLiteral("\"database-update\""), QStringLiteral("\"realtimedata-update\"")));
    // One request from connecting plus one for the whole burst makes two. The timed request is a
    // minute away and cannot be the second.
    ASSERT_TRUE(waitFor([&] { return service.requests.size() == 2; }));
    EXPECT_FALSE(waitFor([&] { return service.requests.size() > 2; }, 300));
}

TEST(MonitoringClient, AClosedConnectionIsReportedAndOpenedAgain)
{
    FakeMonitoringService service;
    // The fast back-off makes the first wait 20 ms, so reconnecting fits easily into waitFor's
    // five seconds.
    QZMSClient client(service.webUrl(), shortPeriod, QZMSClient::defaultNotifiedRequestInterval, fastBackoff(),
                      generousConnectWindow);
    MonitoringListener listener;
    connectListener(client, listener);
    ASSERT_TRUE(waitFor([&] { return listener.onlines == 1; }));
    service.closeConnections();
    ASSERT_TRUE(waitFor([&] { return listener.offlines >= 1 && listener.onlines == 2; }));
    // Two connections mean one for each online report; the generous window keeps a slow attempt
    // from adding a third.
    EXPECT_EQ(service.connections, 2);
    EXPECT_TRUE(client.isOnline());
}

// An oversized message is refused by the socket, which drops the
// connection; the client reports it and connects again.
TEST(MonitoringClient, AnOversizedMessageDropsTheConnection)
{
    FakeMonitoringService service;
    service.answer = [](const QString&) {
        // Spaces before a JSON value are legal, so the message would be read as status 3 if it got
        // through. Its size is the only reason for it to be refused.
        return std::vector<QString>{QString(QZMSClient::maximumMessageSize + 10, QLatin1Char(' '))
                                    + statusAnswer(QStringLiteral("\"3\""))};
    };
    QZMSClient client(service.webUrl(), shortPeriod, QZMSClient::defaultNotifiedRequestInterval, fastBackoff());
    MonitoringListener listener;
    connectListener(client, listener);
    // Every request gets the same oversized answer, so links go on dropping; the counts are
    // therefore lower limits.
    ASSERT_TRUE(waitFor([&] { return service.connections >= 2 && listener.offlines >= 1; }));
    EXPECT_TRUE(listener.statuses.empty());
}

TEST(MonitoringClient, AServiceThatIsGoneIsNeverReportedOnline)
{
    FakeMonitoringService service;
    // The address is taken while the service still listens, so that the client gets a real port on
    // which nobody answers once the service has stopped.
    const QUrl url = service.webUrl();
    service.stop();
    QZMSClient client(url, shortPeriod);
    MonitoringListener listener;
    connectListener(client, listener);
    // Waiting for the failure first makes the next check meaningful: the 200 ms without any report
    // begin after an attempt has really failed.
    ASSERT_TRUE(waitFor([&] { return client.hasFailed(); }));
    EXPECT_FALSE(waitFor([&] { return listener.onlines > 0 || !listener.statuses.empty(); }, 5 * shortPeriod));
    EXPECT_FALSE(client.isOnline());
}

// While the service refuses connections the client tries again after the
// back-off's growing waits, never in a tight loop, and says offline once.
TEST(MonitoringClient, RefusedAttemptsBackOff)
{
    FakeMonitoringService service;
    const QUrl url = service.webUrl();
    service.stop();
    QZMSClient client(url, shortPeriod, QZMSClient::defaultNotifiedRequestInterval, fastBackoff());
    MonitoringListener listener;
    connectListener(client, listener);
    // The condition is never true, so this simply runs the event loop for 400 ms; the result is of
    // no interest.
    waitFor([] { return false; }, 400);
    // Waits of 20, 40, 80, 160 ms: at most five attempts fit in 400 ms.
    EXPECT_GE(client.attemptCount(), 2);
    // Attempts fall at about 0, 20, 60, 140 and 300 ms, and the next would come at 460. The limit
    // of six leaves one to spare, and the lower limit of two allows for a slow machine.
    EXPECT_LE(client.attemptCount(), 6);
    // Several attempts fail, but the state changes just once, so repeated failures add no further
    // offline reports.
    EXPECT_EQ(listener.offlines, 1);
    EXPECT_EQ(listener.onlines, 0);
}

// A service that drops every link at once: each reconnection waits longer
// than the one before (up to the longest wait), and each link is reported
// online once and offline once.
TEST(MonitoringClient, AServiceThatDropsEveryLinkIsReconnectedWithGrowingWaits)
{
    FakeMonitoringService service;
    service.dropEveryConnection = true;
    QZMSClient client(service.webUrl(), 60000, QZMSClient::defaultNotifiedRequestInterval,
                      ReconnectBackoff(std::chrono::milliseconds(40), std::chrono::milliseconds(160)));
    MonitoringListener listener;
    connectListener(client, listener);
    ASSERT_TRUE(waitFor([&] { return service.connections >= 5; }));
    // Five connections have four gaps between them. Doubling from 40 gives 80 and 160, and the
    // fourth wait stays at the limit of 160. Only lower limits are checked, since connecting adds
    // time of its own.
    const int least[] = {40, 80, 160, 160};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(service.connectedAt[i + 1]
                                                                               - service.connectedAt[i]);
        EXPECT_GE(gap.count(), least[i]) << "between connections " << i + 1 << " and " << i + 2;
    }
    // The service can count a link before the client knows of it, so online reports may lag
    // behind. Offline reports may lead by one, because a failed attempt is reported even when no
    // link came up before it.
    EXPECT_LE(listener.onlines, service.connections);
    EXPECT_LE(listener.offlines, listener.onlines + 1);
    EXPECT_GE(listener.offlines, listener.onlines);
}

TEST(ReconnectBackoff, WaitsDoubleUpToTheLongestAndStartOverAfterAStableLink)
{
    using std::chrono::milliseconds;
    // The back-off reads this variable through the lambda, so moving it forward replaces real
    // waiting and makes each step exact. It is declared first because it has to outlive the
    // back-off.
    ReconnectBackoff::Clock::time_point now {};
    ReconnectBackoff backoff(milliseconds(1000), milliseconds(30000), milliseconds(60000), [&] { return now; });
    struct Step
    {
        bool connects;     // the link comes up first
        long upFor;        // and stays up this long before it drops
        long expectedWait; // the wait before the next attempt
    };
    // Waits double from 1000 ms, and 16000 would lead to 32000, which is cut to 30000. A link of
    // 59999 ms falls one short of the stable time and the doubling continues to 8000; at exactly
    // 60000 the next wait is 1000 again.
    const Step steps[] = {
        {false, 0, 1000}, {false, 0, 2000}, {false, 0, 4000}, {true, 59999, 8000}, // a short link does not reset
        {false, 0, 16000}, {false, 0, 30000}, {false, 0, 30000},                   // capped at the longest
        {true, 60000, 1000}, {false, 0, 2000},                                     // a stable minute resets
    };
    for (const Step& step : steps) {
        // Time moves only while a link is up. Failed attempts leave the clock where it is, which
        // shows that the waits grow with the number of failures and not with the time passed.
        if (step.connects) {
            backoff.connected();
            now += milliseconds(step.upFor);
        }
        EXPECT_EQ(backoff.nextWait(), milliseconds(step.expectedWait));
    }
}

// Port 0 cannot be connected to. Unlike a refused connection, which is reported offline once, this
// address gives no report at all; only hasFailed tells of it.
TEST(MonitoringClient, AnAddressWithoutAValidPortLeavesTheClientIdle)
{
    QZMSClient client(QUrl(QStringLiteral("http://127.0.0.1:0/app/index.html")), shortPeriod);
    MonitoringListener listener;
    connectListener(client, listener);
    EXPECT_FALSE(waitFor([&] { return listener.offlines + listener.onlines > 0; }, 200));
    EXPECT_TRUE(client.hasFailed());
    EXPECT_FALSE(client.isOnline());
}

struct ClientFacadeFixture : ::testing::Test
{
    // The facade gets a function instead of an address, so `url` is read when a client is made.
    // That is why it can still be filled in here, after the facade has been built.
    ClientFacadeFixture()
        // The first status request follows the connection; no test here
        // waits for a timed one, and a long period leaves connecting time.
        : facade(*rig.facade, [this] { return url; }, generousConnectWindow)
    {
        service.answer = [](const QString&) { return std::vector<QString>{statusAnswer(QStringLiteral("\"0\""))}; };
        url = service.webUrl();
    }

    // The facade comes last because it uses the rig's facade and, through its callback, `url`. It
    // is also destroyed first, while the service is still running.
    FacadeRig rig;
    FakeMonitoringService service;
    QUrl url;
    QZMSClientFacade facade;
};

TEST_F(ClientFacadeFixture, TheFirstSubscriberMakesTheClientAndTheLastEndsIt)
{
    MonitoringListener first;
    MonitoringListener second;
    facade.subscribe(&first);
    // A repeated subscription counts once but connects the signals again, so `first` hears each
    // report twice while the count stays at two.
    facade.subscribe(&first);
    facade.subscribe(&second);
    EXPECT_EQ(facade.subscriberCount(), 2u);
    // Waiting for a status at the second listener ensures that the online reports have been
    // delivered before they are counted.
    ASSERT_TRUE(waitFor([&] { return facade.isConnected() && !second.statuses.empty(); }));
    EXPECT_EQ(first.onlines, 2) << "subscribing twice connects twice";
    EXPECT_EQ(second.onlines, 1);
    // One call undoes both subscriptions of `first`: the client lives on for `second` alone and
    // ends as soon as that one leaves.
    facade.unsubscribe(&first);
    EXPECT_NE(facade.client(), nullptr);
    facade.unsubscribe(&second);
    EXPECT_EQ(facade.client(), nullptr);
    EXPECT_FALSE(facade.isConnected());
}

TEST_F(ClientFacadeFixture, ChangedSettingsRebuildTheClientWithTheNewAddress)
{
    rig.facade->notifyNetworkSettingsChanged();
    EXPECT_EQ(facade.client(), nullptr) << "no subscriber, no client";
    MonitoringListener listener;
    facade.subscribe(&listener);
    ASSERT_TRUE(waitFor([&] { return listener.onlines == 1; }));
    FakeMonitoringService other;
    // The new address has to be in place before the notification, since rebuilding the client asks
    // for it again.
    url = other.webUrl();
    rig.facade->notifyNetworkSettingsChanged();
    // The second online report reaches the same listener without a new subscription, so the
    // rebuilt client has taken over the existing subscribers.
    ASSERT_TRUE(waitFor([&] { return other.connections == 1 && listener.onlines == 2; }));
    EXPECT_EQ(facade.client()->socketUrl().port(), url.port());
    // Unsubscribing here ends the client before `other` and the listener are destroyed at the end
    // of the test.
    facade.unsubscribe(&listener);
}

TEST_F(ClientFacadeFixture, ASubscriberThatGoesAwayLeaves)
{
    {
        // The inner block destroys the listener without a call to unsubscribe, so the facade has
        // to notice its end by itself.
        MonitoringListener listener;
        facade.subscribe(&listener);
        EXPECT_NE(facade.client(), nullptr);
    }
    EXPECT_EQ(facade.subscriberCount(), 0u);
    EXPECT_EQ(facade.client(), nullptr);
    // If an entry for the destroyed listener were left, this notification would build a client for
    // it again.
    rig.facade->notifyNetworkSettingsChanged();
    EXPECT_EQ(facade.client(), nullptr);
}

} // namespace
