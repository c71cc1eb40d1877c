// Tests of the loopback device simulator, driven through plain POSIX
// sockets so they depend on nothing but the simulator itself.

#include "tools/devsim/CommandLine.h"
#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/FaultMode.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using devsim::DeviceSimulator;
using devsim::FaultMode;

// Only a safety net against hanging; nothing asserts how long anything took.
constexpr std::chrono::milliseconds kPatience = 5s;

std::string randomLoopbackAddress()
{
    std::random_device seed;
    std::uniform_int_distribution<int> octet(1, 254);
    return "127." + std::to_string(octet(seed)) + "." + std::to_string(octet(seed)) + "."
           + std::to_string(octet(seed));
}

// A minimal line-oriented TCP client.
class TestClient {
public:
    // fill() returns Line to say that some bytes arrived, which need not complete a line. From
    // readLine() it means a whole line was handed out.
    enum class Read { Line, Closed, TimedOut };

    TestClient() = default;
    // The destructor closes the descriptor, so a copy would close the same number twice.
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;
    ~TestClient()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // 0 on success, otherwise the errno of the failed connect.
    int connectTo(const std::string& address, std::uint16_t port)
    {
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(port);
        ::inet_pton(AF_INET, address.c_str(), &remote.sin_addr);
        // The descriptor is stored before connecting, so the destructor closes it even when the
        // connect fails.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0)
            return 0;
        // errno is read straight after connect(), before any other call can overwrite it.
        return errno;
    }

    // ASSERT_EQ needs a function returning void, and on failure it leaves only this function; the
    // calling test goes on. MSG_NOSIGNAL turns a write to a closed connection into a failed send
    // instead of a SIGPIPE that would end the test process.
    void sendRaw(const std::string& bytes)
    {
        ASSERT_EQ(static_cast<ssize_t>(bytes.size()),
                  ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL));
    }

    void sendLine(const std::string& line) { sendRaw(line + "\n"); }

    // Each call gets a fresh kPatience; waitForClose() uses the other overload to share one
    // deadline among many lines.
    Read readLine(std::string& line) { return readLine(line, std::chrono::steady_clock::now() + kPatience); }

    // The next line, if it comes before `deadline`.
    Read readLine(std::string& line, std::chrono::steady_clock::time_point deadline)
    {
        for (;;) {
            // The buffer is searched before the socket is touched, because one recv() can bring
            // several lines. After "OK a\nNOTIFY b\n" the first call returns "OK a" and the second
            // returns "NOTIFY b" without waiting.
            const auto end = buffer_.find('\n');
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return Read::Line;
            }
            // A partial line stays in buffer_ on a timeout and can be completed by a later call.
            // If the connection ends first, the unfinished text is not reported as a line.
            const Read state = fill(deadline);
            if (state != Read::Line)
                return state;
        }
    }

    // The next line, or a failure naming what came instead.
    std::string nextLine()
    {
        std::string line;
        const Read state = readLine(line);
        // EXPECT is used because ASSERT cannot be used in a function that returns a value. On
        // failure the test goes on with an empty string.
        EXPECT_EQ(Read::Line, state) << (state == Read::Closed ? "connection closed" : "no line");
        return line;
    }

    // Reads and drops everything up to the end of the connection, which
    // comes within kPatience in all (however many lines come before it).
    bool waitForClose()
    {
        // The deadline is taken once, before the loop. If it were renewed per line, a steady meter
        // stream could keep the loop running without end.
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        std::string line;
        Read state = Read::Line;
        while (state == Read::Line)
            state = readLine(line, deadline);
        // Running out of time yields false, so a connection that merely falls quiet does not pass
        // for a closed one.
        return state == Read::Closed;
    }

