// Opening a page reads the values of its widgets and operates nothing. For
// each device family with parameters that act (remote keys, transport,
// power, recalls, toggles, call actions, crosspoints), a peer written here
// plays the device on its own loopback address and records every request
// in the order it came. The real controller connects to it with the
// family's button-bound parameters registered as the page's widgets do,
// reads them as a connection and a page open do, and then one button is
// pressed. The requests that act, up to and including the press, must be
// that one press: since the device sends in the order it was asked, any
// action a read had sent would have come before it.

#include "Controller/Communications/KNC/KNCDevice.h"
#include "Controller/Communications/Manager/DeviceFactory.h"
#include "Controller/Communications/VOV/VOVClientCommunication.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Controller/KioskFixture.h"
#include "tests/Support/DazPeer.h"
#include "tests/Support/RandomLoopback.h"
#include "tools/devsim/HttpSimulator.h"
#include "tools/devsim/KxcReceiverResponder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace ControllerTest;
using namespace std::chrono_literals;

constexpr auto kPatience = 10s;

// A device peer: where it listens and what it received.
class Peer
{
public:
    virtual ~Peer() = default;
    // Called once the controller communicates: for a peer that answers
    // only when the test tells it to.
    virtual void opening() {}
    virtual std::uint32_t hostAddress() const = 0;
    // Waits until `request` has come; then returns the requests received
    // up to and including it (empty when it never came).
    virtual std::vector<std::string> receivedUpTo(const std::string& request)
    {
        return log.upTo(request, kPatience);
    }
    // One text per request, in arrival order.
    CallLog log;
};

// An HTTP device on the family's port of its own loopback address: what
// it answers is given, each request is recorded (the target, or the body
// of a POST).
class HttpPeer : public Peer
{
public:
    using Answer = devsim::HttpResponder::Answer;
    using Answering = std::function<Answer(const std::string&, const std::string&, const std::string&)>;

    HttpPeer(devsim::SimulatorProtocol protocol, std::uint16_t port, Answering answering)
        : m_address(randomLoopbackAddress())
    {
        devsim::SimulatorOptions options;
        options.address = m_address;
        options.port = port;
        options.protocol = protocol;
        const bool byBody = protocol == devsim::SimulatorProtocol::Knc;
        m_server = std::make_unique<devsim::HttpSimulator>(
            options, std::make_unique<Recorder>(log, byBody, std::move(answering)));
        EXPECT_TRUE(m_server->start()) << m_server->lastError();
    }
    ~HttpPeer() override { m_server->stop(); }
    std::uint32_t hostAddress() const override { return hostOrderAddress(m_address); }

private:
    class Recorder : public devsim::HttpResponder
    {
    public:
        Recorder(CallLog& log, bool byBody, Answering answering)
            : m_log(log), m_byBody(byBody), m_answering(std::move(answering))
        {
        }
        Answer answer(const std::string& method, const std::string& target, const std::string& body) override
        {
            m_log.add(m_byBody ? body : target);
            return m_answering(method, target, body);
        }

    private:
        CallLog& m_log;
        const bool m_byBody;
        const Answering m_answering;
    };

    const std::string m_address;
    std::unique_ptr<devsim::HttpSimulator> m_server;
};

// A KNC receiver answers its power query and a key press alike: 200 with
// its power document.
std::unique_ptr<Peer> kncPeer()
{
    return std::make_unique<HttpPeer>(
        devsim::SimulatorProtocol::Knc, TRLN_Communications::KNCDevice::kPort,
        [](const std::string&, const std::string&, const std::string&) {
            return HttpPeer::Answer{200, "text/xml",
                                    R"(<?xml version="1.0" encoding="utf-8"?><KORVAN_AV rsp="GET" RC="0">)"
                                    "<Main_Zone><Power_Control><Power>On</Power></Power_Control></Main_Zone>"
                                    "</KORVAN_AV>"};
        });
}

// A KXC receiver of two zones answers as a healthy one does.
std::unique_ptr<Peer> kxcPeer()
{
    auto receiver = std::make_shared<devsim::KxcReceiverResponder>("KXR-5", 2, 64);
    return std::make_unique<HttpPeer>(
        devsim::SimulatorProtocol::Kxc, TRLN_Communications::DeviceFactory::kxcPort(),
        [receiver](const std::string& method, const std::string& target, const std::string& body) {
            return receiver->answer(method, target, body);
        });
}

// A device of the DAZ line protocol (a mixer, a card player, a conference
// unit): answers its opening exchange, then answers nothing more; its
// lines are read when the test asks for them.
class DazLinePeer : public Peer
{
public:
    explicit DazLinePeer(std::string model) : m_model(std::move(model)) {}

    void opening() override
    {
        ASSERT_TRUE(m_peer.accept());
        m_peer.answerOpening(-1, m_model);
    }
    std::uint32_t hostAddress() const override { return m_peer.hostAddress(); }
    std::vector<std::string> receivedUpTo(const std::string& request) override
    {
        const std::string data = m_peer.receiveUntil("\n" + request + "\n");
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = data.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(data.substr(start, end - start));
            if (lines.back() == request)
                return lines;
        }
        return {};
    }

