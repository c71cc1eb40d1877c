/*
 * Tests the file-transfer controller over real loopback sockets, mostly against a simulated tablet
 * and once against a second controller in server mode. A typical run starts the tablet, starts the
 * controller, searches until the tablet is listed, hands over bytes and waits for the outcome.
 * Results come back through observer calls, which TransferLog stores as text lines under a mutex
 * and lets the test wait for. Transfer bundles tablet, log and controller and keeps their start
 * and stop order. A transfer must follow a search, since peers not on the list are refused.
 */
#include "Export/FileTransfer/ISCObserver.h"
#include "Export/FileTransfer/SCController.h"
#include "Platform/IPv4Address.h"
#include "tests/Support/LoopbackUdpPeer.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/TemporaryFolder.h"
#include "tools/devsim/FileSendAnswer.h"
#include "tools/devsim/FileSendTablet.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Platform::IPv4Address;

namespace {

// Keeps every report of a file-transfer controller as one line.
class TransferLog : public ISCObserver
{
public:
    void nodeFound(std::string service, std::string host, std::string address) override
    {
        // The leading word node separates search results from outcomes; outcomes() returns the
        // lines that do not start with it.
        add("node " + service + " " + host + " " + address);
    }
    void ksdpSocketError() override { add("ksdp socket error"); }
    void progressChanged(std::int32_t percent) override
    {
        // Percentages are kept apart from the lines and wake no waiter, so a progress report
        // cannot be mistaken for an outcome.
        std::lock_guard<std::mutex> lock(mutex_);
        progress_.push_back(percent);
    }
    void sendCompleted() override { add("completed"); }
    void sendForbidden() override { add("forbidden"); }
    void otherUserAccessing() override { add("other user"); }
    void sendMessageError() override { add("message error"); }
    void serverUnavailable() override { add("unavailable"); }
    void serverInternalError() override { add("internal error"); }
    void httpClientSocketError() override { add("socket error"); }

    // The lines starting with `prefix` once `count` of them came, or when the
    // time ran out.
    std::vector<std::string> lines(const std::string& prefix, std::size_t count, std::chrono::milliseconds timeout = 10s)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        std::vector<std::string> found;
        // The condition is tested under the lock and once more at the time-out, so found holds the
        // latest scan in either case. After a time-out it may hold fewer than count lines.
        changed_.wait_for(lock, timeout, [&] {
            // Each wake-up scans from the first line again; without clearing, earlier matches
            // would be counted twice.
            found.clear();
            for (const std::string& line : lines_) {
                if (line.rfind(prefix, 0) == 0)
                    found.push_back(line);
            }
            return found.size() >= count;
        });
        return found;
    }
    std::vector<std::string> outcomes(std::chrono::milliseconds timeout = 10s)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Returns as soon as one outcome is there, even an old one. It therefore cannot wait for a
        // second outcome; a test that needs one uses lines() with its text or pauses first.
        changed_.wait_for(lock, timeout, [&] { return outcomeCount() > 0; });
        std::vector<std::string> found;
        for (const std::string& line : lines_) {
            if (line.rfind("node", 0) != 0)
                found.push_back(line);
        }
        return found;
    }
    std::vector<std::int32_t> progress()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return progress_;
    }

private:
    // Takes no lock itself: the caller must hold mutex_, as the wait in outcomes() does.
    std::size_t outcomeCount() const
    {
        return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(),
                                                      [](const std::string& line) { return line.rfind("node", 0) != 0; }));
    }
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
        changed_.notify_all();
    }

    // Guards both lists, which the controller's reports fill while the test thread reads them.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::vector<std::int32_t> progress_;
};

devsim::SimulatorOptions tabletOptions()
{
    devsim::SimulatorOptions options;
    options.protocol = devsim::SimulatorProtocol::FileSend;
    options.address = randomLoopbackAddress();
    // Port 0 leaves the choice to the system, so the real discovery port is known only once the
    // tablet has started.
    options.port = 0;
    options.discoveryPort = 0;
    options.slowDelay = 300ms;
    return options;
}

