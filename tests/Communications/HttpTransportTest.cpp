// The HTTP client transport, the message parsers, the URL codec and the
// request writer.

#include "Controller/Communications/Http/HTTPClientCommunication.h"
#include "Controller/Communications/Http/HTTPClientParser.h"
#include "Controller/Communications/Http/HTTPParser.h"
#include "Controller/Communications/Http/HTTPRequestWriter.h"
#include "Controller/Communications/Http/HTTPResponseReader.h"
#include "Controller/Communications/Http/HTTPServerParser.h"
#include "Controller/Communications/Http/KeyedRequestQueue.h"
#include "Controller/Communications/Http/UrlCodec.h"
#include "Platform/IPv4Address.h"
#include "tests/Support/LoopbackTcpPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace TRLN_Communications;
using namespace std::chrono_literals;

namespace {

// An HTTP client whose thread cycles do nothing: the tests drive receive.
class PlainHttpClient : public HTTPClientCommunication
{
public:
    PlainHttpClient()
        : HTTPClientCommunication(nullptr)
    {
    }
    // The call belongs in this destructor: once the base destructor runs, virtual calls no longer
    // reach the overrides below.
    ~PlainHttpClient() override { terminate(); }
    bool sendThread() override { return true; }
    bool receiveThread() override { return true; }
};

// A client connected to a loopback peer that plays the device.
struct HttpLink
{
    // The device is declared first because the client connects to its port; destruction runs in
    // reverse, so the client goes before its peer.
    LoopbackTcpPeer device;
    PlainHttpClient client;

    HttpLink()
    {
        client.initialize(Platform::IPv4Address::toNetworkOrder(device.hostAddress()), device.port());
        // One thread can connect first and accept afterwards, because the system completes a TCP
        // connection to a listening socket before accept is called. The checks are EXPECT because
        // a fatal ASSERT cannot return from a constructor.
        EXPECT_GE(client.buildConnection(), 0);
        EXPECT_TRUE(device.accept());
    }