private:
    const std::string m_model;
    DazPeer m_peer;
};

// A VOV video switcher: gives its identity, answers every other line with
// the line itself (a switcher confirms a set with the set, and a get of
// nothing with its command) and records the lines.
class VovPeer : public Peer
{
public:
    explicit VovPeer(std::string model) : m_model(std::move(model)), m_address(randomLoopbackAddress())
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(TRLN_Communications::VOVClientCommunication::kPort);
        local.sin_addr.s_addr = htonl(hostAddress());
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || ::listen(m_listener, 4) != 0)
            ADD_FAILURE() << "switcher peer set-up failed on " << m_address;
        m_thread = std::thread([this] { serve(); });
    }
    ~VovPeer() override
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    std::uint32_t hostAddress() const override { return hostOrderAddress(m_address); }

private:
    bool readable(int socket) const
    {
        pollfd entry{socket, POLLIN, 0};
        return ::poll(&entry, 1, 50) == 1;
    }
    void serve()
    {
        int connection = -1;
        std::string pending;
        while (!m_stop) {
            if (connection < 0) {
                if (readable(m_listener))
                    connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                continue;
            }
            if (!readable(connection))
                continue;
            char buffer[4096];
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                ::close(connection);
                connection = -1;
                continue;
            }
            pending.append(buffer, static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                std::string line = pending.substr(0, end);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                log.add(line);
                const std::string reply = (line == "@GIV" ? "@GIV," + m_model : line) + "\r\n";
                ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
        }
        if (connection >= 0)
            ::close(connection);
    }

    const std::string m_model;
    const std::string m_address;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct Binding
{
    const char* address;
    const char* behavior;
};

struct FamilyCase
{
    const char* name;
    const char* model;
    std::function<std::unique_ptr<Peer>()> peer;
    // The family's button-bound parameters: those of the model's
    // specification and the keys of the family's own table that act.
    std::vector<Binding> buttons;
    // Whether a request the device received operates it.
    std::function<bool(const std::string&)> acts;
    // The press and the one request it sends.
    const char* pressed;
    std::string pressRequest;
};

void PrintTo(const FamilyCase& c, std::ostream* os)
{
    *os << c.name;
}

