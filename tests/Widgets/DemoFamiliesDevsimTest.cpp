// The demo controller file end to end: every device of the demo is played
// by the device simulator with the arguments scripts/run gives it (each
// moved to a random loopback address), the real controller opens the file,
// and on each device group's page one touch reaches the device's simulator
// as the right request and one message from the simulator reaches a widget.

#include "Controller/Communications/Manager/DeviceFactory.h"
#include "Controller/ControllerFacade.h"
#include "Controller/QZCController.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/PropertyKeys.h"
#include "View/Shell/CDeviceStatus.h"
#include "View/Utility/Link/FacadeControllerLink.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/Button.h"
#include "View/Widgets/DialogContactList.h"
#include "View/Widgets/DialogControlModeList.h"
#include "View/Widgets/DialogDialer.h"
#include "View/Widgets/Slider.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Support/LoopbackExchange.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/TemporaryFolder.h"
#include "tests/Widgets/WidgetTestSupport.h"
#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoProject.h"
#include "tools/devsim/CommandLine.h"
#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/HttpSimulator.h"
#include "tools/devsim/VovSimulator.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QGraphicsView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <set>

namespace {

using namespace std::chrono_literals;

// One device of the demo on the simulator, at its own random address.
struct SimulatedDevice
{
    std::string address;
    std::uint16_t port = 0;
    std::unique_ptr<devsim::DeviceSimulator> daz; // the DAZ families
    std::unique_ptr<devsim::ThreadedSimulator> other; // receivers and switchers

    std::vector<std::string> receivedLines() const { return daz ? daz->receivedLines() : other->receivedLines(); }
};

std::string distinctLoopbackAddress(std::set<std::string>& taken)
{
    std::string address = randomLoopbackAddress();
    while (!taken.insert(address).second)
        address = randomLoopbackAddress();
    return address;
}

// Each test starts from a known state of every device: its own simulators,
// file and opened controller. A test leaves devices as its touches made them
// (a call on, a zone switched) and the simulators keep the lines they
// received, which a later test would otherwise meet.
class DemoFamiliesOnDevsim : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.setSceneRect(0, 0, 1024, 768);
        view.resize(1024, 768);
        view.show();
        ::setenv(TRLN_Communications::DeviceFactory::kKxcPortVariable,
                 std::to_string(DemoDevices::KxcPort).c_str(), 1);
        auto config = DemoProject::build();
        std::set<std::string> taken;
        std::map<std::uint32_t, std::uint32_t> moved; // demo id -> test id
        // The arguments `demofile --devices` prints for scripts/run, each
        // with its address replaced.
        for (std::vector<std::string> arguments : DemoDevices::everyDevsimArguments()) {
            const std::uint32_t demoId = hostOrderAddress(arguments.at(1));
            SimulatedDevice device;
            device.address = distinctLoopbackAddress(taken);
            arguments.at(1) = device.address;
            devsim::SimulatorOptions options;
            std::string error;
            ASSERT_TRUE(devsim::CommandLine::parse(arguments, options, error)) << error;
            if (options.protocol == devsim::SimulatorProtocol::Kxc
                || options.protocol == devsim::SimulatorProtocol::Knc)
                device.other = std::make_unique<devsim::HttpSimulator>(options);
            else if (options.protocol == devsim::SimulatorProtocol::Vov)
                device.other = std::make_unique<devsim::VovSimulator>(options);
            else
                device.daz = std::make_unique<devsim::DeviceSimulator>(options);
            if (device.daz) {
                ASSERT_TRUE(device.daz->start()) << device.daz->lastError();
                device.port = device.daz->port();
            } else {
                ASSERT_TRUE(device.other->start()) << device.other->lastError();
                device.port = device.other->port();
            }
            moved[demoId] = hostOrderAddress(device.address);
            m_devices[options.productName] = std::move(device);
        }
        moveDevices(*config, moved);
        // The access point's first microphone has a full battery and its
        // second a low one before the kiosk first asks.
        loopbackExchange(m_devices.at("ZK-AP8").address, m_devices.at("ZK-AP8").port,
                         "set ZK:Mic_Battery/Id/Level 0 0 80\n", 100);
        loopbackExchange(m_devices.at("ZK-AP8").address, m_devices.at("ZK-AP8").port,
                         "set ZK:Mic_Battery/Id/Level 1 0 15\n", 100);

