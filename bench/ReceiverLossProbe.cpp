// Not a benchmark: how the receiver families (KXC, KNC) take a receiver whose
// status answers stop giving its state, run against the real device code and
// a loopback HTTP peer whose other answers (players, lists, favourites, key
// presses) stay a healthy receiver's:
//
//   receiver_loss_probe [--] [seconds]
//
// Every status answer bad, one shape at a time, polled on the device's own
// schedule: how many status answers (in all, and of the one request whose
// run ran out) and how long from the first bad answer until the device is
// reported lost.
//
// One bad status answer in every few, every shape in turn: polled on the
// device's own schedule for <seconds> (180 unless given), and polled back to
// back for many times more answers than that; whether the device was ever
// lost, and the longest run of bad answers one request had.
//
// The runs go side by side, each against its own peer on its own loopback
// address.

#include "Controller/Communications/KNC/KNCDevice.h"
#include "Controller/Communications/KXC/KXCDevice.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/ReceiverRecordLog.h"
#include "tests/Support/StatusBreakingResponder.h"
#include "tools/devsim/HttpSimulator.h"
#include "tools/devsim/KncReceiverResponder.h"
#include "tools/devsim/KxcReceiverResponder.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <getopt.h>

using namespace TRLN_Communications;
using devsim::SimulatorProtocol;
using Answer = devsim::HttpResponder::Answer;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kModel = "RX-1";
const char* const kJsonType = "application/json";
const char* const kXmlType = "text/xml; charset=utf-8";
const std::string kXmlDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";

struct Shape
{
    const char* name;
    Answer answer;
};

std::string powerAnswer(const std::string& code, const std::string& power)
{
    return kXmlDeclaration + R"(<KORVAN_AV rsp="GET" RC=")" + code + R"("><Main_Zone><Power_Control><Power>)" + power
           + "</Power></Power_Control></Main_Zone></KORVAN_AV>";
}

const std::vector<Shape>& shapesOf(SimulatorProtocol protocol)
{
    static const std::vector<Shape> kxc = {
        {"invalid JSON", {200, kJsonType, R"({"power":"on","volume":)"}},
        {"{}", {200, kJsonType, "{}"}},
        {"wrong types", {200, kJsonType, R"({"response_code":0,"power":{"on":1},"volume":"loud","input":"cd"})"}},
        {"error code", {200, kJsonType, R"({"response_code":5,"power":"on","volume":80,"input":"cd"})"}},
    };
    static const std::vector<Shape> knc = {
        {"200, body not XML", {200, "text/plain", "failed"}},
        {"wrong shape", {200, kXmlType, kXmlDeclaration + "<KORVAN_AV RC=\"0\"><Main_Zone/></KORVAN_AV>"}},
        {"error code", {200, kXmlType, powerAnswer("4", "On")}},
    };
    return protocol == SimulatorProtocol::Knc ? knc : kxc;
}

std::vector<Answer> answersOf(const std::vector<Shape>& shapes)
{
    std::vector<Answer> answers;
    for (const Shape& shape : shapes)
        answers.push_back(shape.answer);
    return answers;
}

// Records the peer's counts at the moment the device is reported lost.
class LossLog : public ReceiverRecordLog
{
public:
    void messageReceived(ReceiveData* data) override
    {
        if (data->kind == ReceiveData::Disconnected && responder != nullptr) {
            std::lock_guard<std::mutex> lock(lossLock);
            if (!lostAt) {
                lostAt = Clock::now();
                statusAnswersAtLoss = responder->statusAnswers();
                runAtLoss = responder->longestBadRun();
            }
        }
        ReceiverRecordLog::messageReceived(data);
    }

    StatusBreakingResponder* responder = nullptr;
    std::mutex lossLock;
    std::optional<Clock::time_point> lostAt;
    int statusAnswersAtLoss = 0;
    int runAtLoss = 0;
};

// A peer and a device connected to it.
class Rig
{
public:
    Rig(SimulatorProtocol protocol, std::vector<Answer> badShapes) : m_protocol(protocol)
    {
        devsim::SimulatorOptions options;
        options.address = randomLoopbackAddress();
        options.port = 0;
        options.protocol = protocol;
        options.productName = kModel;
        std::unique_ptr<devsim::HttpResponder> healthy;
        if (protocol == SimulatorProtocol::Knc)
            healthy = std::make_unique<devsim::KncReceiverResponder>();
        else
            healthy = std::make_unique<devsim::KxcReceiverResponder>(kModel, options.receiverZones,
                                                                     options.albumArtBytes);
        auto responder = std::make_unique<StatusBreakingResponder>(std::move(healthy), std::move(badShapes));
        peer = responder.get();
        log.responder = peer;
        m_simulator = std::make_unique<devsim::HttpSimulator>(options, std::move(responder));
        if (!m_simulator->start()) {
            std::fprintf(stderr, "peer: %s\n", m_simulator->lastError().c_str());
            std::exit(1);
        }
        const std::uint32_t ip = hostOrderAddress(options.address);
        if (protocol == SimulatorProtocol::Knc)
            m_device = std::make_unique<KNCDevice>(&log, ip, 7, kModel, kModel, m_simulator->port());
        else
            m_device = std::make_unique<KXCDevice>(&log, ip, 7, kModel, kModel, m_simulator->port());
    }
    ~Rig() { m_device.reset(); } // the device stops before the peer

