/*
 * Checks where settings are stored and how the address of the monitoring web page is put together.
 * The path, address and port functions are mostly tested with explicit arguments. The URL takes
 * its destination, host and port from a fake controller link. The local service's port is found in
 * two steps: a locator file names a JSON file, and a member of that file holds the port. Some
 * tests change the application name or the environment, which the whole process shares, so they
 * set it again at their end.
 */
#include "View/Utility/System/ApplicationSettings.h"
#include "View/Utility/System/MonitoringAddress.h"
#include "ViewTestSupport.h"

#include "../Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

TEST(ApplicationSettings, FileLiesInAVersionFolderNamedAfterTheExecutable)
{
    struct Case { const char* version; const char* executable; const char* expected; };
    const Case cases[] = {
        {"3.12.0.193", "/opt/kiosk/dodazevuvKiosk", "/cfg/V3.12/dodazevuvKiosk.ini"},
        {"3.12", "/opt/kiosk/dodazevuvKiosk.bin.old", "/cfg/V3.12/dodazevuvKiosk.ini"},
        {"3", "/opt/kiosk/dodazevuvKiosk", "/cfg/dodazevuvKiosk.ini"},
        {"", "dodazevuv", "/cfg/dodazevuv.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Common::settingsFileFor(QStringLiteral("/cfg"), QString::fromLatin1(c.version),
                                          QString::fromLatin1(c.executable)),
                  QString::fromLatin1(c.expected))
            << c.version;
}

TEST(ApplicationSettings, SettingsLiveUnderKorvanDodazevuvAndRoundTrip)
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    EXPECT_EQ(Common::settingsFilePath(), config + QStringLiteral("/Korvan/DODazevuv/V3.12/view_tests.ini"));
    EXPECT_EQ(Common::settings().fileName(), Common::settingsFilePath());
    // Nothing is stored under this key, so the default passed in comes back.
    EXPECT_EQ(Common::settingsValue(QStringLiteral("ImageCompressionRatio"), 30).toInt(), 30);
    Common::setSettingsValue(QStringLiteral("SetupSizePositionMeasurementUnit"), QStringLiteral("ID_RESSTR_SETUP_LABELUNITINCHES"));
    Common::settings().sync();
    // A second object opened on the same path in INI format confirms both the place and the format
    // of the stored value.
    const QSettings reread(Common::settingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(reread.value(QStringLiteral("SetupSizePositionMeasurementUnit")).toString(),
              QStringLiteral("ID_RESSTR_SETUP_LABELUNITINCHES"));
    // Keeps the value from staying behind in the settings file for later tests or runs.
    Common::settings().remove(QStringLiteral("SetupSizePositionMeasurementUnit"));
}