        m_folder = std::make_unique<TemporaryFolder>("demo_families");
        const auto path = m_folder->path() / "demo.kqzc";
        int code = 0;
        ASSERT_TRUE(ProjectFile::writeControllerFile(path, *config, DemoProject::ControllerId,
                                                     DemoProject::FileFormatVersion, false, code))
            << code;
        m_network->setAdapters({ControllerTest::loopbackAdapter()});
        auto controller = std::make_unique<QZCController>(*m_registry);
        controller->setNetworkAddress(std::make_unique<ControllerTest::FakeNetworkAddress>(m_network));
        controller->initialize(QZCController::kKioskApplication);
        m_facade = std::make_unique<ControllerFacade>(std::move(controller));
        m_facade->setDeviceSpec(ControllerTest::loadSpec());
        m_facade->setMode(1);
        ASSERT_TRUE(m_facade->openProjectFile(DemoProject::PowerUserCode, 2, path.string()));
        m_link = std::make_unique<FacadeControllerLink>(*m_facade);
        FacadeControllerLink::install(m_link.get());
        Shell::installFacade(m_facade.get());
    }

    void TearDown() override
    {
        widgets.clear();
        Shell::installFacade(nullptr);
        FacadeControllerLink::install(nullptr);
        m_link.reset();
        if (m_facade)
            m_facade->setMode(1);
        m_facade.reset();
        m_devices.clear();
        m_folder.reset();
        ::unsetenv(TRLN_Communications::DeviceFactory::kKxcPortVariable);
    }

    // Every device id of the project (and of the widgets bound to it) moved.
    static void moveDevices(ProjectConfig& config, const std::map<std::uint32_t, std::uint32_t>& moved)
    {
        config.Devices->DeviceOrder.clear();
        for (const auto& device : config.Devices->devices) {
            const auto to = moved.find(device->DevId);
            if (to != moved.end())
                device->DevId = to->second;
            config.Devices->DeviceOrder.push_back(device->DevId);
        }
        for (const auto& panel : config.Controllers->panels)
            for (const auto& page : panel->Pages->pages)
                for (const auto& widget : page->Widgets->widgets)
                    for (std::size_t s = 0; widget->Parameter && s < WidgetParamInfo::SlotCount; ++s) {
                        WidgetParamInfoPerParam& slot = widget->Parameter->slot(s);
                        const auto to = moved.find(slot.DeviceId);
                        if (to != moved.end())
                            slot.DeviceId = to->second;
                    }
    }

    // Shows the page as the kiosk does: builds its widgets, asks for the
    // devices' state and turns to the page, which asks every device for the
    // values the widgets show.
    void showPage(std::int32_t pageId)
    {
        const DictionaryType page = m_facade->getPageProperties(DemoProject::ControllerId, pageId);
        for (const DictionaryType& properties : anyCastDictionaryListOrEmpty(page.get(PAGE_WIDGETS))) {
            std::unique_ptr<IWidget> widget = createWidget(properties, true);
            ASSERT_TRUE(widget) << anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_TYPE));
            scene.addItem(widget->graphicsItem());
            widgets.push_back(std::move(widget));
        }
        for (const auto& [model, device] : m_devices)
            m_facade->getDeviceState(hostOrderAddress(device.address));
        m_facade->jumpToPage(DemoProject::ControllerId, pageId);
    }

    template <class Kind>
    Kind& widgetNamed(const std::string& name)
    {
        return WidgetTest::widgetNamed<Kind>(widgets, name);
    }

    // Processes events until the condition holds or the deadline passes.
    static bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = 60s)
    {
        return WidgetTest::processUntil(done, timeout);
    }

    template <class Widget>
    static bool online(const Widget& widget)
    {
        return widget.statusIndicator()->deviceStatus() == StatusIndicator::Normal;
    }

    // One click in the middle of the widget.
    template <class Widget>
    void touch(const Widget& widget)
    {
        const QRectF box = widget.mapRectToScene(widget.boundingRect());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.mapFromScene(box.center()));
    }

    // Whether the device's simulator received a line holding `text` within
    // the deadline.
    bool received(const std::string& model, const std::string& text, std::chrono::milliseconds timeout = 5s)
    {
        return eventually(
            [&] {
                const auto lines = m_devices.at(model).receivedLines();
                return std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return line.find(text) != std::string::npos; });
            },
            timeout);
    }

    // Once this returns, the kiosk has read every line the conference unit
    // sent before the call: it reads a device's lines in order, and the
    // line that turns the SIP 1 call off comes after them all. Every answer
    // and notification until then says the call rings (the unit takes the
    // state its notifications announce), so nothing earlier can show it off;
    // the unit is left with the line idle.
    void conferenceLinesRead()
    {
        Button& call = widgetNamed<Button>("SIP 1 Call");
        SimulatedDevice& unit = m_devices.at("ZKC-1");
        unit.daz->notify("NOTIFY event zk:changedcallstatus \"sip1=incoming\"");
        ASSERT_TRUE(eventually([&] { return call.touchState() == "OnReleased"; })) << call.touchState();
        unit.daz->notify("NOTIFY event zk:changedcallstatus \"sip1=idle\"");
        ASSERT_TRUE(eventually([&] { return call.touchState() == "OffReleased"; })) << call.touchState();
    }

    std::string linesOf(const std::string& model)
    {
        return ::testing::PrintToString(m_devices.at(model).receivedLines());
    }

    std::map<std::string, SimulatedDevice> m_devices;
    std::unique_ptr<TemporaryFolder> m_folder;
    std::unique_ptr<TRLN_Communications::DataManager> m_registry =
        std::make_unique<TRLN_Communications::DataManager>();
    std::shared_ptr<ControllerTest::FakeNetwork> m_network = std::make_shared<ControllerTest::FakeNetwork>();
    std::unique_ptr<ControllerFacade> m_facade;
    std::unique_ptr<FacadeControllerLink> m_link;

    QGraphicsScene scene;
    QGraphicsView view {&scene};
    std::vector<std::unique_ptr<IWidget>> widgets;
};

