/*
 * Exercises HTTP file upload from both ends over loopback TCP. The sending client runs against a
 * scripted peer that reads the request head, chooses an answer and may hang up; the receiving
 * server runs against raw sockets that send good, hostile or broken-off requests. Both sides
 * report from threads of their own into log objects guarded by a mutex, so tests wait on those
 * logs or on the end of a connection before they check results. The upload follows one order
 * throughout: head, 100 Continue, body, final status. A smaller test covers which discovery
 * answers are accepted.
 */
#include "Controller/Communications/Discovery/KSDP_QZ_FileSend.h"
#include "Controller/Communications/FileTransfer/FTHTTPClient.h"
#include "Controller/Communications/FileTransfer/FTHTTPServer.h"
#include "Controller/Communications/FileTransfer/FTKSDPClient.h"
#include "Controller/Communications/FileTransfer/IFTHTTPClientDelegate.h"
#include "Controller/Communications/FileTransfer/IFTHTTPServerDelegate.h"
#include "Platform/ThreadLauncher.h"
#include "tests/Support/LoopbackTcpPeer.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/TemporaryFolder.h"
#include "tests/Support/ThreadStackRecording.h"
#include "tests/Support/ThreadStartFailures.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

using namespace TRLN_Communications;
using namespace std::chrono_literals;

namespace {

// Keeps what an upload reports.
class UploadLog : public IFTHTTPClientDelegate
{
public:
    // Folds code and reason into one string, so 200 with "OK" becomes "status 200 OK" and shares a
    // single ordered list with socket errors.
    void statusReceived(std::int32_t code, std::string reason) override
    {
        add("status " + std::to_string(code) + " " + reason);
    }
    void progressChanged(std::int32_t percent) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Does not signal changed_: a thread waiting in outcomes() is woken for outcomes alone,
        // and a test that needs progress has to poll for it.
        progress_.push_back(percent);
    }
    void socketError() override { add("socket error"); }

    // The outcomes reported, once at least `count` came or the time ran out.
    std::vector<std::string> outcomes(std::size_t count, std::chrono::milliseconds timeout = 10s)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The result of the wait is dropped on purpose: after a time-out the caller gets the
        // shorter list and its comparison fails. A time-out of zero turns the call into a
        // snapshot, since the predicate is still checked.
        changed_.wait_for(lock, timeout, [&] { return outcomes_.size() >= count; });
        return outcomes_;
    }
    std::vector<std::int32_t> progress()
    {
        // The copy is made under the lock, because the client may still be appending while the
        // test compares.
        std::lock_guard<std::mutex> lock(mutex_);
        return progress_;
    }

private:
    void add(const std::string& outcome)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        outcomes_.push_back(outcome);
        changed_.notify_all();
    }

    // Guards both lists; changed_ goes with outcomes_ alone.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> outcomes_;
    std::vector<std::int32_t> progress_;
};

std::string receiveHead(LoopbackTcpPeer& peer)
{
    return peer.receiveUntil("\r\n\r\n", 4096);
}

// One client with its log and its peer. Members are destroyed in reverse order, so the client goes
// first and cannot report into a log that no longer exists.
struct Upload
{
    UploadLog log;
    LoopbackTcpPeer peer;
    // Held by pointer so that a test can destroy the client early with reset() and still question
    // the log and the peer.
    std::unique_ptr<FTHTTPClient> client = std::make_unique<FTHTTPClient>(&log);
};

} // namespace