bool contains(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

bool startsWith(const std::string& text, const char* start)
{
    return text.rfind(start, 0) == 0;
}

std::string kncKeyBody(const char* code)
{
    return std::string(R"(<?xml version="1.0" encoding="utf-8"?><KORVAN_AV cmd="PUT"><Main_Zone><Remote_Control>)")
           + "<RC_Code>" + code + "</RC_Code></Remote_Control></Main_Zone></KORVAN_AV>";
}

// A DAZ set or recall, or an event that is no query.
bool dazActs(const std::string& line)
{
    return startsWith(line, "set ") || startsWith(line, "ssrecall") || startsWith(line, "ssupdate");
}

const std::vector<FamilyCase>& families()
{
    static const std::vector<FamilyCase> table = {
        {"KncDiscPlayer", "KNR-3", kncPeer,
         {{"@KNCBdPlay:", "OnOff"}, {"@KNCBdPause:", "OnOff"}, {"@KNCBdStop:", "OnOff"},
          {"@KNCBdPrevious:", "OnOff"}, {"@KNCBdNext:", "OnOff"}, {"@KNCBdTrayToggle:", "OnOff"},
          {"@KNCBdHome:", "OnOff"}, {"@KNCBdEnter:", "OnOff"}, {"@KNCBdRepeat:", "OnOff"},
          {"@KNCMainTransportation:", "Transport"}},
         [](const std::string& body) { return contains(body, R"(cmd="PUT")"); }, "@KNCBdPlay:",
         kncKeyBody("7c82")},
        {"KxcReceiver", "KXR-5", kxcPeer,
         {{"@KXCMainPowerOn:", "OnOff"}, {"@KXCZone2PowerOn:", "OnOff"}, {"@KXCMainTunerPreset:", "Recall"},
          {"@KXCMainTransportation:", "Transport"}, {"@KXCMainPowerToggle:", "OnOff"},
          {"@KXCCdTrayToggle:", "OnOff"}, {"@KXCCdTransportationPlayback:", "OnOff"},
          {"@KXCCdTransportationRepeat:", "OnOff"}, {"@KXCNetusbTransportationShuffle:", "OnOff"},
          {"@KXCNetusbListControlPlay:", "OnOff"}, {"@KXCTunerTransportationBand:", "OnOff"},
          {"@KXCTunerPresetControlRecall:", "OnOff"}, {"@KXCNetusbPresetControlRecall:", "OnOff"}},
         [](const std::string& target) {
             return contains(target, "/set") || contains(target, "/toggle") || contains(target, "/recall");
         },
         "@KXCMainPowerOn:", "/KorvanExtendedControl/v1/main/setPower?power=on"},
        {"QrvCardPlayer", "QRM-4", [] { return std::make_unique<DazLinePeer>("QRM-4"); },
         {{"QRV:Zone/On 0 0", "OnOff"}, {"@SCPQRVSDOneshotPlay:", "Direct Play"},
          {"@SCPQRVSDGetTransport:", "Transport"}, {"@SCPQRVSDTransport:", "OnOff"},
          {"@SCPQRVSDPlayMode:", "OnOff"}, {"@SCPQRVSDPlayNewSong:", "OnOff"}, {"@SCPQRVSDOneshotPause:", "OnOff"}},
         [](const std::string& line) {
             return dazActs(line) || contains(line, "AudioPlayerTransport") || contains(line, "AudioPlayerSetPlayMode")
                    || contains(line, "AudioPlayerSetCurrentSong") || contains(line, "_AudioPlayerSetGroup");
         },
         "QRV:Zone/On 0 0", "set QRV:Zone/On 0 0 1"},
        {"ZkConferenceUnit", "ZKC-1", [] { return std::make_unique<DazLinePeer>("ZKC-1"); },
         {{"ZK:Mic/On 0 0", "OnOff"}, {"zk:setcallconfig mute", "OnOff"}, {"zk:setcallconfig dnd", "OnOff"},
          {"zk:bluetoothpairing", "OnOff"}, {"zk:callaction \"offhook=sip1\"", "OnOff"},
          {"zk:callaction \"hangup=sip1\"", "OnOff"}, {"zk:callaction sip1", "OnOff"},
          {"event zk:callaction \"hangup=sip2\"", "OnOff"}, {"event zk:setcallconfig \"dnd=on\"", "OnOff"}},
         [](const std::string& line) {
             return dazActs(line) || startsWith(line, "event zk:callaction") || startsWith(line, "event zk:setcallconfig")
                    || startsWith(line, "event zk:bluetoothpairing");
         },
         "zk:setcallconfig mute", "event zk:setcallconfig \"mute=on\""},
        {"DazMixer", "DZM-16", [] { return std::make_unique<DazLinePeer>("DZM-16"); },
         {{"DZM:InCh/Fader/On 0 0", "OnOff"}, {"DZM:StLR/Fader/On 0 0", "OnOff"}, {"MIXER:Lib/Scene", "Recall"}},
         dazActs, "DZM:InCh/Fader/On 0 0", "set DZM:InCh/Fader/On 0 0 1"},
        {"VovSwitcher", "VVS-84", [] { return std::make_unique<VovPeer>("VVS-84"); },
         {{"@SSW,1,1", "OnOff"}, {"@SSW,2,1", "OnOff"}, {"@SFZ,1", "OnOff"}, {"@SDS,1", "OnOff"}, {"@SPS", "Level"}},
         [](const std::string& line) { return startsWith(line, "@S") || startsWith(line, "@EXC"); }, "@SSW,2,1",
         "@SSW,2,1"},
    };
    return table;
}

class PageOpenReads : public ::testing::TestWithParam<FamilyCase>
{
};

TEST_P(PageOpenReads, SendNoActionAndAPressSendsExactlyOne)
{
    const FamilyCase& c = GetParam();
    std::unique_ptr<Peer> peer = c.peer();
    const std::uint32_t id = peer->hostAddress();
    TRLN_Communications::ProtocolTimeouts timeouts;
    timeouts.silence = std::chrono::minutes(10); // the line peers answer nothing after their opening
    ParamRecorder widgets;
    ParamRecorder afterConnection;
    Kiosk kiosk({{id, c.model}}, timeouts);
    QZCController& controller = kiosk.controller;
    for (const Binding& button : c.buttons)
        controller.registerParameter(id, button.address, button.behavior, &widgets);
    kiosk.start();
    peer->opening();
    ASSERT_TRUE(widgets.log.waitFor("online"));
    // The device's connection read every widget's value on the worker; a
    // state told after it has reached an observer registered now once that
    // read was handed to the device.
    controller.registerParameter(id, c.buttons.front().address, c.buttons.front().behavior, &afterConnection);
    controller.getDeviceState(id);
    ASSERT_TRUE(afterConnection.log.waitFor("online"));

    controller.jumpToPage(0, 0); // the page opens again: every widget reads its value
    controller.setParameterValue(1, "Parameter", id, c.pressed);

    const std::vector<std::string> received = peer->receivedUpTo(c.pressRequest);
    ASSERT_FALSE(received.empty()) << "the press never came";
    std::vector<std::string> actions;
    std::copy_if(received.begin(), received.end(), std::back_inserter(actions), c.acts);
    EXPECT_EQ(actions, std::vector<std::string>{c.pressRequest});
}

INSTANTIATE_TEST_SUITE_P(Families, PageOpenReads, ::testing::ValuesIn(families()),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

} // namespace