TEST_F(DemoFamiliesOnDevsim, EveryDeviceComesOnlineAndTheTitleBarSaysSo)
{
    const int connected = 3;
    const std::size_t devices = m_devices.size();
    ASSERT_EQ(devices, 10u);
    std::map<std::string, int> states;
    const bool allOnline = eventually([&] {
        DictionaryTypeList entries;
        m_facade->getDeviceStatusList(entries);
        states.clear();
        for (const DictionaryType& entry : entries)
            states[anyCastStringOrEmpty(entry.get(DEVICE_MODELNAME))] = anyCastIntOrZero(entry.get(DEVICE_STATE));
        return std::count_if(states.begin(), states.end(),
                             [connected](const auto& s) { return s.second == connected; })
               == static_cast<long>(m_devices.size());
    });
    EXPECT_TRUE(allOnline) << ::testing::PrintToString(states);
    EXPECT_EQ(states.size(), devices) << "every device of the file is listed";
    QString text;
    QString icon;
    CDeviceStatus::titleBarSummary(text, icon);
    EXPECT_EQ(text, Common::tr(QStringLiteral("ID_RESSTR_TITLEBAR_STATUSALLDEVICESONLINE"))) << text.toStdString();
    EXPECT_EQ(icon, QStringLiteral(":/images/top_bar_icon/kiosk/Device_green_1.svg"));

}

TEST_F(DemoFamiliesOnDevsim, PlayerPageSwitchesEachPlayersZoneAndFollowsItsLevel)
{
    showPage(DemoProject::PlayerPageId);
    const struct
    {
        const char* model;
        const char* stem;
    } players[] = {{"QRM-4", "QRV"}, {"QJX-2", "QRV"}, {"ZGE-1", "ZGN"}};
    for (const auto& player : players) {
        const std::string model = player.model;
        Button& zone = widgetNamed<Button>(model + " Zone 1");
        Slider& level = widgetNamed<Slider>(model + " Level");
        ASSERT_TRUE(eventually([&] { return online(zone) && zone.touchState() == "OffReleased"; }))
            << model << " " << zone.touchState();
        touch(zone);
        EXPECT_TRUE(received(model, std::string("set ") + player.stem + ":Zone/On 0 0 1")) << linesOf(model);
        m_devices.at(model).daz->notify(std::string("NOTIFY set ") + player.stem + ":Zone/Level 0 0 500");
        EXPECT_TRUE(eventually([&] {
            return !level.rangeValues().empty()
                   && level.rangeValues()[static_cast<std::size_t>(level.currentIndex())] == 500;
        })) << model << ": the level the device reports, 5 dB";
    }
}