private:
    Read fill(std::chrono::steady_clock::time_point deadline)
    {
        // The cast drops fractions of a millisecond, so a remainder of 0.4 ms counts as 0 and is
        // treated as expired.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{fd_, POLLIN, 0};
        // The expiry check must come before poll(), since a negative timeout makes poll() wait
        // indefinitely. An error from poll() is reported as TimedOut too.
        if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            return Read::TimedOut;
        char chunk[4096];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        // Zero is an orderly end and a negative result an error such as a reset. Both count as
        // closed, because a peer that closes with unread input may cause a reset rather than an
        // orderly end.
        if (got <= 0)
            return Read::Closed;
        buffer_.append(chunk, static_cast<std::size_t>(got));
        return Read::Line;
    }

    int fd_ = -1;
    // Bytes received but not yet handed out as lines; it may hold several lines and a partial one
    // at the end.
    std::string buffer_;
};

// One request line and the reply lines expected after it, in order. An empty list sends the
// request without reading, for cases where other lines may come before the reply.
struct Exchange {
    std::string request;
    std::vector<std::string> replies;
};

class DeviceSimulatorTest : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, so tests must ask the running simulator for the
    // real one through port().
    DeviceSimulator::Options optionsWith(FaultMode fault = FaultMode::None) const
    {
        DeviceSimulator::Options options;
        options.address = address_;
        options.port = 0;
        options.productName = "Test Model 7";
        options.fault = fault;
        return options;
    }

    // Any earlier simulator of the test is replaced. A failed start is recorded with its error
    // text but does not end the test, since a function returning a reference cannot use ASSERT.
    DeviceSimulator& start(const DeviceSimulator::Options& options)
    {
        simulator_ = std::make_unique<DeviceSimulator>(options);
        EXPECT_TRUE(simulator_->start()) << simulator_->lastError();
        return *simulator_;
    }

    // A client the simulator has accepted (it is the `count`th open one).
    std::unique_ptr<TestClient> connectClient(std::size_t count = 1)
    {
        auto client = rawClient();
        // connect() can succeed as soon as the kernel has queued the connection, before the
        // simulator has taken it on. Without this wait, a notification posted right away could
        // miss the new client. The count includes the clients opened earlier, so a third client
        // needs 3.
        EXPECT_TRUE(simulator_->waitForClientCount(count, kPatience));
        return client;
    }

    // Connects without waiting to be counted, for use where the simulator may drop the connection
    // before any count could be observed.
    std::unique_ptr<TestClient> rawClient()
    {
        auto client = std::make_unique<TestClient>();
        EXPECT_EQ(0, client->connectTo(address_, simulator_->port()));
        return client;
    }

    // Each request is sent only after the replies to the previous one were read. An unexpected
    // extra line therefore shows up as a mismatch in the next exchange; after the last exchange,
    // only expectNothingElseBefore() would reveal it.
    void expectExchanges(TestClient& client, const std::vector<Exchange>& exchanges)
    {
        for (const auto& exchange : exchanges) {
            SCOPED_TRACE("request: " + exchange.request);
            client.sendLine(exchange.request);
            for (const auto& reply : exchange.replies)
                EXPECT_EQ(reply, client.nextLine());
        }
    }

    // A notification posted now is queued behind everything the simulator
    // has sent so far; reading it next proves nothing else was sent.
    void expectNothingElseBefore(const std::vector<TestClient*>& clients)
    {
        // The counter makes each marker of a test unique, such as "NOTIFY event test:Marker 1" and
        // then "... 2", so an old marker cannot satisfy a later check. Callers must already have
        // read every line they expect, or the first unread one fails the comparison.
        const std::string marker = "NOTIFY event test:Marker " + std::to_string(++markers_);
        simulator_->notify(marker);
        for (auto* client : clients)
            EXPECT_EQ(marker, client->nextLine());
    }

    // GoogleTest builds a new fixture for each test, so the address is drawn once per test and
    // shared by its simulator and clients.
    std::string address_ = randomLoopbackAddress();
    std::unique_ptr<DeviceSimulator> simulator_;
    int markers_ = 0;
};

// ---------------------------------------------------------------- protocol

