// The video switcher and the conference telephone of the device simulator,
// read with plain sockets: command line, answers and faults.

#include "tests/Support/LoopbackExchange.h"
#include "tests/Support/RandomLoopback.h"
#include "tools/devsim/CommandLine.h"
#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/VovSimulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devsim::FaultMode;
using devsim::SimulatorProtocol;

TEST(SwitcherSimulatorCommandLine, TheSwitcherListensOnItsOwnPortUnlessTold)
{
    // A port of 0 in a row means that the command line's own "--port 0" is kept; it must not be
    // taken for "not given" and replaced by the protocol's port, 1100 for the switcher.
    struct Case
    {
        std::vector<std::string> args;
        SimulatorProtocol protocol;
        std::uint16_t port;
    };
    const Case cases[] = {
        {{"--address", "127.0.0.2", "--protocol", "vov"}, SimulatorProtocol::Vov, 1100},
        {{"--address", "127.0.0.2", "--protocol", "vov", "--port", "0"}, SimulatorProtocol::Vov, 0},
        {{"--address", "127.0.0.2", "--protocol", "zk"}, SimulatorProtocol::Zk, 49280},
    };
    for (const Case& test : cases) {
        // Fresh options for each row, so that a port or protocol parsed for one row cannot make
        // the next one pass.
        devsim::SimulatorOptions options;
        std::string error;
        ASSERT_TRUE(devsim::CommandLine::parse(test.args, options, error)) << error;
        EXPECT_EQ(options.protocol, test.protocol);
        EXPECT_EQ(options.port, test.port);
    }
}

// Port 0 lets the system pick a free port, so a test must connect to the simulator's port() after
// start(), not to the port in these options. The product name is what "@GIV" answers with.
devsim::SimulatorOptions switcherOptions(FaultMode fault = FaultMode::None)
{
    devsim::SimulatorOptions options;
    options.address = randomLoopbackAddress();
    options.port = 0;
    options.protocol = SimulatorProtocol::Vov;
    options.productName = "VS-1";
    options.fault = fault;
    return options;
}

TEST(SwitcherSimulator, AnswersEachRequestWithOneLine)
{
    devsim::VovSimulator simulator(switcherOptions());
    ASSERT_TRUE(simulator.start()) << simulator.lastError();
    // All sixteen requests go out in one exchange and share the simulator's state, so their order
    // matters: each "@G" query after a set shows what that set changed, and inserting a request
    // can alter later answers.
    const std::string answers = loopbackExchange(simulator.options().address, simulator.port(),
                                                 "@GIV\r\n@SSW,3,2\r\n@GSW\r\n@EXC,5\r\n@SBM,1,3\r\n@GBM\r\n"
                                                 "@SDS,2,9\r\n@GDS\r\n@RCM,4\r\n@GSW\r\n@FOO\r\n@SSW,9,2\r\n"
                                                 "@SBM,2\r\n@GBM\r\n@SBM,1,2,3\r\nGSW\r\n");
    // Fifteen lines answer sixteen requests, as "@EXC,5" gets none. "@SSW,3,2" puts 3 into the
    // third and fourth values of "@GSW", the second pair; "@SBM,1,3" puts 3 into the first value
    // of "@GBM", while "@SBM,2" with a single number sets all four. "@RCM,4" turns all eight
    // "@GSW" values to 4. An unknown command, one number too many and a missing "@" give error 1;
    // the out-of-range 9 gives error 2.
    EXPECT_EQ(answers, "@GIV,VS-1\r\n@SSW,3,2\r\n@GSW,1,1,3,3,1,1,1,1\r\n@SBM,1,3\r\n@GBM,3,1,1,1\r\n"
                       "@SDS,2,9\r\n@GDS,0,9,0,0\r\n@RCM,4\r\n@GSW,4,4,4,4,4,4,4,4\r\n@ERR,1\r\n@ERR,2\r\n"
                       "@SBM,2\r\n@GBM,2,2,2,2\r\n@ERR,1\r\n@ERR,1\r\n");
    EXPECT_EQ(simulator.receivedLines().front(), "@GIV");
}