TEST_F(DemoFamiliesOnDevsim, ReceiverPageSwitchesPowerFollowsVolumeAndPressesDiscKeys)
{
    showPage(DemoProject::ReceiverPageId);
    Button& power = widgetNamed<Button>("Main Power");
    Slider& volume = widgetNamed<Slider>("Main Volume");
    ASSERT_TRUE(eventually([&] { return online(power) && !power.touchState().empty(); }));
    const bool wasOn = power.touchState() == "OnReleased";
    touch(power);
    EXPECT_TRUE(received("KXR-5", std::string("GET /KorvanExtendedControl/v1/main/setPower?power=")
                                      + (wasOn ? "standby" : "on")))
        << linesOf("KXR-5");

    // The receiver's volume changed from elsewhere reaches the slider
    // through the kiosk's status polling.
    const SimulatedDevice& receiver = m_devices.at("KXR-5");
    loopbackExchange(receiver.address, receiver.port,
                     "GET /KorvanExtendedControl/v1/main/setVolume?volume=0 HTTP/1.1\r\nHost: " + receiver.address
                         + "\r\n\r\n",
                     100);
    EXPECT_TRUE(eventually([&] {
        return !volume.rangeValues().empty() && volume.rangeValues()[std::size_t(volume.currentIndex())] == 0;
    })) << "the volume at the bottom of the range";

    Button& play = widgetNamed<Button>("Disc Play");
    ASSERT_TRUE(eventually([&] { return online(play); }));
    touch(play);
    EXPECT_TRUE(received("KNR-3", "<RC_Code>7c82</RC_Code>")) << "the play key: " << linesOf("KNR-3");
}

TEST_F(DemoFamiliesOnDevsim, SwitcherPageRoutesAnInputAndShowsTheSwitchersCrosspoints)
{
    showPage(DemoProject::SwitcherPageId);
    for (const char* model : {"VVS-84", "IDS-82"}) {
        const std::string name = model;
        Button& first = widgetNamed<Button>(name + " In 1 Out 1");
        Button& second = widgetNamed<Button>(name + " In 2 Out 1");
        ASSERT_TRUE(eventually([&] { return online(second) && first.touchState() == "OnReleased"; }))
            << name << ": the switcher starts with input 1 on every output; " << first.touchState();
        touch(second);
        EXPECT_TRUE(received(name, "@SSW,2,1")) << linesOf(name);
        EXPECT_TRUE(eventually([&] {
            return second.touchState() == "OnReleased" && first.touchState() == "OffReleased";
        })) << name << ": " << first.touchState() << " " << second.touchState();
    }
}

TEST_F(DemoFamiliesOnDevsim, ConferencePageMutesTheCallAndShowsAnIncomingCall)
{
    showPage(DemoProject::ConferencePageId);
    Button& mute = widgetNamed<Button>("Call Mute");
    Button& call = widgetNamed<Button>("SIP 1 Call");
    ASSERT_TRUE(eventually([&] { return online(mute) && mute.touchState() == "OffReleased"; }))
        << mute.touchState();
    touch(mute);
    EXPECT_TRUE(received("ZKC-1", "event zk:setcallconfig \"mute=on\"")) << linesOf("ZKC-1");
    EXPECT_TRUE(eventually([&] { return mute.touchState() == "OnReleased"; })) << mute.touchState();

    ASSERT_EQ(call.touchState(), "OffReleased");
    m_devices.at("ZKC-1").daz->notify("NOTIFY event zk:changedcallstatus \"sip1=incoming\"");
    EXPECT_TRUE(eventually([&] { return call.touchState() == "OnReleased"; })) << call.touchState();
}