TEST_F(DeviceSimulatorTest, AnswersTheOpeningExchangeAndTheKeepAlive)
{
    start(optionsWith());
    auto client = connectClient();
    // The order matters: "scpmode keepalive" without a value reads back the 10000 set earlier on
    // the connection. The empty request is the keep-alive, and it is answered like "devstatus
    // runmode".
    expectExchanges(*client, {
        {"devstatus runmode", {"OK devstatus runmode normal"}},
        {"devinfo productname", {"OK devinfo productname \"Test Model 7\""}},
        {"scpmode encoding utf8", {"OK scpmode encoding utf8"}},
        {"scpmode keepalive 10000", {"OK scpmode keepalive 10000"}},
        {"scpmode valuetype raw", {"OK scpmode valuetype raw"}},
        {"scpmode sstype text", {"OK scpmode sstype text"}},
        {"", {"OK devstatus runmode normal"}},
        {"scpmode keepalive", {"OK scpmode keepalive 10000"}},
        {"mtrstart A:Meter 50", {"OK mtrstart A:Meter 50"}},
    });
}

// Quotes inside the product name must be escaped on the wire: Desk "Q" 2 is sent as "Desk \"Q\"
// 2". The empty keep-alive line has to report the configured run mode as well, not a fixed
// "normal".
TEST_F(DeviceSimulatorTest, ReportsTheConfiguredRunModeAndProductName)
{
    auto options = optionsWith();
    options.runMode = "emergency";
    options.productName = "Desk \"Q\" 2";
    start(options);
    auto client = connectClient();
    expectExchanges(*client, {
        {"devstatus runmode", {"OK devstatus runmode emergency"}},
        {"devinfo productname", {"OK devinfo productname \"Desk \\\"Q\\\" 2\""}},
        {"", {"OK devstatus runmode emergency"}},
    });
}

// A value that was never set reads as 0, and each pair of numbers after the address has its own
// value: setting 3 0 leaves 4 0 alone, whose reply ends in "4 0 0", the last 0 being the value.
// gett puts a plain number in quotes, -1200 becoming "-1200", but does not quote a string a second
// time.
TEST_F(DeviceSimulatorTest, EchoesSetAndAnswersLaterGetsWithTheValue)
{
    start(optionsWith());
    auto client = connectClient();
    const std::string fader = "MIXER:Current/InCh/Fader/Level 3 0";
    const std::string name = "MIXER:Current/InCh/Label/Name 3 0";
    expectExchanges(*client, {
        {"get " + fader, {"OK get " + fader + " 0"}},
        {"set " + fader + " -1200", {"OK set " + fader + " -1200"}},
        {"get " + fader, {"OK get " + fader + " -1200"}},
        {"gett " + fader, {"OK gett " + fader + " \"-1200\""}},
        {"set " + name + " \"Lead Vox\"", {"OK set " + name + " \"Lead Vox\""}},
        {"get " + name, {"OK get " + name + " \"Lead Vox\""}},
        {"gett " + name, {"OK gett " + name + " \"Lead Vox\""}},
        {"set " + name + " \"Vox\"", {"OK set " + name + " \"Vox\""}},
        {"get " + name, {"OK get " + name + " \"Vox\""}},
        {"get MIXER:Current/InCh/Fader/Level 4 0", {"OK get MIXER:Current/InCh/Fader/Level 4 0 0"}},
    });
}

// The exchanges build on one another. A recall sends its requester both the OK and a NOTIFY, in
// that order. Current numbers are kept per kind: after "ssrecall 5" the "scene" number is still 1,
// and recalling MIXER:Lib/Scene 7 does not change it. ssupdate_ex also makes its number current,
// so "scene" ends at 3. The forms with a "t" carry the number in quotes.
TEST_F(DeviceSimulatorTest, AnswersPresetAndSceneRequests)
{
    start(optionsWith());
    auto client = connectClient();
    expectExchanges(*client, {
        {"sscurrent", {"OK sscurrent 1"}},
        {"ssrecall 5", {"OK ssrecall 5", "NOTIFY sscurrent 5"}},
        {"sscurrent", {"OK sscurrent 5"}},
        {"sscurrent_ex scene", {"OK sscurrent_ex scene 1"}},
        {"ssrecall_ex MIXER:Lib/Scene 7",
         {"OK ssrecall_ex MIXER:Lib/Scene 7", "NOTIFY sscurrent_ex MIXER:Lib/Scene 7"}},
        {"sscurrent_ex MIXER:Lib/Scene", {"OK sscurrent_ex MIXER:Lib/Scene 7"}},
        {"ssrecallt_ex MIXER:Lib/Scene \"12\"",
         {"OK ssrecallt_ex MIXER:Lib/Scene \"12\"", "NOTIFY sscurrentt_ex MIXER:Lib/Scene \"12\""}},
        {"sscurrentt_ex MIXER:Lib/Scene", {"OK sscurrentt_ex MIXER:Lib/Scene \"12\""}},
        {"ssupdate_ex scene 3", {"OK ssupdate_ex scene 3"}},
        {"sscurrent_ex scene", {"OK sscurrent_ex scene 3"}},
    });
}