TEST(FileTransferUpload, SendsTheHeadThenTheBodyInPiecesWithProgress)
{
    Upload upload;
    // Returns before the peer calls accept on this same thread: the system completes the TCP
    // handshake while the connection waits in the listen queue.
    ASSERT_TRUE(upload.client->connect(upload.peer.hostAddress(), upload.peer.port()));
    const std::vector<unsigned char> body(2500, 'x');
    ASSERT_TRUE(upload.client->sendFile("pc.example", "/shareddirectory1/", "a b.txt", "Halcyra Control", body.data(),
                                       body.size()));
    ASSERT_TRUE(upload.peer.accept());
    // The blank in the file name becomes %20, while the one in the agent name stays as it is. The
    // Expect line tells the peer that the body is held back until it agrees.
    EXPECT_EQ(receiveHead(upload.peer), "POST /shareddirectory1/?filename=a%20b.txt HTTP/1.1\r\n"
                                        "Host: pc.example\r\nContent-Length: 2500\r\nConnection: close\r\n"
                                        "User-Agent: Halcyra Control\r\nExpect: 100-Continue\r\n\r\n");
    // Releases the body. This interim answer must not show up as an outcome: the list checked
    // below holds the final 200 alone.
    upload.peer.send("HTTP/1.1 100 Continue\r\n\r\n");
    EXPECT_EQ(upload.peer.receive(2500), std::string(2500, 'x'));
    upload.peer.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(upload.log.outcomes(1), std::vector<std::string>{"status 200 OK"});
    // The percentages fit pieces of 1000 bytes: 1000 of 2500 is 40, 2000 is 80, and the last 500
    // bytes make 100.
    EXPECT_EQ(upload.log.progress(), (std::vector<std::int32_t>{40, 80, 100}));
}

TEST(FileTransferUpload, EachAnswerEndsTheUploadOnce)
{
    struct Case
    {
        const char* answer;   // the peer's reply to the head, "" for none
        bool closeAfter;      // the peer then closes the connection
        const char* outcome;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\n\r\n", true, "status 200 OK"},                        // no body sent
        {"HTTP/1.1 403 Forbidden\r\n\r\n", true, "status 403 Forbidden"},
        {"HTTP/1.0 200 OK\r\n\r\n", false, "status 400 Bad Request"},              // not HTTP/1.1
        {"hello\r\n\r\n", false, "status 400 Bad Request"},                          // no status line
        {"", true, "socket error"},                                                  // closed before a status
        {"", false, "socket error"},                                                 // silent beyond the time-out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Upload upload;
        // Only the silent peer waits the time-out out; a peer that answers
        // is never cut short by a slow run.
        const bool silent = !*c.answer && !c.closeAfter;
        upload.client->setResponseTimeout(silent ? 300ms : 60s);
        ASSERT_TRUE(upload.client->connect(upload.peer.hostAddress(), upload.peer.port()));
        const std::vector<unsigned char> body(10, 'y');
        ASSERT_TRUE(upload.client->sendFile("pc", "/u/", "f.kqzc", "agent", body.data(), body.size()));
        ASSERT_TRUE(upload.peer.accept());
        // The head is read although its text is not checked: closing a TCP socket with unread
        // input can reset the connection, and the client could then lose the answer.
        receiveHead(upload.peer);
        if (*c.answer)
            upload.peer.send(c.answer);
        if (c.closeAfter)
            upload.peer.closeConnection();
        // The 30 s here are shorter than the 60 s response time-out of the cases that are not
        // silent. When the peer closes without a word, the socket error must therefore come from
        // the close; one that came from the time-out would arrive too late to pass.
        EXPECT_EQ(upload.log.outcomes(1, 30s), std::vector<std::string>{c.outcome});
        // No case answers 100, so no piece of the body may have gone out, not even before a 200.
        EXPECT_TRUE(upload.log.progress().empty());
        // Stopping the client joins its threads: whatever they would still
        // report has been reported.
        upload.client.reset();
        // Asks for two outcomes without waiting: a second report would make the size 2.
        EXPECT_EQ(upload.log.outcomes(2, 0ms).size(), 1u);
    }
}