// A standing fader paints its scale's texts beside itself, outside its own
// width: on every page they lie inside the page's frame, clear of its
// border (they crossed it on the conference page).
TEST_F(DemoFamiliesOnDevsim, FaderScaleTextsStayInsideThePageFrame)
{
    const struct
    {
        std::int32_t page;
        const char* fader;
    } cases[] = {{DemoProject::MixerPageId, "Ch 1 Level"},
                 {DemoProject::PlayerPageId, "QRM-4 Level"},
                 {DemoProject::ReceiverPageId, "Zone 2 Volume"},
                 {DemoProject::ConferencePageId, "Call Volume"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fader);
        widgets.clear();
        showPage(c.page);
        Slider& fader = widgetNamed<Slider>(c.fader);
        ASSERT_TRUE(eventually([&] { return online(fader); }));
        IWidget& frame = *std::find_if(widgets.begin(), widgets.end(), [](const auto& widget) {
            return anyCastStringOrEmpty(widget->value(WIDGET_GENERAL_NAME)) == "Frame";
        })->get();
        const auto intOf = [&](DictionaryType::Key key) { return anyCastIntOrZero(frame.value(key)); };
        const int border = intOf(WIDGET_APPEARANCE_BORDERWIDTH);
        const QRect inside = QRect(intOf(WIDGET_APPEARANCE_POSITIONX), intOf(WIDGET_APPEARANCE_POSITIONY),
                                   intOf(WIDGET_APPEARANCE_SIZEWIDTH), intOf(WIDGET_APPEARANCE_SIZEHEIGHT))
                                 .adjusted(border, border, -border, -border);
        // The fader alone on a clear page: every pixel it paints.
        for (const auto& widget : widgets)
            widget->graphicsItem()->setVisible(widget.get() == static_cast<IWidget*>(&fader));
        QImage page(1024, 768, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::transparent);
        {
            QPainter painter(&page);
            scene.render(&painter, QRectF(0, 0, 1024, 768), QRectF(0, 0, 1024, 768));
        }
        QRect painted;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qAlpha(page.pixel(x, y)) != 0)
                    painted |= QRect(x, y, 1, 1);
        ASSERT_FALSE(painted.isEmpty());
        EXPECT_TRUE(inside.contains(painted))
            << "painted " << painted.left() << ".." << painted.right() << " x " << painted.top() << ".."
            << painted.bottom() << ", inside the frame " << inside.left() << ".." << inside.right() << " x "
            << inside.top() << ".." << inside.bottom();
    }
}

// The access point's page only shows: its lamps follow the battery levels
// the access point answers. The simulated access point's third microphone
// runs low and the others around it do not; the levels are answered slot by
// slot, so once the fourth lamp shows its answer the third has its own.
TEST_F(DemoFamiliesOnDevsim, WirelessPageShowsEachMicrophonesBattery)
{
    showPage(DemoProject::WirelessPageId);
    Button& full = widgetNamed<Button>("Mic 1 Battery");
    Button& low = widgetNamed<Button>("Mic 3 Battery");
    Button& after = widgetNamed<Button>("Mic 4 Battery");
    EXPECT_TRUE(eventually([&] {
        return online(full) && full.touchState() == "OnReleased" && after.touchState() == "OnReleased";
    })) << "the levels the access point answers: " << full.touchState() << ", " << after.touchState();
    EXPECT_EQ(low.touchState(), "OffReleased");
}

} // namespace

// The conference unit's contact list fills from the device's answer, and the
// dialer's number reaches SIP line 1.
TEST_F(DemoFamiliesOnDevsim, ConferenceListsShowTheContactsAndTheDialerDials)
{
    showPage(DemoProject::ConferencePageId);
    Button& contacts = widgetNamed<Button>("Contacts");
    Button& dialer = widgetNamed<Button>("Dial SIP 1");
    ASSERT_TRUE(eventually([&] { return online(contacts) && online(dialer); }));
    // The contact book is the one the device has read when it is asked.
    ASSERT_TRUE(received("ZKC-1", "zk:getcallcontacts 100")) << linesOf("ZKC-1");
    conferenceLinesRead();

    std::string firstName;
    ASSERT_TRUE(WidgetTest::withModalPopup<ListViewPopup>([&] { touch(contacts); }, [&](ListViewPopup& popup) {
        if (eventually([&] { return popup.listView()->model()->rowCount() > 0; }))
            firstName = popup.listView()->model()->index(0, 0).data(DialogContactList::NameRole).toString().toStdString();
    }));
    EXPECT_TRUE(received("ZKC-1", "zk:getcallcontacts")) << linesOf("ZKC-1");
    EXPECT_EQ(firstName, "Berg, Anna");

    int page = -1;
    ASSERT_TRUE(WidgetTest::withModalPopup<DialogDialer>([&] { touch(dialer); }, [&](DialogDialer& popup) {
        page = popup.currentPage();
        popup.numberKey(0)->click();
        popup.numberKey(1)->click();
        popup.callKey()->click();
    }));
    EXPECT_EQ(page, 0);
    EXPECT_TRUE(received("ZKC-1", "dial=sip1:12")) << linesOf("ZKC-1");
}

