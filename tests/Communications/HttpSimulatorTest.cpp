// The HTTP receivers of the device simulator: command line and the shape
// of their answers, read with plain sockets.

#include "tools/devsim/CommandLine.h"
#include "tools/devsim/HttpSimulator.h"
#include "tests/Support/LoopbackExchange.h"
#include "tests/Support/RandomLoopback.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using devsim::FaultMode;
using devsim::SimulatorProtocol;

// Each argument list is parsed into fresh options, so nothing carries over from one row to the
// next.
TEST(HttpSimulatorCommandLine, ReceiversListenOnTheirOwnPortsUnlessTold)
{
    struct Case
    {
        std::vector<std::string> args;
        SimulatorProtocol protocol;
        std::uint16_t port;
        std::size_t zones;
    };
    // The default port fills in only where no --port is given: the third row asks for port 0 and
    // keeps 0 instead of getting 80.
    const Case cases[] = {
        {{"--address", "127.0.0.2", "--protocol", "kxc"}, SimulatorProtocol::Kxc, 80, 2},
        {{"--address", "127.0.0.2", "--protocol", "knc"}, SimulatorProtocol::Knc, 50100, 2},
        {{"--address", "127.0.0.2", "--protocol", "kxc", "--port", "0", "--zones", "4"}, SimulatorProtocol::Kxc, 0, 4},
        {{"--address", "127.0.0.2"}, SimulatorProtocol::Daz, 49280, 2},
    };
    for (const Case& test : cases) {
        devsim::SimulatorOptions options;
        std::string error;
        ASSERT_TRUE(devsim::CommandLine::parse(test.args, options, error)) << error;
        EXPECT_EQ(options.protocol, test.protocol);
        EXPECT_EQ(options.port, test.port);
        EXPECT_EQ(options.receiverZones, test.zones);
    }
    // Zones 4 passes above and 5 is refused here, which pins the upper bound; 0 is refused at the
    // other end.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--address", "127.0.0.2", "--protocol", "soap"},
             {"--address", "127.0.0.2", "--zones", "5"},
             {"--address", "127.0.0.2", "--zones", "0"},
             {"--address", "127.0.0.2", "--art-bytes", "1e6"}}) {
        devsim::SimulatorOptions options;
        std::string error;
        // Element 2 is the option under test, so each list needs at least three entries.
        EXPECT_FALSE(devsim::CommandLine::parse(args, options, error)) << args[2];
    }
}

// The port is asked of the running simulator, because the options of the test below hold 0.
std::string exchange(const devsim::HttpSimulator& simulator, const std::string& request)
{
    return loopbackExchange(simulator.options().address, simulator.port(), request);
}

TEST(HttpSimulator, FaultsShapeTheAnnouncedAndTheSentBody)
{
    struct Case
    {
        FaultMode fault;
        // The announced length from the length of the whole body.
        std::function<std::uint64_t(std::uint64_t)> announced;
        bool wholeBody;
    };
    // WrongLength still sends the whole body but announces more than it sends; CloseMidBody
    // announces the true length and sends less; Oversized announces a fixed length whatever the
    // body is.
    const Case cases[] = {
        {FaultMode::None, [](std::uint64_t body) { return body; }, true},
        {FaultMode::WrongLength, [](std::uint64_t body) { return body + devsim::HttpSimulator::kMissingBodyBytes; },
         true},
        {FaultMode::CloseMidBody, [](std::uint64_t body) { return body; }, false},
        {FaultMode::Oversized, [](std::uint64_t) { return devsim::HttpSimulator::kOversizedLength; }, false},
    };
    // These 84 bytes must match the answer byte for byte, model name included, so productName
    // below has to change together with this text. Without a fault the announced length is 84.
    const std::string body =
        R"({"response_code":0,"model_name":"RX-Test-Model-With-A-Long-Name","api_version":1.17})";
    for (const Case& test : cases) {
        SCOPED_TRACE(devsim::faultModeName(test.fault));
        devsim::SimulatorOptions options;
        options.address = randomLoopbackAddress();
        options.port = 0;
        options.protocol = SimulatorProtocol::Kxc;
        options.productName = "RX-Test-Model-With-A-Long-Name";
        options.fault = test.fault;
        devsim::HttpSimulator simulator(options);
        ASSERT_TRUE(simulator.start()) << simulator.lastError();
        const std::string answer =
            exchange(simulator, "GET /KorvanExtendedControl/v1/system/getDeviceInfo HTTP/1.1\r\n\r\n");
        // Searching backwards from position 0 can match only at the very start of the answer.
        EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer.substr(0, 80);
        // The closing CR LF makes the number exact: without it, a search for 84 would also accept
        // 840.
        const std::string announced = "Content-Length: " + std::to_string(test.announced(body.size())) + "\r\n";
        EXPECT_NE(answer.find(announced), std::string::npos) << answer.substr(0, 200);
        EXPECT_EQ(answer.find(body) != std::string::npos, test.wholeBody);
        EXPECT_TRUE(simulator.waitForLine("GET /KorvanExtendedControl/v1/system/getDeviceInfo", std::chrono::seconds(5)));
    }
}

} // namespace
