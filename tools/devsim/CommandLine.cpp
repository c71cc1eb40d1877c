/*
 * Turns command-line words into simulator options through a table that maps each option name to a
 * setter. parse() walks the arguments in pairs, looks up the name and hands the next argument to
 * its setter, which checks the text and stores it; --meters alone stands without a value. All
 * numbers pass through readNumber(). Facts that depend on more than one option, such as the
 * default port and the required address, are settled after the loop, so options may come in any
 * order.
 */
#include "tools/devsim/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>

namespace devsim {

namespace {

constexpr unsigned long kMaxPort = 65535;
constexpr unsigned long kMaxMilliseconds = 3600 * 1000;
constexpr unsigned long kMaxMeterValues = 256;
constexpr unsigned long kMaxUnitId = 255;
constexpr unsigned long kMaxArtBytes = 64ul * 1024 * 1024;

// Accepts decimal digits only and the range 0..max. On failure `value` may already hold the
// rejected number, so callers store it only after a true result.
bool readNumber(const std::string& text, unsigned long max, unsigned long& value)
{
    // strtoul() would itself accept leading spaces and a sign, and turn -1 into a huge number; the
    // digit check refuses these first. Leading zeros pass: 007 reads as 7.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoul() reports overflow through errno and does not clear it on success, so an old error
    // must be wiped first.
    errno = 0;
    value = std::strtoul(text.c_str(), nullptr, 10);
    return errno == 0 && value <= max;
}

using Setter = std::function<bool(const std::string&, SimulatorOptions&)>;

bool setPort(const std::string& text, SimulatorOptions& options)
{
    unsigned long value = 0;
    // Port 0 is valid here; 65536 is refused, so the cast to 16 bits loses nothing.
    if (!readNumber(text, kMaxPort, value))
        return false;
    options.port = static_cast<std::uint16_t>(value);
    return true;
}

bool setMilliseconds(const std::string& text, std::chrono::milliseconds& target)
{
    unsigned long value = 0;
    // 0 is accepted, and `target` stays unchanged when the text is refused.
    if (!readNumber(text, kMaxMilliseconds, value))
        return false;
    target = std::chrono::milliseconds(value);
    return true;
}

bool setMeterValues(const std::string& text, SimulatorOptions& options)
{
    unsigned long value = 0;
    // The range is 1..256: readNumber() has only an upper limit, so 0 is refused here.
    if (!readNumber(text, kMaxMeterValues, value) || value == 0)
        return false;
    options.meterValueCount = value;
    return true;
}

bool setSdpUnit(const std::string& text, SimulatorOptions& options)
{
    unsigned long value = 0;
    if (!readNumber(text, kMaxUnitId, value))
        return false;
    // A separate flag is needed because unit id 0 is valid and cannot stand for "not asked for".
    options.sdp = true;
    options.sdpUnitId = static_cast<std::uint8_t>(value);
    return true;
}

bool setText(const std::string& text, std::string& target)
{
    // An empty argument, as the shell passes for '', counts as a bad value rather than clearing
    // the default.
    if (text.empty())
        return false;
    target = text;
    return true;
}

bool setKsdpUnit(const std::string& text, SimulatorOptions& options)
{
    // The text is stored first, so a refused value does not switch KSDP on.
    if (!setText(text, options.ksdpUnitText))
        return false;
    options.ksdp = true;
    return true;
}

bool setProtocol(const std::string& text, SimulatorOptions& options)
{
    // Names match exactly, in lower case. A new protocol needs an entry here, a place in
    // defaultPort() unless the general default fits, and a mention in usage().
    static const std::map<std::string, SimulatorProtocol> names = {
        {"daz", SimulatorProtocol::Daz},   {"kxc", SimulatorProtocol::Kxc}, {"knc", SimulatorProtocol::Knc},
        {"zk", SimulatorProtocol::Zk},     {"vov", SimulatorProtocol::Vov},
        {"filesend", SimulatorProtocol::FileSend}, {"monitoring", SimulatorProtocol::Monitoring}};
    const auto name = names.find(text);
    if (name == names.end())
        return false;
    options.protocol = name->second;
    return true;
}

bool setMonitoringStatus(const std::string& text, SimulatorOptions& options)
{
    static const std::map<std::string, int> names = {{"ok", 0}, {"warning", 1}, {"error", 2}, {"fault", 3}};
    const auto name = names.find(text);
    if (name == names.end())
        return false;
    options.monitoringStatus = name->second;
    return true;
}

bool setCardPlayer(const std::string& text, SimulatorOptions& options)
{
    static const std::map<std::string, PlayerCard::Player> names = {
        {"qrv", PlayerCard::Player::Qrv}, {"zgn", PlayerCard::Player::Zgn}};
    const auto name = names.find(text);
    if (name == names.end())
        return false;
    // Replaces the whole card, so the last --card-player on the line wins.
    options.card = PlayerCard::sample(name->second);
    return true;
}

bool setZones(const std::string& text, SimulatorOptions& options)
{
    unsigned long value = 0;
    if (!readNumber(text, 4, value) || value == 0)
        return false;
    options.receiverZones = value;
    return true;
}

bool setDiscoveryPort(const std::string& text, SimulatorOptions& options)
{
    unsigned long value = 0;
    if (!readNumber(text, kMaxPort, value))
        return false;
    options.discoveryPort = static_cast<std::uint16_t>(value);
    return true;
}

bool setUploadStatus(const std::string& text, SimulatorOptions& options)
{
    unsigned long value = 0;
    // 199 fails the lower test and 600 the upper one, so the cast to int always fits.
    if (!readNumber(text, 599, value) || value < 200)
        return false;
    options.uploadStatus = static_cast<int>(value);
    return true;
}

bool setArtBytes(const std::string& text, SimulatorOptions& options)
{
    unsigned long value = 0;
    if (!readNumber(text, kMaxArtBytes, value))
        return false;
    options.albumArtBytes = value;
    return true;
}

// The port a receiver listens on when --port does not say.
std::uint16_t defaultPort(SimulatorProtocol protocol)
{
    // There is no default label, so a compiler with switch warnings can point out a protocol added
    // later without a port; the two protocols that break share the general default.
    switch (protocol) {
    case SimulatorProtocol::Kxc:
        return 80;
    case SimulatorProtocol::Knc:
        return 50100;
    case SimulatorProtocol::Vov:
        return 1100;
    case SimulatorProtocol::FileSend:
        // 0 leaves the choice to the system, as with --port 0.
        return 0;
    case SimulatorProtocol::Monitoring:
        return 50081;
    case SimulatorProtocol::Daz:
    case SimulatorProtocol::Zk:
        break;
    }
    return SimulatorOptions::kDefaultPort;
}

// Options that take a value.
const std::map<std::string, Setter>& valueOptions()
{
    // Plain functions serve where a setter needs several fields or its own range; the lambdas bind
    // a shared setter to one field. Setters return false for bad text, and parse() then words the
    // error.
    static const std::map<std::string, Setter> table{
        {"--address", [](const std::string& v, SimulatorOptions& o) { return setText(v, o.address); }},
        {"--port", setPort},
        {"--product", [](const std::string& v, SimulatorOptions& o) { return setText(v, o.productName); }},
        {"--runmode", [](const std::string& v, SimulatorOptions& o) { return setText(v, o.runMode); }},
        {"--fault", [](const std::string& v, SimulatorOptions& o) { return faultModeFromName(v, o.fault); }},
        {"--slow-ms", [](const std::string& v, SimulatorOptions& o) { return setMilliseconds(v, o.slowDelay); }},
        {"--meter-ms", [](const std::string& v, SimulatorOptions& o) { return setMilliseconds(v, o.meterInterval); }},
        {"--meter-values", setMeterValues},
        {"--sdp-unit", setSdpUnit},
        {"--ksdp-unit", setKsdpUnit},
        {"--protocol", setProtocol},
        {"--zones", setZones},
        {"--art-bytes", setArtBytes},
        {"--card-player", setCardPlayer},
        {"--discovery-port", setDiscoveryPort},
        {"--service-name", [](const std::string& v, SimulatorOptions& o) { return setText(v, o.serviceName); }},
        {"--host-name", [](const std::string& v, SimulatorOptions& o) { return setText(v, o.hostName); }},
        {"--upload-status", setUploadStatus},
        {"--status", setMonitoringStatus},
    };
    return table;
}

} // namespace

// On failure, options from earlier arguments stay set; `options` is not rolled back.
bool CommandLine::parse(const std::vector<std::string>& args, SimulatorOptions& options, std::string& error)
{
    bool haveAddress = false;
    bool havePort = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Handled before the table, since it takes no value and must not swallow the next
        // argument.
        if (name == "--meters") {
            options.meters = true;
            continue;
        }
        const auto setter = valueOptions().find(name);
        if (setter == valueOptions().end()) {
            error = "unknown option \"" + name + "\"";
            return false;
        }
        // The bounds test comes first, so args[i + 1] is not read when the option is last. The
        // argument after an option is taken as its value even if it begins with dashes: --product
        // --port names the product --port.
        if (i + 1 >= args.size() || !setter->second(args[i + 1], options)) {
            error = "missing or bad value for " + name;
            return false;
        }
        haveAddress = haveAddress || name == "--address";
        havePort = havePort || name == "--port";
        ++i;
    }
    // Waits until the loop is over because --protocol may follow --port or be given alone:
    // --protocol kxc yields 80, while --port 0 --protocol kxc keeps 0.
    if (!havePort)
        options.port = defaultPort(options.protocol);
    if (!haveAddress)
        error = "--address is required";
    return haveAddress;
}