TEST(FileTransferUpload, AnEmptyFileIsRefusedBeforeAnythingIsSent)
{
    // A head announcing no body would leave the peer and the caller waiting
    // for an outcome that never comes.
    Upload upload;
    ASSERT_TRUE(upload.client->connect(upload.peer.hostAddress(), upload.peer.port()));
    const unsigned char byte = 'x';
    // Tried with a null pointer and then with a valid one, so the refusal has to rest on the
    // length of zero and not on the pointer.
    EXPECT_FALSE(upload.client->sendFile("pc", "/u/", "empty", "agent", nullptr, 0));
    EXPECT_FALSE(upload.client->sendFile("pc", "/u/", "empty", "agent", &byte, 0));
    ASSERT_TRUE(upload.peer.accept());
    upload.client.reset(); // closes the connection: the peer reads its end
    EXPECT_TRUE(upload.peer.receiveEnd());
}

TEST(FileTransferUpload, StoppingDuringTheBodyEndsItPromptly)
{
    Upload upload;
    ASSERT_TRUE(upload.client->connect(upload.peer.hostAddress(), upload.peer.port()));
    // More than the socket buffers take while the peer reads nothing.
    const std::vector<unsigned char> body(32 * 1024 * 1024, 'z');
    // Returns although the peer has read nothing yet; the transfer goes on in the background while
    // this thread plays the peer.
    ASSERT_TRUE(upload.client->sendFile("pc", "/u/", "big", "agent", body.data(), body.size()));
    ASSERT_TRUE(upload.peer.accept());
    receiveHead(upload.peer);
    upload.peer.send("HTTP/1.1 100 Continue\r\n\r\n");
    // The first progress report proves that the body is under way. Stopping earlier would test an
    // upload still waiting for its 100 Continue.
    while (upload.log.progress().empty())
        std::this_thread::sleep_for(5ms);
    const auto started = std::chrono::steady_clock::now();
    // Destroying the client has to break off a send that is blocked on full socket buffers; if it
    // waited for the peer to read, it would never return.
    upload.client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_EQ(upload.log.outcomes(1), std::vector<std::string>{"socket error"});
    // The loop above ended with at least one entry, so back() is valid. A last value under 100
    // shows the body was really cut short.
    EXPECT_LT(upload.log.progress().back(), 100);
}

TEST(FileTransferUpload, AConnectionThatCannotBeMadeFails)
{
    UploadLog log;
    FTHTTPClient client(&log);
    LoopbackTcpPeer closed(false);
    // The failure is the return value of connect itself, so a caller learns of it without waiting
    // for the delegate.
    EXPECT_FALSE(client.connect(closed.hostAddress(), closed.port()));
}

TEST(FileTransferUpload, RequestsThatCouldBreakTheirHeadAreNotFormed)
{
    // The result tests false when no head can be formed and otherwise gives access to its text. A
    // blank is fine in the agent name, but in the path it would end the request target early, and
    // a CR LF in path or host would start a header line of its own.
    EXPECT_TRUE(FTHTTPClient::requestHead("pc", "/u/", "name", "Halcyra Control", 1));
    EXPECT_FALSE(FTHTTPClient::requestHead("pc", "/u x/", "name", "agent", 1));
    EXPECT_FALSE(FTHTTPClient::requestHead("pc", "/u\r\nX: 1/", "name", "agent", 1));
    EXPECT_FALSE(FTHTTPClient::requestHead("pc\r\nEvil: 1", "/u/", "name", "agent", 1));
    EXPECT_FALSE(FTHTTPClient::requestHead("pc", "", "name", "agent", 1));
    // The file name travels encoded: its bytes cannot break the line.
    EXPECT_NE(FTHTTPClient::requestHead("pc", "/u/", "a\r\nb/../c", "agent", 1)->find("?filename=a%0d%0ab%2f..%2fc "),
              std::string::npos);
}