// WrongFormat answers a request with parts missing, such as "set A:B/C 0 0", which lacks the
// value. InvalidArgument answers one that is complete but has a word or number that is not
// accepted, such as "ssrecall five". The valid request at the end shows that the connection
// survives all the errors.
TEST_F(DeviceSimulatorTest, AnswersMalformedRequestsWithErrorsAndCarriesOn)
{
    start(optionsWith());
    auto client = connectClient();
    expectExchanges(*client, {
        {"frobnicate 1", {"ERROR frobnicate UnknownCommand"}},
        {"set A:B/C 0 0", {"ERROR set WrongFormat"}},
        {"get A:B/C", {"ERROR get WrongFormat"}},
        {"gett A:B/C 0", {"ERROR gett WrongFormat"}},
        {"devstatus", {"ERROR devstatus WrongFormat"}},
        {"devstatus power1", {"ERROR devstatus InvalidArgument"}},
        {"devinfo serialno", {"ERROR devinfo InvalidArgument"}},
        {"scpmode colour red", {"ERROR scpmode InvalidArgument"}},
        {"ssrecall five", {"ERROR ssrecall InvalidArgument"}},
        {"ssrecall_ex scene x", {"ERROR ssrecall_ex InvalidArgument"}},
        {"ssrecall_ex scene", {"ERROR ssrecall_ex WrongFormat"}},
        {"mtrstart", {"ERROR mtrstart WrongFormat"}},
        {"devstatus runmode", {"OK devstatus runmode normal"}},
    });
}

TEST_F(DeviceSimulatorTest, RecordsReceivedLinesInOrderWithoutLineEnds)
{
    start(optionsWith());
    auto client = connectClient();
    // One write carries three lines: one ended by CR LF, one by LF and one empty. The simulator
    // has to split them itself and drop the CR.
    client->sendRaw("devstatus runmode\r\nget A:B/C 1 2\n\n");
    // Each line gets one reply, so after three replies all three lines have been recorded and
    // receivedLines() can be compared without a race.
    for (int reply = 0; reply < 3; ++reply)
        client->nextLine();
    EXPECT_EQ((std::vector<std::string>{"devstatus runmode", "get A:B/C 1 2", ""}),
              simulator_->receivedLines());
    // The beginning of a line is enough for a match, and a line that arrived before the call
    // counts.
    EXPECT_TRUE(simulator_->waitForLine("get A:B", kPatience));
}

// ---------------------------------------------------------------- several clients

TEST_F(DeviceSimulatorTest, NotifiesOtherClientsOfASet)
{
    start(optionsWith());
    auto setter = connectClient(1);
    auto first = connectClient(2);
    auto second = connectClient(3);
    EXPECT_EQ(3u, simulator_->clientCount());

    setter->sendLine("set A:B/C 0 0 120");
    EXPECT_EQ("OK set A:B/C 0 0 120", setter->nextLine());
    EXPECT_EQ("NOTIFY set A:B/C 0 0 120", first->nextLine());
    EXPECT_EQ("NOTIFY set A:B/C 0 0 120", second->nextLine());
    // The setter must get only its OK and no NOTIFY of its own change; the marker coming next on
    // all three connections proves it.
    expectNothingElseBefore({setter.get(), first.get(), second.get()});
}