    // One response, or none when the receive failed.
    std::optional<std::string> receive(int timeoutSeconds = 2)
    {
        // A negative length is the failure sign and becomes an empty optional; otherwise the
        // length must equal the size of the filled vector.
        std::vector<char> message;
        const int length = client.receiveMessage(message, timeoutSeconds);
        if (length < 0)
            return std::nullopt;
        EXPECT_EQ(static_cast<std::size_t>(length), message.size());
        return std::string(message.begin(), message.end());
    }
};

// Pads a header to an exact size, blank line included. The fixed parts take 24 and 23 bytes, so a
// length of 999 gets 952 letters of padding. A length below 47 would wrap around in the unsigned
// subtraction.
std::string headerOfLength(std::size_t length)
{
    const std::string start = "HTTP/1.1 200 OK\r\nX-Pad: ";
    const std::string end = "\r\nContent-Length: 2\r\n\r\n";
    return start + std::string(length - start.size() - end.size(), 'p') + end;
}

struct ResponseCase
{
    const char* name;
    std::string sent;
    std::optional<std::string> received; // none: the receive fails
    // The receive failed on a response that came but broke the grammar or
    // a limit, rather than on one that did not come whole.
    bool broken = false;
};

// ---------------------------------------------------------------- receive

TEST(HttpClientTransport, ReadsOneResponseFramedByItsHeader)
{
    // The length is given because the bytes include NULs: built from the literal alone, the string
    // would end after four bytes.
    const std::string art("\x89PNG\0\0\x01", 7);
    // The rows pin the limits from both sides where they can: a header of 999 bytes passes and one
    // of 1000 is broken. The refused body length 1048577 is one more than 1024 * 1024. A chunked
    // response comes back with its chunk sizes still in it, not decoded. The two rows cut off by
    // the close fail without counting as broken.
    const ResponseCase cases[] = {
        {"interim response alone", "HTTP/1.1 100 Continue\r\n\r\n", std::string("HTTP/1.1 100 Continue\r\n\r\n")},
        {"body by Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
         std::string("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello")},
        {"header name in lower case", "HTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\nok",
         std::string("HTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\nok")},
        {"Content-Length not the last field", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nServer: x\r\n\r\nok",
         std::string("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nServer: x\r\n\r\nok")},
        {"binary body with NUL bytes", "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\n" + art,
         "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\n" + art},
        {"chunked body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n",
         std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n")},
        {"header of 999 bytes", headerOfLength(999) + "ok", headerOfLength(999) + "ok"},
        {"header of 1000 bytes", headerOfLength(1000) + "ok", std::nullopt, true},
        {"body beyond the limit", "HTTP/1.1 200 OK\r\nContent-Length: 1048577\r\n\r\nxx", std::nullopt, true},
        {"length beyond 32 bits", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999\r\n\r\nxx", std::nullopt, true},
        {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\nxx", std::nullopt, true},
        {"two lengths that differ", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nxxx",
         std::nullopt, true},
        {"chunk size not a number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nok\r\n0\r\n\r\n",
         std::nullopt, true},
        {"status code of four digits", "HTTP/1.1 2000 OK\r\nContent-Length: 0\r\n\r\n", std::nullopt, true},
        {"no HTTP at all", "garbage\r\n\r\n", std::nullopt, true},
        {"closed halfway through the body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf", std::nullopt},
        {"closed inside the header", "HTTP/1.1 200 OK\r\nContent-Len", std::nullopt},
    };
    for (const ResponseCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets its own connection, since bytes left unread by one response would
        // otherwise be taken as the start of the next.
        HttpLink link;
        link.device.send(test.sent);
        // Closing right after the send is what ends the incomplete cases: the client meets the end
        // of the stream instead of waiting for more.
        link.device.closeConnection();
        EXPECT_EQ(link.receive(), test.received);
        // Asked after the receive, because the answer concerns the response just read.
        EXPECT_EQ(link.client.answerWasBroken(), test.broken);
    }
}

TEST(HttpClientTransport, AResponseWithoutLengthIsItsHeaderAndLeavesTheRestForTheNext)
{
    HttpLink link;
    // Both responses go out in one send, so the client may read them together and must keep what
    // follows the first blank line.
    link.device.send("HTTP/1.1 200 OK\r\nServer: x\r\n\r\nHTTP/1.1 204 No Content\r\n\r\n");
    EXPECT_EQ(link.receive(), std::string("HTTP/1.1 200 OK\r\nServer: x\r\n\r\n"));
    EXPECT_EQ(link.receive(), std::string("HTTP/1.1 204 No Content\r\n\r\n"));
}

TEST(HttpClientTransport, BytesAfterTheBodyStayForTheNextResponse)
{
    HttpLink link;
    // Nothing separates the body from the next status line: only the length of 1 tells that the
    // response ends after the letter a.
    link.device.send("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\naHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nb");
    EXPECT_EQ(link.receive(), std::string("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\na"));
    EXPECT_EQ(link.receive(), std::string("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nb"));
}

TEST(HttpClientTransport, PiecesOfHeaderAndBodyArrivingApartMakeOneResponse)
{
    HttpLink link;
    // The pieces are sent from a second thread while the test thread is already receiving. The
    // first cut falls inside a header name, the second inside the body, and the pauses make it
    // likely that each piece is read separately.
    std::thread device([&] {
        link.device.send("HTTP/1.1 200 OK\r\nConte");
        std::this_thread::sleep_for(50ms);
        link.device.send("nt-Length: 5\r\n\r\nhe");
        std::this_thread::sleep_for(50ms);
        link.device.send("llo");
    });
    EXPECT_EQ(link.receive(), std::string("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"));
    // The thread uses the link by reference and must end before the link goes; destroying a thread
    // that was not joined would also terminate the program.
    device.join();
}

TEST(HttpClientTransport, AStalledBodyFailsOnceTheStallLimitPasses)
{
    HttpLink link;
    // Only 9 of the 100 announced bytes are sent and the connection stays open, so nothing but a
    // time limit can end the receive.
    link.device.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.receive(), std::nullopt);
    // This is a lower bound: it shows that the client does not give up early, not how soon after
    // the limit it returns.
    EXPECT_GE(std::chrono::steady_clock::now() - start, HTTPClientCommunication::kStallLimit);
}

TEST(HttpClientTransport, AnAnnouncedHugeBodyIsRefusedWithoutTakingMemory)
{
    HttpLink link;
    link.client.setBodyLimit(8 * 1024 * 1024);
    // The announced 4294967296 is 2 to the power of 32, which would become 0 if it were cut to 32
    // bits and so slip under the limit of 8 MiB.
    link.device.send("HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\n" + std::string(64 * 1024, 'x'));
    std::vector<char> message;
    EXPECT_EQ(link.client.receiveMessage(message, 2), -1);
    // The capacity stays below the 64 KiB of body that were sent, so neither the announced size
    // was reserved nor the arriving bytes collected.
    EXPECT_LT(message.capacity(), 64u * 1024);
}

// ---------------------------------------------------------------- parsers

TEST(HttpParsers, HeaderLinesAreThePiecesBeforeEachLineEnd)
{
    HTTPParser parser;
    EXPECT_FALSE(parser.parse(nullptr));
    EXPECT_FALSE(parser.parse("no line end"));
    // The parser does not tell header from body: it drops the empty piece of the blank line, keeps
    // the body text as a line of its own, and leaves out the tail because no line end follows it.
    ASSERT_TRUE(parser.parse("first\r\nsecond\r\n\r\nbody\r\nignored tail"));
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(parser.getLines(), (std::vector<std::string>{"first", "second", "body"}));
}

TEST(HttpParsers, StatusLineOfAnHttp11Response)
{
    struct Case
    {
        const char* text;
        bool valid;
        std::int32_t status;
        const char* reason;
    };
    // Only the first line counts, so fields and a body may follow it. The refused rows cover
    // another version, a letter in place of the dot, an empty reason phrase, a status of two
    // digits and a request line.
    const Case cases[] = {
        {"HTTP/1.1 404 Not Found\r\n", true, 404, "Not Found"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", true, 200, "OK"},
        {"HTTP/1.0 200 OK\r\n", false, 0, ""},
        {"HTTP/1x1 200 OK\r\n", false, 0, ""},
        {"HTTP/1.1 200 \r\n", false, 0, ""},
        {"HTTP/1.1 20 OK\r\n", false, 0, ""},
        {"GET / HTTP/1.1\r\n", false, 0, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        HTTPClientParser parser;
        EXPECT_EQ(parser.parse(test.text), test.valid);
        // Status and reason of the refused rows are filler and are not compared.
        if (test.valid) {
            EXPECT_EQ(parser.getStatusCode(), test.status);
            EXPECT_EQ(parser.getReasonPhrase(), test.reason);
        }
    }
}

TEST(HttpParsers, UploadRequestLineAndFields)
{
    HTTPServerParser parser;
    // The file name comes out decoded, the path ends before the question mark, and the Host field
    // is found although its name is in lower case.
    ASSERT_TRUE(parser.parse("POST /a/?filename=my%20file.txt HTTP/1.1\r\nUser-Agent: kiosk\r\n"
                             "host: 10.0.0.2\r\nContent-Length: 12\r\n\r\n"));
    EXPECT_EQ(parser.getPath(), "/a/");
    EXPECT_EQ(parser.getFileName(), "my file.txt");
    EXPECT_EQ(parser.getContentLength(), 12);
    EXPECT_EQ(parser.getUserAgent(), "kiosk");
    EXPECT_EQ(parser.getHost(), "10.0.0.2");

    // Refused are another method, a missing file name, an escape without hex digits, another
    // version, a length beyond 32 bits and a length in words.
    const char* refused[] = {
        "GET /a/?filename=x HTTP/1.1\r\n\r\n",
        "POST /a/ HTTP/1.1\r\n\r\n",
        "POST /a/?filename=%zz HTTP/1.1\r\n\r\n",
        "POST /a/?filename=x HTTP/1.0\r\n\r\n",
        "POST /a/?filename=x HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n",
        "POST /a/?filename=x HTTP/1.1\r\nContent-Length: twelve\r\n\r\n",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(HTTPServerParser().parse(text));
    }
}

TEST(HttpParsers, ResponseBodyFollowsTheBlankLineAndItsLength)
{
    struct Case
    {
        const char* name;
        std::string response;
        // An empty string means a valid response without a body; no value means that the reader
        // refuses the response.
        std::optional<std::string> body;
    };
    // Lengths count bytes, line ends included: the body over several lines has 1 + 2 + 5 + 2 + 1 =
    // 11.
    const Case cases[] = {
        {"length then another field", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nServer: r\r\n\r\n{}", "{}"},
        {"body over several lines", "HTTP/1.1 200 OK\r\nCONTENT-LENGTH: 11\r\n\r\n{\r\n\"a\":1\r\n}", "{\r\n\"a\":1\r\n}"},
        {"no length", "HTTP/1.1 200 OK\r\nServer: r\r\n\r\n", ""},
        {"length 0", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", ""},
        {"body beyond the limit", "HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n" + std::string(17, 'x'), std::nullopt},
        {"body shorter than announced", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The limit of 16 lets the body of 11 bytes through and stops the one of 17.
        const auto response = HTTPResponseReader::read(test.response.data(), test.response.size(), 16);
        // Fatal, because the body of the row is dereferenced below and must exist whenever a
        // response does.
        ASSERT_EQ(response.has_value(), test.body.has_value());
        if (response) {
            EXPECT_EQ(response->statusCode, 200);
            EXPECT_EQ(response->body, *test.body);
        }
    }
}

// ---------------------------------------------------------------- URL codec

TEST(UrlCodec, EncodesEverythingButTheUnreservedCharacters)
{
    // Encoding works byte by byte with lower-case hex digits, so a character of two bytes becomes
    // two escapes. The last text has its length given so that its NUL is kept.
    const std::pair<std::string, std::string> cases[] = {
        {"a b-1.txt", "a%20b-1.txt"},
        {"\xc3\xbc", "%c3%bc"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"x&y=z?#/%", "x%26y%3dz%3f%23%2f%25"},
        {std::string("\r\n\0", 3), "%0d%0a%00"},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(UrlCodec::urlEncode(text), encoded);
        EXPECT_EQ(UrlCodec::urlDecode(encoded), text);
    }
}

TEST(UrlCodec, DecodesUpToTwoHexDigitsAfterEachPercent)
{
    // A single digit stands for the whole byte, so %4 gives 4. In %4zq the z takes the place of
    // the second digit and is consumed without appearing in the result. A plus sign stays a plus
    // sign, and a percent sign without a hex digit after it fails the decoding.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"abc%4", std::string("abc\x04")},
        {"%4zq", std::string("\x04q")},
        {"a+b", std::string("a+b")},
        {"%41%42", std::string("AB")},
        {"%zz", std::nullopt},
        {"end%", std::nullopt},
    };
    for (const auto& [text, decoded] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(UrlCodec::urlDecode(text), decoded);
    }
    EXPECT_EQ(UrlCodec::percentEncodeByte(0xE3), "%e3");
    EXPECT_EQ(UrlCodec::hexToChar("f"), std::optional<std::uint8_t>(0x0F));
    EXPECT_EQ(UrlCodec::hexToChar("g1"), std::nullopt);
}

// ---------------------------------------------------------------- requests

TEST(HttpRequestWriter, WritesGetAndPostRequestsAndRefusesUnsafeOrOverlongOnes)
{
    EXPECT_EQ(HTTPRequestWriter::get("/KorvanExtendedControl/v1/main/getStatus"),
              std::string("GET /KorvanExtendedControl/v1/main/getStatus HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(HTTPRequestWriter::post("/ctrl", "10.0.0.5:50100", "<a/>"),
              std::string("POST /ctrl HTTP/1.1\r\nHost: 10.0.0.5:50100\r\nContent-Length: 4\r\n\r\n<a/>"));
    // A space would split the request line and a line end would start a header field of the
    // caller's making, so targets holding them give no request at all.
    EXPECT_EQ(HTTPRequestWriter::get("/a b"), std::nullopt);
    EXPECT_EQ(HTTPRequestWriter::get("/a\r\nX: y"), std::nullopt);
    EXPECT_EQ(HTTPRequestWriter::get(""), std::nullopt);
    // The fixed text around the target takes 17 bytes, so this string is the longest target that
    // fits. With the slash replacing its first letter the request has exactly the maximum length;
    // with the slash added it is one byte over.
    const std::string longest(HTTPRequestWriter::kMaxRequestLength - std::string("GET  HTTP/1.1\r\n\r\n").size(), 'a');
    EXPECT_TRUE(HTTPRequestWriter::get("/" + longest.substr(1)));
    EXPECT_EQ(HTTPRequestWriter::get("/" + longest), std::nullopt);
}

TEST(KeyedRequestQueue, ARequestAlreadyWaitingIsDroppedWhateverItsKey)
{
    KeyedRequestQueue queue;
    EXPECT_TRUE(queue.push({"@first:", "GET / HTTP/1.1\r\n\r\n", 1}));
    // The comparison goes by the request text: the new key does not save it, while the next push
    // passes because its text differs.
    EXPECT_FALSE(queue.push({"@second:", "GET / HTTP/1.1\r\n\r\n", 1}));
    EXPECT_TRUE(queue.push({"@third:", "GET /x HTTP/1.1\r\n\r\n", 1}));
    EXPECT_EQ(queue.take()->key, "@first:");
    EXPECT_TRUE(queue.push({"@again:", "GET / HTTP/1.1\r\n\r\n", 1})) << "taken out, so it may come again";
    EXPECT_EQ(queue.take()->key, "@third:");
    EXPECT_EQ(queue.take()->key, "@again:");
    EXPECT_FALSE(queue.take());
}

TEST(KeyedRequestQueue, AReadWaitsOnceAValueTillANewerOneAndEveryActionWaits)
{
    // The second volume value removes the first and joins at the end, and the last push does the
    // same to the second. That is why volume=10 comes out after both actions, and why its text is
    // no duplicate by then.
    KeyedRequestQueue queue;
    const struct
    {
        RequestRole role;
        const char* key;
        const char* text;
        bool added;
    } pushes[] = {
        {RequestRole::Read, "@status:", "GET /status", true},
        {RequestRole::Value, "@volume:", "GET /volume=10", true},
        {RequestRole::Action, "@next:", "GET /next", true},
        {RequestRole::Value, "@volume:", "GET /volume=20", true},
        {RequestRole::Action, "@next:", "GET /next", true},
        {RequestRole::Read, "@other:", "GET /status", false},
        {RequestRole::Value, "@volume:", "GET /volume=10", true}, // the text of a value replaced already
    };
    for (const auto& push : pushes)
        EXPECT_EQ(queue.push({push.key, push.text, 1}, push.role), push.added) << push.text;
    std::vector<std::string> taken;
    while (std::optional<KeyedRequestQueue::Request> request = queue.take())
        taken.push_back(request->text);
    EXPECT_EQ(taken, (std::vector<std::string>{"GET /status", "GET /next", "GET /next", "GET /volume=10"}));
    // A refused duplicate and a replaced value do not count as overflow.
    EXPECT_FALSE(queue.overflowed());
}

} // namespace