TEST(SwitcherSimulator, FaultsShapeTheAnswers)
{
    struct Case
    {
        FaultMode fault;
        std::string answer;
    };
    // Two requests are sent in each row, so the text also shows what becomes of the second: after
    // an overlong first line "@GPS" is still answered normally, while a close in mid-answer leaves
    // only "@GIV,". Silence and a close after the first line look the same here, both empty.
    const Case cases[] = {
        {FaultMode::Silence, ""},
        {FaultMode::CloseAfterFirstLine, ""},
        {FaultMode::CloseMidBody, "@GIV,"},
        {FaultMode::Overlong, std::string(devsim::VovSimulator::kOverlongLineBytes, 'X') + "\r\n@GPS,1\r\n"},
    };
    for (const Case& test : cases) {
        devsim::VovSimulator simulator(switcherOptions(test.fault));
        ASSERT_TRUE(simulator.start());
        EXPECT_EQ(loopbackExchange(simulator.options().address, simulator.port(), "@GIV\r\n@GPS\r\n"), test.answer)
            << devsim::faultModeName(test.fault);
    }
    // Garbage is tested apart from the table because only its shape is checked, not its exact
    // text: no "@" that could begin a real answer, yet a proper line end.
    devsim::VovSimulator garbage(switcherOptions(FaultMode::Garbage));
    ASSERT_TRUE(garbage.start());
    const std::string answer = loopbackExchange(garbage.options().address, garbage.port(), "@GIV\r\n");
    EXPECT_EQ(answer.find('@'), std::string::npos);
    EXPECT_EQ(answer.substr(answer.size() - 2), "\r\n");
}

// The telephone answers its queries and plays a call: the reply, then the
// state changes and the input-port levels to every connection, then the
// new recent call.
TEST(ConferenceSimulator, AnswersQueriesAndPlaysACall)
{
    devsim::SimulatorOptions options;
    options.address = randomLoopbackAddress();
    options.port = 0;
    options.protocol = SimulatorProtocol::Zk;
    devsim::DeviceSimulator simulator(options);
    ASSERT_TRUE(simulator.start()) << simulator.lastError();
    // Contact 2 is answered with an empty entry, whereas 101 is refused as an invalid argument.
    // The hang-up is sent along with the dial, without waiting for the call to become active.
    const std::string answers = loopbackExchange(
        options.address, simulator.port(),
        "event zk:getcallconfig \"\"\nevent zk:getcallcontacts 0\nevent zk:getcallcontacts 2\n"
        "event zk:getlatestcallrecentindex \"\"\nevent zk:callaction \"dial=sip2:555\"\n"
        "event zk:callaction \"hangup=sip2\"\nevent zk:getcallcontacts 101\n");
    // The whole text is compared, so the order of replies and notifications counts, and the call's
    // time and duration must be the same on every run. The sixth input level is 60 only while the
    // call is active, and the new recent call is number 4, one above the latest index 3 reported
    // before it.
    EXPECT_EQ(answers,
              "OK event zk:getcallconfig \"mute=off,vol=5,dnd=off\"\n"
              "OK event zk:getcallcontacts \"0 name=\\\"Berg, Anna\\\",mobile=0170111,work=0301234,home=,"
              "default=mobile\"\n"
              "OK event zk:getcallcontacts \"2 \"\n"
              "OK event zk:getlatestcallrecentindex \"3\"\n"
              "OK event zk:callaction \"dial=sip2:555\"\n"
              "NOTIFY event zk:changedcallstatus \"sip2=calling\"\n"
              "NOTIFY mtr ZK:InputPort level 00 00 00 00 00 00 00 00\n"
              "NOTIFY event zk:changedcallstatus \"sip2=active\"\n"
              "NOTIFY mtr ZK:InputPort level 00 00 00 00 00 60 00 00\n"
              "OK event zk:callaction \"hangup=sip2\"\n"
              "NOTIFY event zk:changedcallstatus \"sip2=idle\"\n"
              "NOTIFY mtr ZK:InputPort level 00 00 00 00 00 00 00 00\n"
              "NOTIFY event zk:changedcallrecents \"4 number=555,type=outgoing,time=20240315093400,"
              "duration=000130\"\n"
              "ERROR event InvalidArgument\n");
}

} // namespace