// The text may come with or without a line end; clients get exactly one line either way. A posted
// "set" or "sscurrent" also changes the stored state, so later requests read back 42 and 9.
TEST_F(DeviceSimulatorTest, NotifyReachesEveryClientAndUpdatesTheDevice)
{
    start(optionsWith());
    auto first = connectClient(1);
    auto second = connectClient(2);

    simulator_->notify("NOTIFY set A:B/C 0 0 42\n");
    simulator_->notify("NOTIFY sscurrent 9");
    for (auto* client : {first.get(), second.get()}) {
        EXPECT_EQ("NOTIFY set A:B/C 0 0 42", client->nextLine());
        EXPECT_EQ("NOTIFY sscurrent 9", client->nextLine());
    }
    expectExchanges(*first, {
        {"get A:B/C 0 0", {"OK get A:B/C 0 0 42"}},
        {"sscurrent", {"OK sscurrent 9"}},
    });
}

// ---------------------------------------------------------------- meters

TEST_F(DeviceSimulatorTest, StreamsHexMeterValuesUntilStopped)
{
    auto options = optionsWith();
    options.meters = true;
    options.meterInterval = 5ms;
    // With four values a line looks like "NOTIFY mtr A:Meter level 0a 1f 00 7e". regex_match()
    // needs the whole line to fit, so three or five values would fail.
    options.meterValueCount = 4;
    start(options);
    auto client = connectClient(1);
    // This client never starts a meter; the last check shows that no meter lines reached it.
    auto bystander = connectClient(2);
    const std::regex meterA("NOTIFY mtr A:Meter level( [0-9a-f]{2}){4}");
    const std::regex meterB("NOTIFY mtr B:Meter level( [0-9a-f]{2}){4}");

    expectExchanges(*client, {{"mtrstart A:Meter 50", {"OK mtrstart A:Meter 50"}}});
    for (int round = 0; round < 3; ++round)
        EXPECT_TRUE(std::regex_match(client->nextLine(), meterA));

    client->sendLine("mtrstart B:Meter 50");
    // Rounds of A may already be on their way when B is requested, so they are skipped until the
    // reply comes. After it, one round holds A and then B.
    std::string line = client->nextLine();
    while (std::regex_match(line, meterA))
        line = client->nextLine();
    EXPECT_EQ("OK mtrstart B:Meter 50", line);
    EXPECT_TRUE(std::regex_match(client->nextLine(), meterA));
    EXPECT_TRUE(std::regex_match(client->nextLine(), meterB));

    for (const char* meter : {"A:Meter", "B:Meter"}) {
        client->sendLine(std::string("mtrstop ") + meter);
        line = client->nextLine();
        // Lines of either meter may precede the reply, including those of the one being stopped,
        // because the stream runs until the request is handled.
        while (std::regex_match(line, meterA) || std::regex_match(line, meterB))
            line = client->nextLine();
        EXPECT_EQ(std::string("OK mtrstop ") + meter, line);
    }

    // Starting a meter sends a round of every running meter at once, so
    // only the new one may follow its reply.
    expectExchanges(*client, {{"mtrstart C:Meter 50", {"OK mtrstart C:Meter 50"}}});
    const std::regex meterC("NOTIFY mtr C:Meter level( [0-9a-f]{2}){4}");
    // Two lines of C in a row show that A and B really stopped; a round with either still running
    // would put its line in between.
    EXPECT_TRUE(std::regex_match(client->nextLine(), meterC));
    EXPECT_TRUE(std::regex_match(client->nextLine(), meterC));
    // The empty reply list only sends the request, since more lines of C may come before the OK.
    expectExchanges(*client, {{"mtrstop C:Meter", {}}});
    line = client->nextLine();
    while (std::regex_match(line, meterC))
        line = client->nextLine();
    EXPECT_EQ("OK mtrstop C:Meter", line);
    expectNothingElseBefore({client.get(), bystander.get()});
}

// The request is still acknowledged when meters are off. With meters on, a round would be sent at
// once after the reply, ahead of the marker, so the marker coming next shows that nothing is
// streamed.
TEST_F(DeviceSimulatorTest, StreamsNoMetersWhenMetersAreOff)
{
    start(optionsWith());
    auto client = connectClient();
    expectExchanges(*client, {{"mtrstart A:Meter 50", {"OK mtrstart A:Meter 50"}}});
    expectNothingElseBefore({client.get()});
}

