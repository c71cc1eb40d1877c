// devsim: runs one simulated device on a loopback address until it is
// told to stop with SIGINT or SIGTERM.

#include "tools/devsim/CommandLine.h"
#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/FileSendTablet.h"
#include "tools/devsim/HttpSimulator.h"
#include "tools/devsim/MonitoringService.h"
#include "tools/devsim/VovSimulator.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Blocks the stop signals in every thread so sigwait() can take them.
sigset_t blockStopSignals()
{
    sigset_t signals;
    // The set has to be emptied before signals are added; its content is undefined until then.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// The optional parts appear only when switched on, so a plain device gives just its name, address,
// port and fault mode.
void announce(const devsim::DeviceSimulator& simulator)
{
    const auto& options = simulator.options();
    std::cout << "devsim: \"" << options.productName << "\" on " << options.address << ':'
              << simulator.port() << ", fault " << devsim::faultModeName(options.fault)
              << (options.meters ? ", meters on" : "")
              << (options.sdp ? ", SDP unit " + std::to_string(options.sdpUnitId) : std::string())
              << (options.ksdp ? ", KSDP unit " + options.ksdpUnitText : std::string())
              << (options.card.player != devsim::PlayerCard::Player::None ? ", card player" : "") << std::endl;
}

void announce(const devsim::HttpSimulator& simulator)
{
    const auto& options = simulator.options();
    // main() starts this simulator for two protocols only, so whatever is not Knc is Kxc.
    std::cout << "devsim: " << (options.protocol == devsim::SimulatorProtocol::Knc ? "KNC" : "KXC")
              << " receiver \"" << options.productName << "\" on " << options.address << ':' << simulator.port()
              << ", fault " << devsim::faultModeName(options.fault) << std::endl;
}

void announce(const devsim::VovSimulator& simulator)
{
    const auto& options = simulator.options();
    std::cout << "devsim: VOV switcher \"" << options.productName << "\" on " << options.address << ':'
              << simulator.port() << ", fault " << devsim::faultModeName(options.fault) << std::endl;
}

void announce(const devsim::FileSendTablet& tablet)
{
    const auto& options = tablet.options();
    std::cout << "devsim: file-send tablet \"" << options.hostName << "\" on " << options.address
              << ", discovery port " << tablet.discoveryPort() << ", uploads at " << tablet.uploadUrl()
              << ", fault " << devsim::faultModeName(options.fault) << std::endl;
}

void announce(const devsim::MonitoringService& service)
{
    std::cout << "devsim: monitoring service, status " << service.status() << ", page " << service.webUrl()
              << std::endl;
}

// Runs the simulator until a stop signal arrives.
template <class Simulator>
int serve(const devsim::SimulatorOptions& options, const sigset_t& stopSignals)
{
    // Any type fits that is built from the options, has start(), lastError() and stop(), and has
    // an announce() overload above.
    Simulator simulator(options);
    // A failed start ends the program with 1, without an announcement or a wait.
    if (!simulator.start()) {
        std::cerr << "devsim: " << simulator.lastError() << '\n';
        return 1;
    }
    // Announced only after a successful start, so the line also tells a reader that the device is
    // up; std::endl sends it out at once, even into a pipe.
    announce(simulator);
    int received = 0;
    // Sleeps until SIGINT or SIGTERM is pending. Both must be blocked by now, or their default
    // action would end the process before stop() runs.
    sigwait(&stopSignals, &received);
    simulator.stop();
    std::cout << "devsim: stopped" << std::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for before parsing, so it is shown even when the other arguments would be
    // refused.
    if (devsim::CommandLine::wantsHelp(args)) {
        std::cout << devsim::CommandLine::usage();
        return 0;
    }
    devsim::SimulatorOptions options;
    std::string error;
    if (!devsim::CommandLine::parse(args, options, error)) {
        std::cerr << "devsim: " << error << '\n' << devsim::CommandLine::usage();
        // Status 2 marks a wrong command line, 1 a simulator that did not start.
        return 2;
    }
    // Must come before a simulator exists: new threads inherit the signal mask, so those it starts
    // leave the stop signals to sigwait().
    const sigset_t stopSignals = blockStopSignals();
    switch (options.protocol) {
    case devsim::SimulatorProtocol::Kxc:
    case devsim::SimulatorProtocol::Knc:
        return serve<devsim::HttpSimulator>(options, stopSignals);
    case devsim::SimulatorProtocol::Vov:
        return serve<devsim::VovSimulator>(options, stopSignals);
    case devsim::SimulatorProtocol::FileSend:
        return serve<devsim::FileSendTablet>(options, stopSignals);
    case devsim::SimulatorProtocol::Monitoring:
        return serve<devsim::MonitoringService>(options, stopSignals);
    // Every protocol not named above is run by the general device simulator, so a new one with its
    // own simulator needs a case here.
    default:
        return serve<devsim::DeviceSimulator>(options, stopSignals);
    }
}