TEST(FileSendAnswers, OnlyAnswersThatNameTheirSenderInTheSearchedSubnetCount)
{
    // Addresses are in host byte order with the first octet highest. Own and sender both mask to
    // 0x7F050000 and share a subnet; 0x7F060909 masks to 0x7F060000 and does not.
    const std::uint32_t own = 0x7F050607;     // 127.5.6.7
    const std::uint32_t mask = 0xFFFF0000;    // 255.255.0.0
    const std::uint32_t sender = 0x7F050909;  // 127.5.9.9
    // `from` is the address the answer arrived from; host, port and path are what the answer
    // claims about itself. The claimed host has to be that same address.
    struct Case
    {
        std::uint32_t from;
        const char* host;
        const char* port;
        const char* path;
        bool accepted;
    };
    // Ports pass at both ends of the range, 1 and 65535. "080800" is out of range even when its
    // leading zero is ignored, as 80800. A path must start with a slash and may contain neither a
    // blank nor a question mark.
    const Case cases[] = {
        {sender, "127.5.9.9", "8080", "/upload/", true},
        {sender, "127.5.9.9", "1", "/", true},
        {sender, "127.5.9.9", "65535", "/a-b_c.d~/%41/x", true},
        {sender, "127.5.9.8", "8080", "/upload/", false},      // names another host
        {0x7F060909, "127.6.9.9", "8080", "/upload/", false}, // another subnet
        {own, "127.5.6.7", "8080", "/upload/", false},         // this host
        {sender, "127.5.9.9", "70000", "/upload/", false},     // port out of range
        {sender, "127.5.9.9", "0", "/upload/", false},
        {sender, "127.5.9.9", "080800", "/upload/", false},
        {sender, "127.5.9.9", "", "/upload/", false},
        {sender, "127.5.9.9", "8080", "/up load/", false},    // a blank in the path
        {sender, "127.5.9.9", "8080", "/up?x=1", false},
        {sender, "127.5.9.9", "8080", "upload/", false},
        {sender, "host.example", "8080", "/upload/", false},
    };
    for (const Case& c : cases) {
        KSDP_QZ_FileSend answer;
        answer.urlHost = c.host;
        answer.urlPort = c.port;
        answer.urlPath = c.path;
        EXPECT_EQ(FTKSDPClient::isAcceptableAnswer(answer, c.from, own, mask), c.accepted)
            << c.host << ":" << c.port << c.path;
    }
}

// ---- The upload server ----------------------------------------------------------------

namespace {

// Counterpart of UploadLog for the server. Its fields are public, so a test that reads `accepted`
// directly must take `mutex` first, because the server's threads write to it.
class ServerLog : public IFTHTTPServerDelegate
{
public:
    // Keeps the file name alone. An entry means the server took the request, not that a file was
    // stored: a body that breaks off leaves its name here too.
    void requestReceived(std::string fileName, std::string, std::string, std::string) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        accepted.push_back(fileName);
    }
    void receiveStarted(std::int32_t) override {}
    void receiveProgress(std::int32_t, std::int32_t) override {}
    void connectionClosed() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++closed;
        closedChanged.notify_all();
    }

    // Whether the server ended `count` connections within a generous limit.
    bool waitUntilClosed(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Returns false when the limit passes. The counter only grows, so a connection that ended
        // before the call counts as well and no wake-up can be missed.
        return closedChanged.wait_for(lock, 30s, [&] { return closed >= count; });
    }

    std::mutex mutex;
    std::condition_variable closedChanged;
    std::vector<std::string> accepted;
    int closed = 0;
};

// A raw client of the server: sends bytes and reads what comes back until
// the server closes or stays silent.
class RawClient
{
public:
    // Takes the address in host byte order. A failure does not throw: it leaves connected() false,
    // also when no socket could be made, since connecting on -1 fails.
    RawClient(std::uint32_t address, std::uint16_t port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(address);
        to.sin_port = htons(port);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~RawClient() { close(); }

    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        // Makes a second close harmless. Without it, the destructor after an early close() could
        // close a descriptor number that has since been reused.
        fd_ = -1;
    }