// ---------------------------------------------------------------- faults

TEST_F(DeviceSimulatorTest, SilenceReadsButNeverAnswers)
{
    start(optionsWith(FaultMode::Silence));
    auto client = connectClient();
    client->sendLine("");
    client->sendLine("devstatus runmode");
    // Waiting for the second line makes sure the simulator has read the requests before the marker
    // is posted. ASSERT is needed, as the check below would prove nothing about requests that had
    // not arrived. Notifications still get through in this mode.
    ASSERT_TRUE(simulator_->waitForLine("devstatus runmode", kPatience));
    expectNothingElseBefore({client.get()});
}

TEST_F(DeviceSimulatorTest, SlowAnswersAfterTheDelay)
{
    auto options = optionsWith(FaultMode::Slow);
    // The delay must be long enough for the marker to be posted before the answer is due, yet well
    // below the 5 s of kPatience within which the answer is read.
    options.slowDelay = 1s;
    start(options);
    auto client = connectClient();
    client->sendLine("devstatus runmode");
    ASSERT_TRUE(simulator_->waitForLine("devstatus runmode", kPatience));
    // The marker overtakes the held-back answer, which proves the delay without measuring time.
    expectNothingElseBefore({client.get()});
    EXPECT_EQ("OK devstatus runmode normal", client->nextLine());
}

TEST_F(DeviceSimulatorTest, GarbageAnswersWithNonProtocolBytes)
{
    start(optionsWith(FaultMode::Garbage));
    auto client = connectClient();
    for (const char* request : {"devstatus runmode", "devinfo productname", ""}) {
        SCOPED_TRACE(request);
        client->sendLine(request);
        const std::string line = client->nextLine();
        // front() on an empty string is undefined, so an empty line has to end the test here.
        ASSERT_FALSE(line.empty());
        // Protocol words are ASCII, below 0x80, so such a first byte cannot begin a reply. The
        // cast is needed because plain char may be signed, which would make the byte negative.
        EXPECT_GE(static_cast<unsigned char>(line.front()), 0x80u);
    }
}

TEST_F(DeviceSimulatorTest, OverlongSendsOneLineBeyond64KiBThenAnswers)
{
    start(optionsWith(FaultMode::Overlong));
    auto client = connectClient();
    client->sendLine("devstatus runmode");
    // The limit is 65536 bytes, and the line must still end in a newline for nextLine() to return
    // it. The exchange below shows that the same connection then gives a normal answer.
    EXPECT_GT(client->nextLine().size(), 64u * 1024u);
    expectExchanges(*client, {{"devstatus runmode", {"OK devstatus runmode normal"}}});
}

TEST_F(DeviceSimulatorTest, CloseOnAcceptEndsEveryConnectionAtOnce)
{
    start(optionsWith(FaultMode::CloseOnAccept));
    for (int attempt = 0; attempt < 2; ++attempt) {
        // connectClient() would wait for a count of 1 that may never be seen. The connect itself
        // still succeeds here, and the second round shows that the simulator goes on listening
        // after closing a connection.
        auto client = rawClient();
        EXPECT_TRUE(client->waitForClose());
    }
    EXPECT_EQ(0u, simulator_->clientCount());
}

TEST_F(DeviceSimulatorTest, CloseAfterFirstLineEndsTheConnectionUnanswered)
{
    start(optionsWith(FaultMode::CloseAfterFirstLine));
    auto client = connectClient();
    client->sendLine("devstatus runmode");
    std::string line;
    // readLine() is called directly because nextLine() would report the expected close as a
    // failure. Should a line come after all, its text is printed.
    EXPECT_EQ(TestClient::Read::Closed, client->readLine(line)) << line;
    // The line is recorded even though it is never answered.
    EXPECT_TRUE(simulator_->waitForLine("devstatus runmode", kPatience));
    EXPECT_TRUE(simulator_->waitForClientCount(0, kPatience));
}