// A controller searching 127.0.0.0/8 from its own loopback address for one
// simulated tablet.
struct Transfer
{
    explicit Transfer(devsim::SimulatorOptions options = tabletOptions(), std::chrono::milliseconds timeout = 5s)
        : tablet(options)
    {
        // A failed start is only recorded, because ASSERT_TRUE returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(tablet.start()) << tablet.lastError();
        // The observer and the settings go in before start(), so no report is missed and the first
        // search already uses the tablet's port.
        controller.addObserver(&log);
        controller.setDiscoveryPort(tablet.discoveryPort());
        controller.setResponseTimeout(timeout);
        // The closing false makes this a searching controller; the server test passes true.
        controller.start(IPv4Address::toNetworkOrder(hostOrderAddress(ownAddress)),
                         IPv4Address::toNetworkOrder(0xFF000000u), "Halcyra Control", "pc.example", false);
    }
    ~Transfer()
    {
        // Stopped first, while the log is still registered and alive.
        controller.stop();
        controller.removeObserver(&log);
    }

    // Searches and waits for the tablet's answer.
    bool findTablet()
    {
        // The search returns without the answer, which arrives later as a node line. The log is
        // counted from its beginning, so this suits the first search only: on a later call the old
        // line would satisfy the wait at once.
        controller.update();
        return log.lines("node", 1).size() == 1;
    }
    bool send(const std::vector<unsigned char>& bytes, const std::string& name = "panel.kqztk")
    {
        // Names the peer by the tablet's own service, host and address, which must match a listed
        // peer. True means that the upload was accepted; how it ends is told through the log.
        const auto& options = tablet.options();
        return controller.transfer(options.serviceName, options.hostName, options.address, name, bytes.data(),
                                   bytes.size());
    }

    // Members are destroyed in reverse order, so the controller goes before the log it reports to
    // and the tablet it talks to.
    std::string ownAddress = randomLoopbackAddress();
    devsim::FileSendTablet tablet;
    TransferLog log;
    SCController controller;
};

std::vector<unsigned char> fileOf(std::size_t size)
{
    // Byte i is i times 7, cut to eight bits: byte 36 is 252 and byte 37 is 259 - 256 = 3. The
    // pattern repeats after 256 bytes, so lost or shifted data shows up when bodies are compared.
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    return bytes;
}

// A UDP port no socket holds at the moment, learnt from the kernel.
std::uint16_t unusedUdpPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    // The port stays 0 from the initialisation, which makes bind choose a free one; getsockname
    // then reads it back. The socket is closed before returning so that the caller can bind the
    // port.
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof local;
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
    ::close(fd);
    return ntohs(local.sin_port);
}

} // namespace

TEST(FileTransfer, FindsTheTabletAndUploadsWithProgress)
{
    Transfer transfer;
    ASSERT_TRUE(transfer.findTablet());
    const auto& options = transfer.tablet.options();
    EXPECT_EQ(transfer.log.lines("node", 1).front(),
              "node " + options.serviceName + " " + options.hostName + " " + options.address);
    ASSERT_EQ(transfer.controller.nodes().size(), 1u);
    EXPECT_EQ(transfer.controller.nodes()[0].path, "/upload/");

    const std::vector<unsigned char> bytes = fileOf(250000);
    ASSERT_TRUE(transfer.send(bytes, "Stage 1.kqztk"));
    EXPECT_EQ(transfer.log.outcomes(), std::vector<std::string>{"completed"});
    // The client's completed does not prove that the tablet has filed its record yet, hence the
    // separate wait.
    ASSERT_TRUE(transfer.tablet.waitForUploads(1, 5s));
    const devsim::FileSendTablet::Upload upload = transfer.tablet.uploads().front();
    EXPECT_TRUE(upload.complete);
    EXPECT_EQ(upload.fileName, "Stage 1.kqztk");
    // The blank in the name travels as %20 and is a blank again in the fileName above.
    EXPECT_EQ(upload.target, "/upload/?filename=Stage%201.kqztk");
    EXPECT_EQ(upload.expect, "100-Continue");
    EXPECT_EQ(upload.host, "pc.example");
    EXPECT_EQ(upload.userAgent, "Halcyra Control");
    EXPECT_EQ(upload.body, std::string(bytes.begin(), bytes.end()));
    const std::vector<std::int32_t> progress = transfer.log.progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // No two neighbours are equal; together with the sorted order this means that the percentage
    // rises with each report.
    EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end());
    EXPECT_EQ(progress.back(), 100);
}