    bool connected() const { return connected_; }
    // MSG_NOSIGNAL matters when the server has already closed: the send then fails with an error,
    // where a SIGPIPE would end the whole test process.
    void send(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Everything received until the connection closes, until nothing came
    // for `quiet`, or until `overall` passed (a server that trickles bytes
    // ends the read there). The server closes after every final answer, so
    // the generous defaults only bound a server that fails to.
    std::string receive(std::chrono::milliseconds quiet = 30s, std::chrono::milliseconds overall = 120s)
    {
        const auto end = std::chrono::steady_clock::now() + overall;
        std::string text;
        char buffer[4096];
        // Waits for the shorter of the two limits: with 30 s of quiet allowed but 5 s left
        // overall, it waits 5 s.
        while (waitForBytes(std::min(quiet, left(end)))) {
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            // Zero is an orderly close, a negative value an error such as a reset; either way the
            // text gathered so far is returned.
            if (got <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }
    // Everything up to and including the first blank line, within
    // `patience` in all.
    std::string receiveHead(std::chrono::milliseconds patience = 30s)
    {
        const auto end = std::chrono::steady_clock::now() + patience;
        std::string text;
        char byte = 0;
        // Reads byte by byte so that nothing beyond the blank line is taken. A final answer sent
        // right behind 100 Continue stays in the socket for the next read.
        while (text.find("\r\n\r\n") == std::string::npos && waitForBytes(left(end)) && ::recv(fd_, &byte, 1, 0) == 1)
            text += byte;
        return text;
    }
    // The first line received.
    std::string statusLine(std::chrono::milliseconds quiet = 30s)
    {
        // Reads until the connection ends, so it suits a final answer and uses up whatever follows
        // the line. Without any line end, substr returns the whole text, which is empty when
        // nothing came.
        const std::string text = receive(quiet);
        return text.substr(0, text.find("\r\n"));
    }

private:
    static std::chrono::milliseconds left(std::chrono::steady_clock::time_point end)
    {
        // Rounds up because poll counts whole milliseconds: 0.4 ms left becomes 1, not 0, so the
        // wait does not stop short. Once the end has passed the result is zero or negative.
        return std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    }
    // Whether bytes (or the connection's end) came within `limit`.
    bool waitForBytes(std::chrono::milliseconds limit) const
    {
        pollfd entry{fd_, POLLIN, 0};
        // A limit of zero or less never reaches poll, where a negative one would mean waiting
        // without end. A hang-up or error also makes poll return 1, and recv then tells what
        // happened.
        return limit.count() > 0 && ::poll(&entry, 1, static_cast<int>(limit.count())) == 1;
    }

    int fd_ = -1;
    bool connected_ = false;
};

// A running server with its own address, folder and log. Everything is configured before start(),
// so the first connection already meets the final settings.
struct UploadServer
{
    // The time-outs are generous unless a test waits one out on purpose, so
    // that a slow run never cuts a well-behaved client short.
    explicit UploadServer(std::chrono::milliseconds timeouts = 30s)
    {
        server.setListenAddress(address);
        server.setServerName("Kiosk PC");
        // Admits at most 1024 bytes of content; the tests expect 403 for an announced 1025. The
        // same duration serves for both the header and the body time-out.
        server.setLimits(1024, timeouts, timeouts);
        server.setReceiveFolder(folder.path());
        server.start();
    }

    std::uint16_t port() const { return static_cast<std::uint16_t>(server.getPort()); }
    // Inserts `name` unencoded, so callers pass it already escaped or deliberately malformed.
    // `extra` must end each of its lines with CR LF; the default announces the 5 bytes of "hello".
    std::string head(const std::string& name, const std::string& extra = "Content-Length: 5\r\n") const
    {
        return "POST " + server.getPath() + "?filename=" + name + " HTTP/1.1\r\nHost: pc\r\nUser-Agent: t\r\n" + extra
               + "Expect: 100-Continue\r\n\r\n";
    }
    // Lists whatever is in the folder, leftover temporary files included, so an empty result
    // proves that nothing stayed behind. The order is unspecified, which is harmless while tests
    // expect one name at most.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::uint32_t address = hostOrderAddress(randomLoopbackAddress());
    TemporaryFolder folder{"upload_server"};
    ServerLog log;
    // Declared last and so destroyed first, while the log it reports to and the folder it writes
    // into still exist.
    FTHTTPServer server{&log, "shareddirectory"};
};

} // namespace

TEST(FileTransferServer, TakesAPlainUploadIntoItsFolder)
{
    UploadServer upload;
    // rfind from position 0 is a starts-with check; whatever the server puts after this prefix is
    // left open.
    EXPECT_EQ(upload.server.getPath().rfind("/shareddirectory", 0), 0u);
    RawClient client(upload.address, upload.port());
    ASSERT_TRUE(client.connected());
    client.send(upload.head("panel%201.kqztk"));
    // The 100 must be read before the body goes out, or the receive() below would return both
    // answers in one text.
    EXPECT_EQ(client.receiveHead(), "HTTP/1.1 100 Continue\r\nServer: Kiosk PC\r\n\r\n");
    client.send("hello");
    EXPECT_EQ(client.receive(), "HTTP/1.1 200 OK\r\nConnection: close\r\nServer: Kiosk PC\r\n\r\n");
    // The name is stored decoded, with %20 as a blank, and being the only entry it shows that no
    // temporary file remained.
    EXPECT_EQ(upload.files(), std::vector<std::string>{"panel 1.kqztk"});
    EXPECT_EQ(TemporaryFolder::readFile(upload.folder.path() / "panel 1.kqztk"), "hello");

    // The longest name whose temporary name still fits a file name.
    UploadServer longest;
    // Together with the refused 246 in the next test this pins the boundary: the temporary name is
    // 10 bytes longer, and 245 + 10 is exactly 255.
    const std::string name(245, 'n');
    RawClient second(longest.address, longest.port());
    ASSERT_TRUE(second.connected());
    second.send(longest.head(name));
    EXPECT_EQ(second.receiveHead(), "HTTP/1.1 100 Continue\r\nServer: Kiosk PC\r\n\r\n");
    second.send("hello");
    EXPECT_EQ(second.statusLine(), "HTTP/1.1 200 OK");
    EXPECT_EQ(longest.files(), std::vector<std::string>{name});
}

TEST(FileTransferServer, RefusesHostileRequestsAndKeepsItsFolderClean)
{
    struct Case
    {
        std::string name;
        std::string request; // "" for the head of `name` with a 5-byte body
        const char* status;
        bool waitsOutTheHead = false; // answered once the header time-out passed
    };
    // Serves only to supply a path for the requests written out below; each case then runs against
    // a fresh server.
    UploadServer probe;
    const std::string path = probe.server.getPath();
    const std::string longName(256, 'n');
    // Escaped names are judged by what they decode to: %2e%2e%2f is "../" and %5c a backslash. The
    // garbage request is given its length of 8 because a plain literal would end at its leading
    // zero byte.
    const Case cases[] = {
        {"../evil", "", "HTTP/1.1 400 Bad Request"},
        {"%2e%2e%2fevil", "", "HTTP/1.1 400 Bad Request"},
        {"a%2fb", "", "HTTP/1.1 400 Bad Request"},
        {"a%5cb", "", "HTTP/1.1 400 Bad Request"},
        {"..", "", "HTTP/1.1 400 Bad Request"},
        {".hidden", "", "HTTP/1.1 400 Bad Request"},
        {"a%00b", "", "HTTP/1.1 400 Bad Request"},
        {"a%0d%0ab", "", "HTTP/1.1 400 Bad Request"},
        {longName, "", "HTTP/1.1 400 Bad Request"},
        {std::string(246, 'n'), "", "HTTP/1.1 400 Bad Request"}, // its temporary name would pass 255 bytes
        {"%", "", "HTTP/1.1 400 Bad Request"},
        {"other path", "POST /elsewhere/?filename=x HTTP/1.1\r\nContent-Length: 5\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"no length", "POST " + path + "?filename=x HTTP/1.1\r\nHost: pc\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"bad length", "POST " + path + "?filename=x HTTP/1.1\r\nContent-Length: 5x\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"too large", "POST " + path + "?filename=x HTTP/1.1\r\nContent-Length: 1025\r\n\r\n", "HTTP/1.1 403 Forbidden"},
        {"get", "GET " + path + "?filename=x HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"version", "POST " + path + "?filename=x HTTP/1.0\r\nContent-Length: 5\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"long head", "POST " + path + "?filename=x HTTP/1.1\r\nX: " + std::string(1200, 'a') + "\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"unfinished head", "POST " + path + "?filename=x HTTP/1.1\r\n", "HTTP/1.1 400 Bad Request", true},
        {"garbage", std::string("\0\1\2\3\r\n\r\n", 8), "HTTP/1.1 400 Bad Request"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadServer upload(c.waitsOutTheHead ? 300ms : 30s);
        RawClient client(upload.address, upload.port());
        ASSERT_TRUE(client.connected());
        std::string request = c.request.empty() ? upload.head(c.name) : c.request;
        // Requests written out in full carry the probe's path, which is swapped for that of the
        // server under test; otherwise they could be refused for a wrong path and not for the
        // fault they are meant to show. "/elsewhere/" does not match and stays.
        const std::size_t marker = request.find(path);
        if (!c.request.empty() && marker != std::string::npos)
            request.replace(marker, path.size(), upload.server.getPath());
        client.send(request);
        EXPECT_EQ(client.statusLine(), c.status);
        EXPECT_TRUE(upload.files().empty());
        std::lock_guard<std::mutex> lock(upload.log.mutex);
        // A refused request must not be announced to the delegate either, so the refusal has to
        // come before requestReceived.
        EXPECT_TRUE(upload.log.accepted.empty());
    }
}

TEST(FileTransferServer, ABodyThatBreaksOffLeavesNoFile)
{
    for (const bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "the client closes" : "the client stalls");
        UploadServer upload(300ms);
        RawClient client(upload.address, upload.port());
        client.send(upload.head("part.kqzc"));
        // The first 22 characters are the whole status line up to its CR, which leaves the Server
        // header out of the comparison.
        EXPECT_EQ(client.receiveHead().substr(0, 22), "HTTP/1.1 100 Continue\r");
        // Two of the five announced bytes, so the server is left waiting inside the body.
        client.send("he");
        if (closes)
            client.close();
        else // the body time-out ends the upload: the server answers and closes
            EXPECT_EQ(client.statusLine(), "HTTP/1.1 500 Internal Server Error");
        // A client that closed gets no answer to wait for, so the server's own report marks the
        // point from which the folder can be checked.
        ASSERT_TRUE(upload.log.waitUntilClosed(1));
        EXPECT_TRUE(upload.files().empty());
        std::lock_guard<std::mutex> lock(upload.log.mutex);
        EXPECT_EQ(upload.log.accepted, std::vector<std::string>{"part.kqzc"});
    }
}

// An accepted upload whose body cannot have a thread of its own is answered
// 503 after its 100 Continue and its connection ends; nothing is stored, and
// the next upload is taken.
TEST(FileTransferServer, ABodyWithoutAThreadIsRefusedAndTheNextUploadIsTaken)
{
    UploadServer upload;
    RawClient refused(upload.address, upload.port());
    ASSERT_TRUE(refused.connected());
    {
        // The body's thread is started on the server's accept thread.
        SeededThreadFailures failing(1, 0, ThreadStartFailures::From::AnyThread);
        refused.send(upload.head("panel.kqzc"));
        // The 100 goes out before the body's thread is started, so the client sees a go-ahead
        // first and the refusal as a second answer.
        EXPECT_EQ(refused.receiveHead(), "HTTP/1.1 100 Continue\r\nServer: Kiosk PC\r\n\r\n");
        EXPECT_EQ(refused.statusLine(), "HTTP/1.1 503 Service Unavailable");
        ASSERT_TRUE(upload.log.waitUntilClosed(1));
        // Exactly one start failed, so the 503 comes from the seeded failure. The block then ends
        // it, and the next upload can have its thread.
        EXPECT_EQ(ThreadStartFailures::failed(), 1);
    }
    EXPECT_TRUE(upload.files().empty());

    RawClient next(upload.address, upload.port());
    ASSERT_TRUE(next.connected());
    // Uses the refused upload's name again: the refusal must not have left that name taken.
    next.send(upload.head("panel.kqzc"));
    EXPECT_EQ(next.receiveHead().substr(0, 22), "HTTP/1.1 100 Continue\r");
    next.send("hello");
    EXPECT_EQ(next.statusLine(), "HTTP/1.1 200 OK");
    EXPECT_EQ(upload.files(), std::vector<std::string>{"panel.kqzc"});
}

// The thread an upload's body is received on, started by the server's
// accept thread, runs on the launcher's small stack.
TEST(FileTransferServer, ABodysThreadRunsOnTheLaunchersStack)
{
    UploadServer upload;
    RawClient client(upload.address, upload.port());
    ASSERT_TRUE(client.connected());
    // Begins after the server has started, so the accept thread is not recorded and the single
    // entry expected below is the body's thread.
    ThreadStackRecording recording(ThreadStartFailures::From::AnyThread);
    client.send(upload.head("panel.kqzc"));
    EXPECT_EQ(client.receiveHead().substr(0, 22), "HTTP/1.1 100 Continue\r");
    client.send("hello");
    EXPECT_EQ(client.statusLine(), "HTTP/1.1 200 OK");
    EXPECT_EQ(recording.waitFor(1, 10s), std::vector<std::size_t>{ThreadStackRecording::grantedFor(Platform::ThreadLauncher::kStackBytes)});
}

TEST(FileTransferServer, OneUploadAtATimeAndNoneWithoutAFolder)
{
    UploadServer upload;
    RawClient first(upload.address, upload.port());
    first.send(upload.head("one"));
    // Reading the 100 first makes sure this upload holds the server before the second client
    // connects.
    EXPECT_EQ(first.receiveHead().substr(0, 22), "HTTP/1.1 100 Continue\r");
    RawClient second(upload.address, upload.port());
    // The second client has sent nothing: being busy is answered on the connection alone, without
    // waiting for a head.
    EXPECT_EQ(second.statusLine(), "HTTP/1.1 404 Not Found");
    first.send("12345");
    // Shows that turning the second client away did not disturb the first. It also waits for that
    // connection to end, so the third client meets an idle server.
    EXPECT_EQ(first.statusLine(), "HTTP/1.1 200 OK");

    // An empty path takes the folder away while the server keeps running; new connections are then
    // answered 503 before they send a request.
    upload.server.setReceiveFolder({});
    RawClient third(upload.address, upload.port());
    EXPECT_EQ(third.statusLine(), "HTTP/1.1 503 Service Unavailable");
}

TEST(FileTransferServer, AnswersNameOnlyTheirCodes)
{
    EXPECT_EQ(FTHTTPServer::responseText(403, "S"), "HTTP/1.1 403 Forbidden\r\nConnection: close\r\nServer: S\r\n\r\n");
    // An interim answer carries no "Connection: close", because the body and the final status
    // still follow on the same connection.
    EXPECT_EQ(FTHTTPServer::responseText(100, "S"), "HTTP/1.1 100 Continue\r\nServer: S\r\n\r\n");
    // A code without a text of its own here, such as 302, is sent as a 500, number included.
    EXPECT_EQ(FTHTTPServer::responseText(302, "S"),
              "HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\nServer: S\r\n\r\n");
}