TEST_F(DeviceSimulatorTest, RefuseStartsButTurnsConnectionsAway)
{
    start(optionsWith(FaultMode::Refuse));
    EXPECT_NE(0, simulator_->port());
    TestClient client;
    // The client is used directly because rawClient() expects the connect to succeed. start()
    // reports success and port() gives a number, yet nothing accepts connections on it.
    EXPECT_EQ(ECONNREFUSED, client.connectTo(address_, simulator_->port()));
}

// ---------------------------------------------------------------- binding and lifetime

TEST_F(DeviceSimulatorTest, RefusesToBindAnythingButLoopback)
{
    for (const char* address : {"0.0.0.0", "192.168.1.20", "128.0.0.1", "126.255.255.255",
                                "255.255.255.255", "localhost", "::1", "", "127.0.0", "127.0.0.1.5"}) {
        SCOPED_TRACE(address);
        auto options = optionsWith();
        options.address = address;
        DeviceSimulator simulator(options);
        EXPECT_FALSE(simulator.start());
        EXPECT_FALSE(simulator.lastError().empty());
        EXPECT_FALSE(simulator.running());
    }
}

TEST_F(DeviceSimulatorTest, ReportsAPortThatIsTaken)
{
    start(optionsWith());
    auto options = optionsWith();
    // Both simulators use the fixture's address, so taking over the port the first one was given
    // makes the two collide.
    options.port = simulator_->port();
    DeviceSimulator second(options);
    EXPECT_FALSE(second.start());
    EXPECT_FALSE(second.lastError().empty());
}

TEST_F(DeviceSimulatorTest, StopClosesConnectedClientsAndCanBeRepeated)
{
    auto options = optionsWith();
    options.meters = true;
    options.meterInterval = 1ms;
    start(options);
    auto reader = connectClient(1);
    auto idle = connectClient(2);
    reader->sendLine("mtrstart A:Meter 50");
    // This client does not read while the simulator runs, so its replies and meter lines pile up;
    // stop() has to finish all the same.
    idle->sendLine("mtrstart A:Meter 50");
    EXPECT_EQ("OK mtrstart A:Meter 50", reader->nextLine());

    simulator_->stop();
    EXPECT_FALSE(simulator_->running());
    // No waiting is needed here: once stop() returns, no client is left.
    EXPECT_EQ(0u, simulator_->clientCount());
    // Meter lines sent before the stop may still be unread; waitForClose() drops them until it
    // reaches the end.
    EXPECT_TRUE(reader->waitForClose());
    EXPECT_TRUE(idle->waitForClose());
    simulator_->stop();
    EXPECT_FALSE(simulator_->running());
}

TEST_F(DeviceSimulatorTest, DestructorClosesConnectedClients)
{
    start(optionsWith());
    auto client = connectClient();
    // The simulator is destroyed without a call to stop(), so the destructor alone has to end the
    // connection.
    simulator_.reset();
    EXPECT_TRUE(client->waitForClose());
}

TEST_F(DeviceSimulatorTest, StartsAgainAfterStop)
{
    auto& simulator = start(optionsWith());
    simulator.stop();
    ASSERT_TRUE(simulator.start()) << simulator.lastError();
    // Starting while already running returns false and leaves the running simulator working, as
    // the exchange below shows.
    EXPECT_FALSE(simulator.start());
    auto client = connectClient();
    expectExchanges(*client, {{"devstatus runmode", {"OK devstatus runmode normal"}}});
}

// ---------------------------------------------------------------- command line

TEST(DeviceSimulatorCommandLineTest, DefaultsApplyToWhatIsNotGiven)
{
    // Only the address is given here; the port, fault, meters and run mode must come from the
    // defaults.
    devsim::SimulatorOptions options;
    std::string error;
    ASSERT_TRUE(devsim::CommandLine::parse({"--address", "127.0.0.2"}, options, error)) << error;
    EXPECT_EQ("127.0.0.2", options.address);
    EXPECT_EQ(49280, options.port);
    EXPECT_EQ(FaultMode::None, options.fault);
    EXPECT_FALSE(options.meters);
    EXPECT_EQ("normal", options.runMode);
}