    bool connect()
    {
        if (!m_device->initialize())
            return false;
        m_device->start();
        return log.waitForKind(ReceiveData::Connected);
    }
    void poll()
    {
        if (m_protocol == SimulatorProtocol::Knc)
            static_cast<KNCDevice&>(*m_device).requestStatus();
        else
            static_cast<KXCDevice&>(*m_device).requestStatus();
    }
    void pressAKey()
    {
        if (m_protocol == SimulatorProtocol::Knc)
            m_device->sendRequest(13, "", "");
    }
    bool lost() const { return log.count(ReceiveData::Disconnected) != 0; }

    LossLog log;
    StatusBreakingResponder* peer = nullptr;

private:
    const SimulatorProtocol m_protocol;
    std::unique_ptr<devsim::HttpSimulator> m_simulator;
    std::unique_ptr<Device> m_device;
};

const char* familyName(SimulatorProtocol protocol)
{
    return protocol == SimulatorProtocol::Knc ? "KNC" : "KXC";
}

// Every status answer bad from the connection on; the device's own schedule.
std::string untilLost(SimulatorProtocol protocol, const Shape& shape)
{
    Rig rig(protocol, {shape.answer});
    if (!rig.connect())
        return std::string(familyName(protocol)) + " " + shape.name + ": did not connect";
    const int first = rig.peer->statusAnswers();
    const Clock::time_point broken = Clock::now();
    rig.peer->breakEvery(1);
    const bool lost = rig.log.waitForKind(ReceiveData::Disconnected, std::chrono::minutes(2));
    char line[256];
    if (!lost) {
        std::snprintf(line, sizeof line, "%s, status answers all \"%s\": NOT lost within 2 min (%d status answers)",
                      familyName(protocol), shape.name, rig.peer->statusAnswers() - first);
        return line;
    }
    std::lock_guard<std::mutex> lock(rig.log.lossLock);
    const double seconds = std::chrono::duration<double>(*rig.log.lostAt - broken).count();
    std::snprintf(line, sizeof line,
                  "%s, status answers all \"%s\": lost after %d status answers (%d of one request in a row), %.2f s",
                  familyName(protocol), shape.name, rig.log.statusAnswersAtLoss - first, rig.log.runAtLoss, seconds);
    return line;
}

// One status answer in every `period` bad, every shape in turn: the
// device's own schedule for `span`, or `answers` answers polled back to
// back (a KNC receiver with a key press between polls).
std::string occasional(SimulatorProtocol protocol, int period, std::optional<std::chrono::seconds> span, int answers)
{
    Rig rig(protocol, answersOf(shapesOf(protocol)));
    if (!rig.connect())
        return std::string(familyName(protocol)) + ": did not connect";
    const int first = rig.peer->statusAnswers();
    const int firstBad = rig.peer->badAnswersInAll();
    rig.peer->breakEvery(period);
    const Clock::time_point start = Clock::now();
    if (span) {
        rig.log.waitForKind(ReceiveData::Disconnected, *span);
    } else {
        for (int answer = 1; answer <= answers && !rig.lost(); ++answer) {
            rig.pressAKey();
            rig.poll();
            if (!rig.peer->waitForStatusAnswers(first + answer))
                break;
        }
        rig.poll(); // one answer more: every earlier one has been handled by then
        rig.peer->waitForStatusAnswers(rig.peer->statusAnswers() + 1);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s, one bad status answer in every %d, %s: %d status answers (%d bad, longest run of one request "
                  "%d) in %.0f s: %s",
                  familyName(protocol), period, span ? "own schedule" : "polled back to back",
                  rig.peer->statusAnswers() - first, rig.peer->badAnswersInAll() - firstBad,
                  rig.peer->longestBadRun(), seconds, rig.lost() ? "LOST" : "never lost");
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    const char* const usage = "usage: receiver_loss_probe [--] [seconds]\n";
    const option options[] = {{"help", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
    // The one option is --help: the first option either asks for the use or
    // is refused (getopt_long has said which one it does not know). "+":
    // options end at the first argument that is none, as "--" ends them.
    if (const int chosen = ::getopt_long(argc, argv, "+h", options, nullptr); chosen != -1) {
        std::fputs(usage, chosen == 'h' ? stdout : stderr);
        return chosen == 'h' ? 0 : 2;
    }
    std::chrono::seconds span{180};
    if (argc - optind > 1) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (argc - optind == 1) {
        char* end = nullptr;
        errno = 0;
        const long seconds = std::strtol(argv[optind], &end, 10);
        if (errno != 0 || end == argv[optind] || *end != '\0' || seconds < 0) {
            std::fprintf(stderr, "receiver_loss_probe: %s is no count of seconds\n%s", argv[optind], usage);
            return 2;
        }
        span = std::chrono::seconds(seconds);
    }
    std::vector<std::future<std::string>> runs;
    for (SimulatorProtocol protocol : {SimulatorProtocol::Kxc, SimulatorProtocol::Knc}) {
        for (const Shape& shape : shapesOf(protocol))
            runs.push_back(std::async(std::launch::async, [protocol, &shape] { return untilLost(protocol, shape); }));
    }
    runs.push_back(std::async(std::launch::async, [span] { return occasional(SimulatorProtocol::Kxc, 3, span, 0); }));
    runs.push_back(std::async(std::launch::async, [span] { return occasional(SimulatorProtocol::Knc, 2, span, 0); }));
    runs.push_back(std::async(std::launch::async, [] { return occasional(SimulatorProtocol::Kxc, 3, std::nullopt, 3000); }));
    runs.push_back(std::async(std::launch::async, [] { return occasional(SimulatorProtocol::Knc, 2, std::nullopt, 1000); }));
    for (std::future<std::string>& run : runs)
        std::printf("%s\n", run.get().c_str());
    return 0;
}