TEST(FileTransfer, TheTabletsAnswerDecidesTheOutcome)
{
    struct Case
    {
        const char* name;
        devsim::FaultMode fault;
        int status;
        std::chrono::milliseconds timeout;
        const char* outcome;
    };
    // With no fault the status alone decides, and 302 and 500 both end as an internal error. The
    // Slow rows differ only in the time-out: the tablet's 300 ms delay fits into 5 s but not into
    // 100 ms.
    const Case cases[] = {
        {"declined", devsim::FaultMode::None, 403, 5s, "forbidden"},
        {"busy", devsim::FaultMode::None, 404, 5s, "other user"},
        {"unavailable", devsim::FaultMode::None, 503, 5s, "unavailable"},
        {"redirect", devsim::FaultMode::None, 302, 5s, "internal error"},
        {"failed", devsim::FaultMode::None, 500, 5s, "internal error"},
        {"slow but in time", devsim::FaultMode::Slow, 200, 5s, "completed"},
        {"slower than the time-out", devsim::FaultMode::Slow, 200, 100ms, "socket error"},
        {"silent", devsim::FaultMode::Silence, 200, 300ms, "socket error"},
        {"unreadable answer", devsim::FaultMode::Garbage, 200, 5s, "message error"},
        {"closes mid-upload", devsim::FaultMode::CloseMidBody, 200, 5s, "socket error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devsim::SimulatorOptions options = tabletOptions();
        options.fault = c.fault;
        options.uploadStatus = c.status;
        Transfer transfer(options, c.timeout);
        ASSERT_TRUE(transfer.findTablet());
        // The tablet can only close in the middle of a body that is still being sent, so that case
        // uses 4,000,000 bytes; 3,000 could already have left in one go.
        ASSERT_TRUE(transfer.send(fileOf(c.fault == devsim::FaultMode::CloseMidBody ? 4000000 : 3000)));
        EXPECT_EQ(transfer.log.outcomes(), std::vector<std::string>{c.outcome});
        // Gives a surplus second outcome time to arrive, since outcomes() returns at once when it
        // finds the first.
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(transfer.log.outcomes().size(), 1u);
    }
}

TEST(FileTransfer, AnAbortEndsTheUploadWithoutAnOutcome)
{
    devsim::SimulatorOptions options = tabletOptions();
    options.fault = devsim::FaultMode::Slow;
    // The tablet holds its "100 Continue" far longer than any run takes, so
    // an abort that waited for the peer would show at once.
    options.slowDelay = 120s;
    Transfer transfer(options);
    ASSERT_TRUE(transfer.findTablet());
    ASSERT_TRUE(transfer.send(fileOf(1000)));
    // The upload is under way: the tablet has the request's head.
    ASSERT_TRUE(transfer.tablet.waitForRequestHeads(1, 10s));
    // The clock covers the abort alone. The limit is half the tablet's delay, 60 s, so a slow
    // machine passes while an abort that waited for the answer does not.
    const auto started = std::chrono::steady_clock::now();
    transfer.controller.abort();
    EXPECT_LT(std::chrono::steady_clock::now() - started, options.slowDelay / 2);
    // An abort is silent: the caller asked for it, and no observer call follows within 300 ms.
    EXPECT_TRUE(transfer.log.outcomes(300ms).empty());
    // Stopping the tablet breaks off its wait; the upload it records then
    // never got its body.
    transfer.tablet.stop();
    ASSERT_TRUE(transfer.tablet.waitForUploads(1, 10s));
    EXPECT_FALSE(transfer.tablet.uploads().front().complete);
    EXPECT_TRUE(transfer.tablet.uploads().front().body.empty());
}

TEST(FileTransfer, OnlyAListedPeerReceivesAnUpload)
{
    Transfer transfer;
    ASSERT_TRUE(transfer.findTablet());
    const auto& options = transfer.tablet.options();
    const std::vector<unsigned char> bytes = fileOf(10);
    // Host and address are right here, but the service name is spelt with small letters; the
    // comparison is exact.
    EXPECT_FALSE(transfer.controller.transfer("halcyra touch kiosk/DevSim", options.hostName, options.address, "f",
                                              bytes.data(), bytes.size()));
    // Both names are right this time and the address is not, so a peer must match in address too.
    EXPECT_FALSE(transfer.controller.transfer(options.serviceName, options.hostName, "127.1.1.1", "f", bytes.data(),
                                              bytes.size()));
    // A new search empties the list until the tablet answers again.
    transfer.controller.clearPeers();
    EXPECT_FALSE(transfer.send(bytes));
    // A refusal shows in the return value alone: no outcome is reported and the tablet sees no
    // request.
    EXPECT_TRUE(transfer.log.outcomes(200ms).empty());
    EXPECT_TRUE(transfer.tablet.uploads().empty());
}

TEST(FileTransfer, AnEmptyFileIsNotUploaded)
{
    Transfer transfer;
    ASSERT_TRUE(transfer.findTablet());
    // The tablet is listed, so it is the missing content that makes the call return false.
    EXPECT_FALSE(transfer.send({}));
    EXPECT_TRUE(transfer.log.outcomes(100ms).empty());
    EXPECT_TRUE(transfer.tablet.uploads().empty());
}

TEST(FileTransfer, EveryAnswerIsListedAndForgedAnswersAreNot)
{
    Transfer transfer;
    ASSERT_TRUE(transfer.findTablet());
    // Answers straight to the controller's search socket, learnt from a
    // probe caught on the broadcast address.
    LoopbackUdpPeer listener(0x7FFFFFFFu, transfer.tablet.discoveryPort());
    // This second search has to come after the listener is bound, or its probe would be missed.
    // The tablet answers it too, which adds another node line.
    transfer.controller.update();
    Platform::SocketAddress searcher;
    ASSERT_TRUE(listener.receive(searcher));
    const std::uint32_t rogue = hostOrderAddress(randomLoopbackAddress());
    // Bound to the rogue's own address, so that a sound answer comes from the host its URL names.
    LoopbackUdpPeer sender(rogue, transfer.tablet.discoveryPort());
    // The answers differ in their URL alone, so the URL decides which of them is listed.
    const auto answer = [&](const std::string& url) {
        devsim::FileSendAnswer::Identity identity;
        identity.address = rogue;
        identity.uploadUrl = url;
        identity.serverName = "Halcyra Touch Kiosk/Rogue";
        identity.hostName = "rogue";
        sender.sendTo(devsim::FileSendAnswer::build(identity), searcher);
    };
    const std::string rogueText = IPv4Address::toText(rogue);
    answer("http://127.0.0.99:8080/upload/");           // names another host
    answer("http://" + rogueText + ":70000/upload/");    // port out of range
    answer("http://" + rogueText + ":8080/a b");         // a blank in the path
    answer("http://" + rogueText + ":8080/upload/");     // sound
    answer("http://" + rogueText + ":8080/upload/");     // the same peer again
    // The tablet once per search, the rogue once per sound answer.
    std::this_thread::sleep_for(300ms);
    // Two lines come from the tablet and two from the rogue. The pause before this matters because
    // lines() stops waiting at four, and a wrongly accepted answer would add a fifth.
    const std::vector<std::string> nodes = transfer.log.lines("node", 4);
    EXPECT_EQ(nodes.size(), 4u);
    EXPECT_EQ(std::count(nodes.begin(), nodes.end(), "node Halcyra Touch Kiosk/Rogue rogue " + rogueText), 2);
    // Four finds were told but three are listed: the second search dropped the tablet's first
    // entry, and the repeated answer of the rogue is kept as an entry of its own.
    EXPECT_EQ(transfer.controller.nodes().size(), 3u);
}

TEST(FileTransfer, AStoppedControllerSearchesNothing)
{
    TransferLog log;
    SCController controller;
    controller.addObserver(&log);
    // The controller was not started, so the search must come to nothing without an error report.
    controller.update();
    EXPECT_TRUE(controller.nodes().empty());
    EXPECT_TRUE(log.outcomes(50ms).empty());
    controller.removeObserver(&log);
}

TEST(FileTransfer, AControllerInServerModeIsFoundAndTakesUploadsIntoItsFolderOnly)
{
    // Both controllers must be given the same port before they start, so it has to be known in
    // advance.
    const std::uint16_t discoveryPort = unusedUdpPort();
    // The announcement listens on every address, so its answers leave from
    // the address the kernel picks for loopback, 127.0.0.1; the searcher
    // lists only answers sent from the host the upload URL names.
    const std::string serverAddress = "127.0.0.1";
    TemporaryFolder folder("file_transfer_server");
    SCController server;
    server.setDiscoveryPort(discoveryPort);
    server.setReceiveFolder(folder.path());
    server.start(IPv4Address::toNetworkOrder(hostOrderAddress(serverAddress)), IPv4Address::toNetworkOrder(0xFF000000u),
                 "Kiosk PC", "kiosk.example", true);
    // Only the beginning is compared, as the port after the colon is not known to the test.
    EXPECT_EQ(server.uploadUrl().rfind("http://" + serverAddress + ":", 0), 0u) << server.uploadUrl();

    TransferLog log;
    SCController client;
    client.addObserver(&log);
    client.setDiscoveryPort(discoveryPort);
    client.start(IPv4Address::toNetworkOrder(hostOrderAddress(randomLoopbackAddress())),
                 IPv4Address::toNetworkOrder(0xFF000000u), "Halcyra Control", "pc.example", false);
    client.update();
    EXPECT_EQ(log.lines("node", 1), std::vector<std::string>{"node Kiosk PC kiosk.example " + serverAddress});

    const std::vector<unsigned char> bytes = fileOf(70000);
    // A name that would leave the folder is refused before any byte is taken.
    ASSERT_TRUE(client.transfer("Kiosk PC", "kiosk.example", serverAddress, "../escape.kqztk", bytes.data(),
                                bytes.size()));
    // The transfer call itself succeeds, since the peer is listed; the refusal comes from the
    // server and reaches the client as a message error.
    EXPECT_EQ(log.outcomes(), std::vector<std::string>{"message error"});
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escape.kqztk"));

    ASSERT_TRUE(client.transfer("Kiosk PC", "kiosk.example", serverAddress, "stage.kqztk", bytes.data(), bytes.size()));
    // Waits for the word completed, because the log still holds the earlier message error and
    // outcomes() would return at once with that.
    EXPECT_EQ(log.lines("completed", 1), std::vector<std::string>{"completed"});
    EXPECT_EQ(TemporaryFolder::readFile(folder.path() / "stage.kqztk"), std::string(bytes.begin(), bytes.end()));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    // One entry means that the stored file is there and that neither the refused upload nor a
    // temporary file was left beside it.
    EXPECT_EQ(entries, 1u);
    client.stop();
    client.removeObserver(&log);
    server.stop();
}

// A found peer is told after the peer list is unlocked: an observer that
// hands the news to another thread and waits for it to read the list (as a
// dialog does with its GUI thread) is not locked out.
TEST(FileTransfer, AFoundPeerIsToldWithThePeerListUnlocked)
{
    SCController controller;
    class ListReader : public ISCObserver
    {
    public:
        explicit ListReader(SCController& controller)
            : controller_(controller)
        {
        }
        void nodeFound(std::string, std::string, std::string) override
        {
            // The list is read on another thread on purpose: if the notifying thread held the
            // list's lock, this read would be stuck and the wait below would run out after 5 s.
            auto read = std::async(std::launch::async, [this] { return controller_.nodes().size(); });
            readInTime = read.wait_for(5s) == std::future_status::ready;
            listed = read.get();
        }
        // Starts as false, so the test also fails if the report does not come at all.
        bool readInTime = false;
        std::size_t listed = 0;

    private:
        SCController& controller_;
    } reader(controller);
    controller.addObserver(&reader);
    // Called directly, without start() or a network, to trigger exactly one report. The port and
    // path go into the list, while the observer receives just the first three texts.
    controller.nodeFound("Halcyra Touch Kiosk/X", "pad", "127.0.0.5", "8080", "/shared");
    controller.removeObserver(&reader);
    EXPECT_TRUE(reader.readInTime);
    // The peer was already in the list when the observer heard of it, so storing comes before
    // telling.
    EXPECT_EQ(reader.listed, 1u);
}