TEST(DeviceSimulatorCommandLineTest, ReadsEveryOption)
{
    devsim::SimulatorOptions options;
    std::string error;
    // "--meters" is a switch without a value, so the argument after it must be read as the next
    // option.
    ASSERT_TRUE(devsim::CommandLine::parse(
        {"--address", "127.0.0.3", "--port", "5000", "--product", "Desk 9", "--fault", "slow",
         "--meters", "--slow-ms", "250", "--meter-ms", "20", "--meter-values", "3", "--runmode",
         "emergency"},
        options, error))
        << error;
    EXPECT_EQ("127.0.0.3", options.address);
    EXPECT_EQ(5000, options.port);
    EXPECT_EQ("Desk 9", options.productName);
    EXPECT_EQ(FaultMode::Slow, options.fault);
    EXPECT_TRUE(options.meters);
    EXPECT_EQ(250ms, options.slowDelay);
    EXPECT_EQ(20ms, options.meterInterval);
    EXPECT_EQ(3u, options.meterValueCount);
    EXPECT_EQ("emergency", options.runMode);
}

TEST(DeviceSimulatorCommandLineTest, RejectsBadCommandLines)
{
    // Apart from the empty list, each entry breaks one rule: the address is required, an option
    // needs its value, and unknown options and fault names are refused. 65536 is one above the
    // highest port, and "12ab" must not be read as 12.
    const std::vector<std::vector<std::string>> commandLines{
        {},
        {"--port", "5000"},
        {"--address"},
        {"--address", "127.0.0.2", "--port", "65536"},
        {"--address", "127.0.0.2", "--port", "-1"},
        {"--address", "127.0.0.2", "--port", "12ab"},
        {"--address", "127.0.0.2", "--fault", "sometimes"},
        {"--address", "127.0.0.2", "--meter-values", "0"},
        {"--address", "127.0.0.2", "--product", ""},
        {"--address", "127.0.0.2", "--verbose"},
    };
    for (const auto& args : commandLines) {
        std::string joined;
        // The brackets keep arguments apart in the failure text, so an empty one still shows, as
        // in "[--product][]".
        for (const auto& arg : args)
            joined += "[" + arg + "]";
        SCOPED_TRACE(joined);
        devsim::SimulatorOptions options;
        std::string error;
        EXPECT_FALSE(devsim::CommandLine::parse(args, options, error));
        EXPECT_FALSE(error.empty());
    }
}

// Each entry of the simulator's own table: its name, given on the command
// line, selects its mode, and the mode reads back as the name; no name or
// mode stands twice, and the modes run from the first without a gap.
TEST(DeviceSimulatorCommandLineTest, FaultNamesReadBackToTheirModes)
{
    std::set<std::string> names;
    std::set<FaultMode> modes;
    for (const auto& [name, expected] : devsim::kFaultModeNames) {
        SCOPED_TRACE(name);
        devsim::SimulatorOptions options;
        // The starting mode always differs from the expected one, so a parser that ignored
        // "--fault" would be caught, even for the name of None.
        options.fault = expected == FaultMode::None ? FaultMode::Silence : FaultMode::None;
        std::string error;
        ASSERT_TRUE(devsim::CommandLine::parse({"--address", "127.0.0.2", "--fault", name}, options, error))
            << error;
        EXPECT_EQ(expected, options.fault);
        EXPECT_EQ(name, devsim::faultModeName(expected));
        names.insert(name);
        modes.insert(expected);
    }
    // Sets drop duplicates, so the sizes match only if no name and no mode occurs twice.
    EXPECT_EQ(devsim::kFaultModeNames.size(), names.size());
    ASSERT_EQ(devsim::kFaultModeNames.size(), modes.size());
    EXPECT_EQ(FaultMode::None, *modes.begin());
    // A std::set is ordered, so rbegin() is the highest mode. With n different modes and a highest
    // value of n - 1, no number from 0 up can be missing: three entries would have to be 0, 1 and
    // 2.
    EXPECT_EQ(devsim::kFaultModeNames.size() - 1, static_cast<std::size_t>(*modes.rbegin()));
}

} // namespace
