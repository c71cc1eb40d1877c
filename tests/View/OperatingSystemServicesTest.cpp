/*
 * Exercises the services the kiosk takes from its operating system: swallowing system key
 * combinations, reading the OpenGL version, opening a project handed over in shared memory, and
 * naming crash reports. Pure decisions are checked with tables, and the parts with side effects
 * run against a real widget, a real shared-memory object and a fake controller that records what
 * reaches it. The key guard is application-wide, so its test must end with the guard removed.
 */
#include "View/Actions.h"
#include "View/Utility/System/CrashReport.h"
#include "View/Utility/System/GraphicsProbe.h"
#include "View/Utility/Access/KioskKeyFilter.h"
#include "View/Utility/System/OperatingSystemServices.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

TEST(KioskKeyFilter, SystemCombinationsAreSwallowedOrdinaryKeysPass)
{
    struct Case { int key; Qt::KeyboardModifiers modifiers; bool swallowed; };
    // The modifier often decides: Alt+F4 is swallowed while F4 alone and Ctrl+F4 pass, and Escape
    // passes only without Alt or Ctrl. The Super, search, home page and launch keys are swallowed
    // even without Alt, Ctrl or Meta. Alt+A shows that Alt by itself is not enough.
    const Case cases[] = {
        {Qt::Key_Tab, Qt::AltModifier, true},
        {Qt::Key_Backtab, Qt::AltModifier | Qt::ShiftModifier, true},
        {Qt::Key_F4, Qt::AltModifier, true},
        {Qt::Key_Space, Qt::AltModifier, true},
        {Qt::Key_Escape, Qt::AltModifier, true},
        {Qt::Key_Escape, Qt::ControlModifier, true},
        {Qt::Key_Escape, Qt::ControlModifier | Qt::ShiftModifier, true},
        {Qt::Key_Super_L, Qt::NoModifier, true},
        {Qt::Key_Super_R, Qt::NoModifier, true},
        {Qt::Key_Meta, Qt::MetaModifier, true},
        {Qt::Key_E, Qt::MetaModifier, true},
        {Qt::Key_Search, Qt::NoModifier, true},
        {Qt::Key_HomePage, Qt::ShiftModifier, true},
        {Qt::Key_LaunchMail, Qt::NoModifier, true},
        {Qt::Key_Launch0, Qt::NoModifier, true},
        {Qt::Key_Launch1, Qt::ControlModifier, true},
        {Qt::Key_Escape, Qt::NoModifier, false},
        {Qt::Key_A, Qt::NoModifier, false},
        {Qt::Key_Tab, Qt::NoModifier, false},
        {Qt::Key_F4, Qt::NoModifier, false},
        {Qt::Key_F4, Qt::ControlModifier, false},
        {Qt::Key_A, Qt::AltModifier, false},
        {Qt::Key_Space, Qt::NoModifier, false},
        {Qt::Key_Return, Qt::NoModifier, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KioskKeyFilter::isSystemKeyCombination(c.key, c.modifiers), c.swallowed)
            << std::hex << c.key << " " << c.modifiers;
}

TEST(KioskKeyFilter, InstalledGuardKeepsKeysFromWidgetsAndShortcuts)
{
    QLineEdit edit;
    Actions actions;
    QAction* exit = actions.action(Actions::FileExit);
    // The action's shortcut can only fire through a widget that holds it, in the active window;
    // hence the activation and focus below.
    edit.addAction(exit);
    QSignalSpy triggered(exit, &QAction::triggered);
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();

    QTest::keyClick(&edit, Qt::Key_F4, Qt::AltModifier);
    ASSERT_EQ(triggered.count(), 1); // without the guard the shortcut works

    // The return value tells whether a guard was there to remove; none is installed yet.
    ASSERT_EQ(Common::removeKioskKeyboardHook(), 0);
    Common::installKioskKeyboardHook();
    // Installing twice must not stack a second guard: further down, one removal returns 1 and the
    // next already returns 0.
    Common::installKioskKeyboardHook();
    EXPECT_TRUE(Common::isKioskKeyboardHookInstalled());
    QTest::keyClick(&edit, Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(&edit, Qt::Key_A);
    QTest::keyClick(&edit, Qt::Key_Escape, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Space, Qt::AltModifier);
    // Still the one trigger from before the guard, so the second Alt+F4 never reached the
    // shortcut.
    EXPECT_EQ(triggered.count(), 1);
    // The plain A got through, while the combinations sent around it left no text.
    EXPECT_EQ(edit.text(), QStringLiteral("a"));
    EXPECT_EQ(Common::removeKioskKeyboardHook(), 1);
    EXPECT_EQ(Common::removeKioskKeyboardHook(), 0);
    // Typing still works once the guard is gone, so B is appended to the earlier text.
    QTest::keyClick(&edit, Qt::Key_B);
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
}

TEST(GraphicsProbe, VersionTextsAndACachedAnswer)
{
    struct Case { const char* text; int major; };
    // The number may follow other words, as in the OpenGL ES text, and only the part before the
    // dot counts. "12 x" has no dot after its digits and gives 0, as does a null pointer.
    const Case cases[] = {
        {"4.6 (Compatibility Profile) Mesa 22.3.6", 4}, {"OpenGL ES 3.2 Mesa 22.3.6", 3}, {"2.1 Mesa", 2},
        {"1.4", 1}, {"", 0}, {"no version", 0}, {"12 x", 0}, {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphicsProbe::majorVersionFromText(c.text), c.major) << (c.text ? c.text : "null");
    // The real answer depends on the machine, so only its lower bound, its repeatability and the
    // values derived from it can be checked; 0 is allowed.
    const int major = GraphicsProbe::openGLMajorVersion();
    EXPECT_GE(major, 0);
    EXPECT_EQ(GraphicsProbe::openGLMajorVersion(), major);
    EXPECT_EQ(Common::openGLMajorVersion(), major >= 2);
    // Direct3D 11 availability is answered from the OpenGL version: 3 or higher counts as
    // available.
    EXPECT_EQ(Common::isDirect3D11Available(), major >= 3);
}

namespace {

// A shared-memory object filled with bytes, removed when the test ends.
class SharedObject
{
public:
    // The process id in the name keeps test runs in parallel processes apart.
    explicit SharedObject(const std::string& bytes)
        : m_name("/kiosk_view_test_" + std::to_string(::getpid()))
    {
        // O_EXCL makes creation fail if the name already exists, so leftover contents are never
        // mistaken for this test's bytes.
        const int fd = ::shm_open(m_name.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
        if (fd >= 0) {
            // Writing extends the new, empty object to the size of the bytes. A short write leaves
            // created() false, which the test asserts on.
            m_created = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
            ::close(fd);
        }
    }
    // A shared-memory object outlives its descriptor and even the process, so it has to be
    // unlinked by name.
    ~SharedObject() { ::shm_unlink(m_name.c_str()); }
    bool created() const { return m_created; }
    QString name() const { return QString::fromStdString(m_name); }

private:
    std::string m_name;
    bool m_created = false;
};

} // namespace

TEST(SharedMemoryHandOver, OnlyTwoArgumentsWithAFittingByteCountOpenAProject)
{
    FakeControllerLink link;
    const std::string project(64, 'p');
    const SharedObject object(project);
    ASSERT_TRUE(object.created());
    const QString program = QStringLiteral("kiosk");

    struct Case { QStringList arguments; bool opens; };
    // Each row breaks one condition: the number of arguments, the name, or the byte count. 65 is
    // one more than the object holds. 15 would fit but is too small for a project, so the least
    // accepted count lies between 16 and 40.
    const Case refused[] = {
        {{program}, false},
        {{program, object.name()}, false},
        {{program, object.name(), QStringLiteral("64"), QStringLiteral("x")}, false},
        {{program, QString(), QStringLiteral("64")}, false},
        {{program, object.name(), QStringLiteral("65")}, false},
        {{program, object.name(), QStringLiteral("abc")}, false},
        {{program, object.name(), QStringLiteral("-1")}, false},
        {{program, object.name(), QStringLiteral("15")}, false},
        {{program, QStringLiteral("/no_such_kiosk_object"), QStringLiteral("64")}, false},
        {{program, QStringLiteral("a/b"), QStringLiteral("64")}, false},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(Common::openProjectFromSharedMemory(c.arguments)) << qPrintable(c.arguments.join(QLatin1Char(' ')));
    // Refusal has to come before the controller is asked, not from its answer.
    EXPECT_EQ(link.openFromDataCalls, 0);

    // A count below the object's size is fine: exactly the first 40 of the 64 bytes are handed
    // over.
    EXPECT_TRUE(Common::openProjectFromSharedMemory({program, object.name(), QStringLiteral("40")}));
    EXPECT_EQ(link.handedOver, std::vector<char>(40, 'p'));
    // Now the arguments are valid but the controller declines, and its answer must become the
    // result. The call still counts, which makes two.
    link.openFromDataResult = false;
    EXPECT_FALSE(Common::openProjectFromSharedMemory({program, object.name(), QStringLiteral("64")}));
    EXPECT_EQ(link.openFromDataCalls, 2);
}

TEST(CrashReport, ReportNamesCarryTheWholeVersion)
{
    struct Case { const char* version; const char* suffix; };
    // Dots turn into underscores behind a "_v" prefix and every part of the version is kept,
    // however many there are; without a version there is no suffix.
    for (const Case& c : {Case {"3.12.0.193", "_v3_12_0_193"}, Case {"3.1", "_v3_1"}, Case {"", ""}})
        EXPECT_EQ(Common::versionSuffix(QString::fromLatin1(c.version)), QString::fromLatin1(c.suffix)) << c.version;
    // The expected path is built from the environment at run time, so it follows the data folder
    // given to the test run.
    EXPECT_EQ(Common::dumpFolderPath(), qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Korvan/DODazevuv/Logs"));
    EXPECT_EQ(Common::dumpFileName(),
              QStringLiteral("dodazevuvKiosk") + Common::versionSuffix(QCoreApplication::applicationVersion()));
}