TEST(ApplicationSettings, TheKioskIsNeverTheFullApplication)
{
    EXPECT_FALSE(Common::isFullApplication());
    QCoreApplication::setApplicationName(QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUV"));
    EXPECT_TRUE(Common::isFullApplication());
    // The comparison is case-sensitive: the same name in lower case does not count.
    QCoreApplication::setApplicationName(QStringLiteral("id_resstr_application_dodazevuv"));
    EXPECT_FALSE(Common::isFullApplication());
    // The application name belongs to the whole process, so the tests that follow must not run
    // with the names tried above.
    QCoreApplication::setApplicationName(QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUVKIOSK"));
}

TEST(MonitoringAddress, UnicastAddressesHaveFirstByte1To223)
{
    struct Case { const char* text; bool valid; };
    // The first and last accepted first bytes are 1 and 223; 0 and 224 lie just outside. Four
    // parts from 0 to 255 are required, with no space in front.
    const Case cases[] = {
        {"192.168.0.10", true}, {"1.0.0.0", true}, {"223.255.255.255", true}, {"0.0.0.0", false},
        {"224.1.1.1", false}, {"255.255.255.255", false}, {"", false}, {"10.1", false}, {"10.0.0.256", false},
        {"a.b.c.d", false}, {" 10.0.0.1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Common::isValidUnicastIPv4(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(MonitoringAddress, OtherPcUsesTheProjectsHostUnlessItIsNoUnicastAddress)
{
    FakeControllerLink link;
    link.monitoringDestination = "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_OTHERPC";
    link.monitoringPort = 50090;
    struct Case { const char* address; const char* url; };
    // A refused host is replaced by localhost while the port stays 50090. Host names are refused
    // too, since only a unicast IPv4 address passes.
    const Case cases[] = {
        {"192.168.1.20", "http://192.168.1.20:50090/app/index.html"},
        {"0.0.0.0", "http://localhost:50090/app/index.html"},
        {"224.1.1.1", "http://localhost:50090/app/index.html"},
        {"", "http://localhost:50090/app/index.html"},
        {"evil.example/x?", "http://localhost:50090/app/index.html"},
    };
    for (const Case& c : cases) {
        link.monitoringAddress = c.address;
        EXPECT_EQ(Common::monitoringWebUrl().toString(), QString::fromLatin1(c.url)) << c.address;
    }
    link.monitoringAddress = "192.168.1.20";
    // 70000 is above 65535, the largest port, so 50081 is used; the valid host is kept. Host and
    // port are judged separately.
    link.monitoringPort = 70000;
    EXPECT_EQ(Common::monitoringWebUrl().toString(), QStringLiteral("http://192.168.1.20:50081/app/index.html"));
    // The other PC's address is still set in the fake, but this destination ignores it.
    link.monitoringDestination = "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_THISPC";
    EXPECT_EQ(Common::monitoringWebUrl().toString(), QStringLiteral("http://localhost:50081/app/index.html"));
}

// Writes the two files that a port lookup goes through and runs the lookup on them. GoogleTest
// creates a new fixture for each test, so each one gets a folder of its own.
class LocalServicePort : public testing::Test
{
protected:
    // The mode is set explicitly, because the mode a new file gets depends on the process's umask.
    QString writeLocator(const std::string& content, mode_t mode = 0644)
    {
        const auto path = folder.writeFile("locator.ini", content);
        ::chmod(path.c_str(), mode);
        return QString::fromStdString(path.string());
    }
    QString writeService(const std::string& json)
    {
        return QString::fromStdString(folder.writeFile("service.json", json).string());
    }
    int portFrom(const QString& locator, const char* member = "WebViewPort")
    {
        // The port goes in with a default and is changed only by a successful lookup. No test file
        // contains 50081, so getting it back means that the lookup was refused.
        int port = 50081;
        Common::localMonitoringServicePortFrom(port, QString::fromLatin1(member), locator, ::getuid());
        return port;
    }

    TemporaryFolder folder;
};

TEST_F(LocalServicePort, MembersGiveValidPortsOnly)
{
    struct Case { const char* json; int port; };
    // A port may be text or a whole number. 65536 is one above the largest port, and 0, fractions,
    // booleans and a top-level array are refused.
    const Case cases[] = {
        {R"({"WebViewPort": "50100", "SettingPort": 50082})", 50100},
        {R"({"WebViewPort": 50101})", 50101},
        {R"({"WebViewPort": "65536"})", 50081},
        {R"({"WebViewPort": "abc"})", 50081},
        {R"({"WebViewPort": "0"})", 50081},
        {R"({"WebViewPort": 50100.5})", 50081},
        {R"({"WebViewPort": true})", 50081},
        {R"({"SettingPort": 50082})", 50081},
        {R"(not json)", 50081},
        {R"([50100])", 50081},
    };
    for (const Case& c : cases) {
        const QString service = writeService(c.json);
        EXPECT_EQ(portFrom(writeLocator("ServerSettingFilePath=" + service.toStdString() + "\n")), c.port) << c.json;
    }
    // The member name decides which port is read, here the one that the cases above passed over.
    const QString service = writeService(R"({"SettingPort": "50082"})");
    EXPECT_EQ(portFrom(writeLocator("ServerSettingFilePath=" + service.toStdString() + "\n"), "SettingPort"), 50082);
}

TEST_F(LocalServicePort, LocatorIsReadOnlyWhenOnlyItsOwnerMayWriteIt)
{
    const QString service = writeService(R"({"WebViewPort": 50100})");
    const std::string content = "ServerSettingFilePath=" + service.toStdString() + "\n";
    EXPECT_EQ(portFrom(writeLocator(content, 0644)), 50100);
    // 0664 lets the group write and 0646 lets others write; either is enough for the locator to be
    // ignored.
    EXPECT_EQ(portFrom(writeLocator(content, 0664)), 50081);
    EXPECT_EQ(portFrom(writeLocator(content, 0646)), 50081);
    EXPECT_EQ(portFrom(QString::fromStdString((folder.path() / "missing.ini").string())), 50081);
    EXPECT_EQ(portFrom(writeLocator("no key here\n")), 50081);
    EXPECT_EQ(portFrom(writeLocator("[section\nbroken")), 50081);

    int port = 50081;
    // Same content and mode as the accepted file, but the expected owner is another user, so the
    // port stays as it was.
    Common::localMonitoringServicePortFrom(port, QStringLiteral("WebViewPort"), writeLocator(content), ::getuid() + 1);
    EXPECT_EQ(port, 50081);
}

TEST(MonitoringAddress, LocatorPathCanBeOverridden)
{
    const QByteArray saved = qgetenv("KORVAN_MONITORING_SERVICE_LOCATOR");
    qunsetenv("KORVAN_MONITORING_SERVICE_LOCATOR");
    EXPECT_EQ(Common::monitoringServiceLocatorPath(), QStringLiteral("/etc/Korvan/QZMonitoringService.ini"));
    // Restores the variable for later tests and at the same time supplies the override that the
    // next line checks.
    qputenv("KORVAN_MONITORING_SERVICE_LOCATOR", saved);
    EXPECT_EQ(Common::monitoringServiceLocatorPath(), QString::fromUtf8(saved));
}