// A number touched in the conference unit's contact or recent-call list is
// dialled; the lists name no line, so the call goes out on the first.
struct CallListCase
{
    const char* button;
    const char* lastRead; // the last request the device's opening reads the list with
    const char* firstName;
    const char* dialled;
};

void PrintTo(const CallListCase& row, std::ostream* out)
{
    *out << row.button;
}

class CallListsOnDevsim : public DemoFamiliesOnDevsim, public ::testing::WithParamInterface<CallListCase>
{
};

TEST_P(CallListsOnDevsim, TouchingTheFirstRowDialsItsNumber)
{
    showPage(DemoProject::ConferencePageId);
    Button& list = widgetNamed<Button>(GetParam().button);
    ASSERT_TRUE(eventually([&] { return online(list); }));
    // The list is the one the device has read when it is asked.
    ASSERT_TRUE(received("ZKC-1", GetParam().lastRead)) << linesOf("ZKC-1");
    conferenceLinesRead();
    std::string firstName;
    ASSERT_TRUE(WidgetTest::withModalPopup<ListViewPopup>([&] { touch(list); }, [&](ListViewPopup& popup) {
        QListView& view = *popup.listView();
        if (!eventually([&] { return view.model()->rowCount() > 0; }))
            return;
        firstName = view.model()->index(0, 0).data(DialogContactList::NameRole).toString().toStdString();
        WidgetTest::chooseRow(view, 0);
    }));
    EXPECT_EQ(firstName, GetParam().firstName);
    EXPECT_TRUE(received("ZKC-1", GetParam().dialled)) << linesOf("ZKC-1");
}

INSTANTIATE_TEST_SUITE_P(Lists, CallListsOnDevsim,
                         ::testing::Values(CallListCase {"Contacts", "zk:getcallcontacts 100", "Berg, Anna", "dial=sip1:0170111"},
                                           CallListCase {"Recent Calls", "zk:getcallrecents \"3\"", "Chen Li",
                                                         "dial=sip1:0402222"}));

// A card player's track list shows the card's entries and plays the file
// touched.
TEST_F(DemoFamiliesOnDevsim, PlayerTrackListPlaysTheFileTouched)
{
    showPage(DemoProject::PlayerPageId);
    Button& tracks = widgetNamed<Button>("QJX-2 Tracks");
    ASSERT_TRUE(eventually([&] { return online(tracks); }));
    int fileRow = -1;
    bool closed = false;
    ASSERT_TRUE(WidgetTest::withModalPopup<DialogControlModeList>([&] { touch(tracks); }, [&](DialogControlModeList& popup) {
        QAbstractItemModel& model = *popup.listView()->model();
        const auto aFileRow = [&] {
            for (int row = 0; row < model.rowCount(); ++row) {
                const QModelIndex index = model.index(row, 0);
                if (!index.data(DialogControlModeList::FolderRole).toBool()
                    && index.data().toString() != QStringLiteral("Loading..."))
                    return row;
            }
            return -1;
        };
        if (!eventually([&] { return (fileRow = aFileRow()) >= 0; }))
            return;
        WidgetTest::chooseRow(*popup.listView(), fileRow);
        closed = !popup.isVisible();
    }));
    ASSERT_GE(fileRow, 0) << "the card's root shows a file";
    EXPECT_TRUE(closed);
    EXPECT_TRUE(received("QJX-2", "AudioPlayerSetCurrentSong")) << linesOf("QJX-2");
}