bool CommandLine::wantsHelp(const std::vector<std::string>& args)
{
    // parse() does not know these two words and would reject them as unknown, so a caller has to
    // ask here first.
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

std::string CommandLine::usage()
{
    // Kept by hand: the names, ranges and defaults stated here have no link to the tables and
    // limits above, so a change there must be repeated here.
    return "usage: devsim --address 127.x.y.z [--port N] [--product NAME]\n"
           "              [--fault none|silence|slow|garbage|overlong|close|close-after-line|refuse\n"
           "                       |oversized|wrong-length|close-mid-body]\n"
           "              [--meters] [--meter-ms N] [--meter-values N]\n"
           "              [--slow-ms N] [--runmode WORD]\n"
           "              [--sdp-unit N] [--ksdp-unit TEXT]\n"
           "              [--protocol daz|kxc|knc|zk|vov|filesend|monitoring] [--zones N] [--art-bytes N]\n"
           "              [--card-player qrv|zgn]\n"
           "              [--discovery-port N] [--service-name TEXT] [--host-name TEXT] [--upload-status N]\n"
           "              [--status ok|warning|error|fault]\n"
           "Simulates one device on a loopback address until SIGINT or SIGTERM.\n"
           "  --address       loopback address to bind (127.0.0.0/8 only)\n"
           "  --port          TCP port, default 49280, 80 for kxc, 50100 for knc, 1100 for vov\n"
           "                  (0 picks a free one)\n"
           "  --product       model name the device reports, default DevSim\n"
           "  --fault         misbehaviour to simulate, default none\n"
           "  --meters        stream meter values once a client starts meters\n"
           "  --meter-ms      milliseconds between meter notifications, default 100\n"
           "  --meter-values  values per meter notification, default 8\n"
           "  --slow-ms       answer delay of the slow fault, default 500\n"
           "  --runmode       run mode the device reports, default normal\n"
           "  --sdp-unit      answer SDP discovery (UDP 12302) with this unit id, 0..255\n"
           "  --ksdp-unit     answer KSDP discovery (UDP 54330) with this unit text (K01, 2B)\n"
           "  --protocol      daz (default), or an AV receiver over HTTP: kxc (JSON), knc (XML),\n"
           "                  zk (a conference telephone over DAZ), vov (a video switcher),\n"
           "                  or filesend: a tablet that answers the file-send search and takes uploads\n"
           "  --zones         zones of a kxc receiver, 1..4, default 2\n"
           "  --art-bytes     size of the kxc album-art image, default 4096\n"
           "  --card-player   a card player with a sample card: qrv (folders and files, play\n"
           "                  modes, list paging), zgn (a play list of 100 slots)\n"
           "  --discovery-port  filesend: UDP port of the search, default 54330 (0 picks a free one)\n"
           "  --service-name  filesend: service name the answers give, default \"Halcyra Touch Kiosk/DevSim\"\n"
           "  --host-name     filesend: host name the answers give, default DevSim-iPad\n"
           "  --upload-status filesend: status that ends an upload, default 200 (others instead of 100)\n"
           "  --status        monitoring: the overall status the service reports, default ok; with\n"
           "                  --protocol monitoring devsim serves the status feed and the web page\n"
           "                  (default port 50081)\n"
           "  HTTP faults: slow, silence, close, refuse, oversized (a body beyond every limit),\n"
           "  wrong-length (fewer body bytes than announced), close-mid-body; filesend also garbage\n"
           "  VOV faults: silence, slow, garbage, overlong, close, close-after-line, refuse,\n"
           "  close-mid-body (half an answer, then the connection closes)\n";
}

} // namespace devsim
