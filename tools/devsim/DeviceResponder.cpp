/*
 * Turns a command line into reply lines and notifications by splitting it into words and looking
 * up the first one in a table of member handlers. The handlers read and write one DeviceState kept
 * across connections, while modes and meter subscriptions live in the ClientSession the caller
 * passes in. Nothing is sent here: a handler fills a Response, whose three lists tell the caller
 * who gets which line. Notifications posted from outside enter through absorb(), which updates the
 * same state without producing a line.
 */
#include "tools/devsim/DeviceResponder.h"

#include "tools/devsim/AccessPointBatteries.h"
#include "tools/devsim/DazDialects.h"
#include "tools/devsim/DazEventDialect.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace devsim {

namespace {

constexpr std::size_t kParameterKeyWords = 3; // address, x, y
constexpr std::size_t kMaxNumberDigits = 9;   // always fits an int

const char* const kWrongFormat = "WrongFormat";
const char* const kInvalidArgument = "InvalidArgument";

// Calling front() on an empty vector is undefined, so an empty list yields empty text instead.
std::string firstValueText(const DeviceState::Values& values)
{
    return values.empty() ? std::string() : values.front().text;
}

} // namespace

// The dialect receives a reference to state_, which is declared before dialect_ and therefore
// already constructed. It also reads settings_ rather than the parameter, which has been moved
// from by then.
DeviceResponder::DeviceResponder(Settings settings)
    : settings_(std::move(settings))
    , dialect_(DazDialects::make(settings_, state_))
{
    AccessPointBatteries::fill(settings_.productName, state_);
}

// Defined here, where DazEventDialect is a complete type, because the unique_ptr member must be
// able to delete it; the header only forward-declares the class.
DeviceResponder::~DeviceResponder() = default;

// Built on the first call and then shared by all instances, since it holds member pointers and no
// object state. Names match exactly, including case. A new command needs an entry here and a
// handler with the common signature.
const std::map<std::string, DeviceResponder::Handler>& DeviceResponder::handlers()
{
    static const std::map<std::string, Handler> table{
        {"devstatus", &DeviceResponder::devstatus},
        {"devinfo", &DeviceResponder::devinfo},
        {"scpmode", &DeviceResponder::scpmode},
        {"set", &DeviceResponder::set},
        {"get", &DeviceResponder::get},
        {"gett", &DeviceResponder::gett},
        {"sscurrent", &DeviceResponder::sscurrent},
        {"ssrecall", &DeviceResponder::ssrecall},
        {"sscurrent_ex", &DeviceResponder::sscurrentEx},
        {"sscurrentt_ex", &DeviceResponder::sscurrentTEx},
        {"ssrecall_ex", &DeviceResponder::ssrecallEx},
        {"ssrecallt_ex", &DeviceResponder::ssrecallTEx},
        {"ssupdate_ex", &DeviceResponder::ssupdateEx},
        {"mtrstart", &DeviceResponder::mtrstart},
        {"mtrstop", &DeviceResponder::mtrstop},
        {"event", &DeviceResponder::event},
    };
    return table;
}

// A line without words counts as a keep-alive, an unlisted command gets an UnknownCommand error,
// and the rest goes to its handler. The caller supplies `now`, so meter subscriptions start from
// the caller's clock reading.
DeviceResponder::Response DeviceResponder::answer(const std::string& line, ClientSession& session,
                                                  std::chrono::steady_clock::time_point now)
{
    Response response;
    const Words words = CommandWords::split(line);
    if (words.empty()) {
        keepAlive(response);
        return response;
    }
    const Words args(words.begin() + 1, words.end());
    // Request only holds references, to args and into words, so both locals must stay alive until
    // the handler has returned.
    const Request request{words.front().text, args, session, now};
    const auto handler = handlers().find(request.command);
    if (handler == handlers().end())
        error(request, "UnknownCommand", response);
    else
        (this->*handler->second)(request, response);
    return response;
}

// An empty line only keeps the connection alive; it is answered with the
// run mode so the other side always hears something back.
void DeviceResponder::keepAlive(Response& response) const
{
    response.replies.push_back("OK devstatus runmode " + settings_.runMode);
}

void DeviceResponder::devstatus(const Request& request, Response& response)
{
    // This checks a minimum only: words after runmode are ignored.
    if (!requireArgs(request, 1, response))
        return;
    if (request.args[0].text != "runmode")
        return error(request, kInvalidArgument, response);
    response.replies.push_back("OK devstatus runmode " + settings_.runMode);
}

void DeviceResponder::devinfo(const Request& request, Response& response)
{
    if (!requireArgs(request, 1, response))
        return;
    if (request.args[0].text != "productname")
        return error(request, kInvalidArgument, response);
    response.replies.push_back("OK devinfo productname " + CommandWords::quote(settings_.productName));
}

// Sets the mode when a second argument is present and only queries it otherwise; both cases reply
// with what the session holds afterwards. The mode belongs to the asking connection, so nobody
// else is notified.
void DeviceResponder::scpmode(const Request& request, Response& response)
{
    if (!requireArgs(request, 1, response))
        return;
    const std::string& kind = request.args[0].text;
    if (!ClientSession::isModeKind(kind))
        return error(request, kInvalidArgument, response);
    if (request.args.size() > 1)
        request.session.setMode(kind, request.args[1].text);
    const CommandWords::Word value{request.session.mode(kind), false};
    response.replies.push_back("OK scpmode " + kind + " " + CommandWords::format(value));
}

// Stores everything after the three key words as the value. For example, "set addr 0 0 5" stores 5
// under the key "addr 0 0" and replies "OK set addr 0 0 5". The other connections get the same
// tail as a NOTIFY line; the sender does not, as its reply already confirms the change.
void DeviceResponder::set(const Request& request, Response& response)
{
    // Four words at least: with fewer than three the iterators below would run past the end, and
    // with exactly three the parameter would be stored without a value.
    if (!requireArgs(request, kParameterKeyWords + 1, response))
        return;
    const std::string key = parameterKey(request.args, 0);
    state_.setParameter(key, Words(request.args.begin() + kParameterKeyWords, request.args.end()));
    const std::string tail = key + " " + CommandWords::join(request.args, kParameterKeyWords);
    response.replies.push_back("OK set " + tail);
    response.toOthers.push_back("NOTIFY set " + tail);
}

// Replies with all stored values. A parameter never set reads as a single 0 from DeviceState, so
// an unknown address is not an error.
void DeviceResponder::get(const Request& request, Response& response)
{
    if (!requireArgs(request, kParameterKeyWords, response))
        return;
    const std::string key = parameterKey(request.args, 0);
    const auto values = state_.parameter(key);
    response.replies.push_back("OK get " + key + " " + CommandWords::join(values, 0));
}

// Unlike get, this replies with the first stored value only and passes it through quote().
void DeviceResponder::gett(const Request& request, Response& response)
{
    if (!requireArgs(request, kParameterKeyWords, response))
        return;
    const std::string key = parameterKey(request.args, 0);
    const auto values = state_.parameter(key);
    response.replies.push_back("OK gett " + key + " " + CommandWords::quote(firstValueText(values)));
}

void DeviceResponder::sscurrent(const Request& /*request*/, Response& response)
{
    response.replies.push_back("OK sscurrent " + std::to_string(state_.currentPreset()));
}

// The notification goes to toAll, so the sender gets it in addition to its reply. Both echo the
// number as received while the state keeps an integer: "ssrecall 007" is answered with 007, but a
// later sscurrent reports 7.
void DeviceResponder::ssrecall(const Request& request, Response& response)
{
    if (!requireArgs(request, 1, response))
        return;
    const std::string& number = request.args[0].text;
    if (!isNumber(number))
        return error(request, kInvalidArgument, response);
    // isNumber() has limited the text to nine digits, so atoi cannot overflow.
    state_.setCurrentPreset(std::atoi(number.c_str()));
    response.replies.push_back("OK ssrecall " + number);
    response.toAll.push_back("NOTIFY sscurrent " + number);
}

// The bank is looked up by its raw text and formatted only for the reply. A bank without a stored
// scene reports the default from DeviceState.
void DeviceResponder::sscurrentEx(const Request& request, Response& response)
{
    if (!requireArgs(request, 1, response))
        return;
    const std::string bank = CommandWords::format(request.args[0]);
    const CommandWords::Word number{state_.currentScene(request.args[0].text), false};
    response.replies.push_back("OK sscurrent_ex " + bank + " " + CommandWords::format(number));
}

// Reads the same scene table as sscurrentEx but quotes the result.
void DeviceResponder::sscurrentTEx(const Request& request, Response& response)
{
    if (!requireArgs(request, 1, response))
        return;
    const std::string bank = CommandWords::format(request.args[0]);
    const std::string number = state_.currentScene(request.args[0].text);
    response.replies.push_back("OK sscurrentt_ex " + bank + " " + CommandWords::quote(number));
}

// The scene number is checked as digits but stored as text, so leading zeros stay in the state,
// unlike with ssrecall.
void DeviceResponder::ssrecallEx(const Request& request, Response& response)
{
    if (!requireArgs(request, 2, response))
        return;
    const std::string& number = request.args[1].text;
    if (!isNumber(number))
        return error(request, kInvalidArgument, response);
    state_.setCurrentScene(request.args[0].text, number);
    const std::string tail = CommandWords::format(request.args[0]) + " " + number;
    response.replies.push_back("OK ssrecall_ex " + tail);
    response.toAll.push_back("NOTIFY sscurrent_ex " + tail);
}

// Takes any text as the scene, hence no isNumber() check and the quoting in both lines. The table
// is shared with the numeric commands, so a text recalled here is also what sscurrent_ex reports
// for that bank.
void DeviceResponder::ssrecallTEx(const Request& request, Response& response)
{
    if (!requireArgs(request, 2, response))
        return;
    state_.setCurrentScene(request.args[0].text, request.args[1].text);
    const std::string tail = CommandWords::format(request.args[0]) + " "
                             + CommandWords::quote(request.args[1].text);
    response.replies.push_back("OK ssrecallt_ex " + tail);
    response.toAll.push_back("NOTIFY sscurrentt_ex " + tail);
}

// Makes the scene current just as a recall does, but sends no notification; other connections see
// the change only when they query the bank.
void DeviceResponder::ssupdateEx(const Request& request, Response& response)
{
    if (!requireArgs(request, 2, response))
        return;
    const std::string& number = request.args[1].text;
    if (!isNumber(number))
        return error(request, kInvalidArgument, response);
    state_.setCurrentScene(request.args[0].text, number);
    response.replies.push_back("OK ssupdate_ex " + CommandWords::format(request.args[0]) + " " + number);
}

// The command is confirmed even when meter streaming is switched off; the session then simply
// records no subscription.
void DeviceResponder::mtrstart(const Request& request, Response& response)
{
    if (!requireArgs(request, 1, response))
        return;
    if (settings_.meterStreaming)
        request.session.meters().start(request.args[0].text, request.now);
    response.replies.push_back("OK mtrstart " + CommandWords::join(request.args, 0));
}

// The reply is the same whether or not the named meter was running.
void DeviceResponder::mtrstop(const Request& request, Response& response)
{
    if (!requireArgs(request, 1, response))
        return;
    request.session.meters().stop(request.args[0].text);
    response.replies.push_back("OK mtrstop " + CommandWords::join(request.args, 0));
}

// The device's own events (card player, telephone), or "event <address with start> ... <meter>
// <interval> <lifetime> <port>": stream meter <meter> as KMDP datagrams to
// <port> of the asking host.
void DeviceResponder::event(const Request& request, Response& response)
{
    // When the dialect takes the event, its response stands as it is and nothing below may add to
    // it.
    if (dialect_ && dialect_->answer(request.args, response))
        return;
    constexpr std::size_t kTrailingWords = 4; // meter, interval, lifetime, port
    constexpr unsigned long kMaxMeter = 0xFF;
    constexpr unsigned long kMaxPort = 0xFFFF;
    // Five words at least: the start address plus the four trailing words, so the index counted
    // from the end never reaches the address.
    if (!requireArgs(request, kTrailingWords + 1, response))
        return;
    const Words& args = request.args;
    // Counted from the end because the number of words between address and meter varies. With
    // "event xstart a 5 100 10 50000" there are six arguments, so the meter is args[2], which is
    // 5, and the port is the last word, 50000.
    const std::string& meter = args[args.size() - kTrailingWords].text;
    const std::string& port = args.back().text;
    // The order matters: isNumber() must pass before std::stoul runs, which throws on text without
    // digits. The limits, 0 to 255 for the meter and 1 to 65535 for the port, make the narrowing
    // casts below lossless.
    if (args[0].text.find("start") == std::string::npos || !isNumber(meter) || !isNumber(port)
        || std::stoul(meter) > kMaxMeter || std::stoul(port) == 0 || std::stoul(port) > kMaxPort)
        return error(request, kInvalidArgument, response);
    if (settings_.meterStreaming)
        request.session.kmdpMeters().start(static_cast<std::uint8_t>(std::stoul(meter)),
                                           static_cast<std::uint16_t>(std::stoul(port)), request.now);
    response.replies.push_back("OK event " + CommandWords::join(args, 0));
}

// Lines that do not start with NOTIFY or have fewer than three words are dropped silently, as
// there is no one to send an error to. The dialect sees the words first, but unlike in event() it
// cannot claim them: the built-in kinds are applied afterwards in any case.
void DeviceResponder::absorb(const std::string& notification)
{
    const Words words = CommandWords::split(notification);
    if (words.size() < 3 || words[0].text != "NOTIFY")
        return;
    const std::string& kind = words[1].text;
    if (dialect_)
        dialect_->absorb(words);
    // A preset needs only the third word, whereas a scene needs bank and number and so a fourth:
    // "NOTIFY sscurrent_ex A 5" makes 5 the scene of bank A.
    if (kind == "set")
        absorbSet(words);
    else if (kind == "sscurrent" && isNumber(words[2].text))
        state_.setCurrentPreset(std::atoi(words[2].text.c_str()));
    else if ((kind == "sscurrent_ex" || kind == "sscurrentt_ex") && words.size() > 3)
        state_.setCurrentScene(words[2].text, words[3].text);
}

// The key starts after NOTIFY and set. In "NOTIFY set addr 0 0 5" words 2 to 4 form the key and
// the value starts at word 5, so a line of five words or fewer carries no value and is ignored.
void DeviceResponder::absorbSet(const Words& words)
{
    constexpr std::size_t kKeyStart = 2;
    if (words.size() <= kKeyStart + kParameterKeyWords)
        return;
    state_.setParameter(parameterKey(words, kKeyStart),
                        Words(words.begin() + kKeyStart + kParameterKeyWords, words.end()));
}

// Callers must return at once on false: the error reply is already in the response, and they index
// the arguments without further checks.
bool DeviceResponder::requireArgs(const Request& request, std::size_t count, Response& response)
{
    if (request.args.size() >= count)
        return true;
    error(request, kWrongFormat, response);
    return false;
}

// The command may be an arbitrary word from the client, not just a name in the table, so it goes
// through format() before being echoed.
void DeviceResponder::error(const Request& request, const char* code, Response& response)
{
    const CommandWords::Word command{request.command, false};
    response.replies.push_back("ERROR " + CommandWords::format(command) + " " + code);
}

// The caller must have checked that three words exist from `first` on. Commands and absorbed
// notifications both build their keys here, so a parameter is found again whichever way it was
// written.
std::string DeviceResponder::parameterKey(const Words& words, std::size_t first)
{
    const Words keyWords(words.begin() + first, words.begin() + first + kParameterKeyWords);
    return CommandWords::join(keyWords, 0);
}

// Accepts plain decimal digits only, so a sign, a blank or empty text fails. The largest value,
// 999999999, stays below the 2147483647 of a 32-bit int. The lambda takes unsigned char because
// isdigit is undefined for negative character values.
bool DeviceResponder::isNumber(const std::string& text)
{
    return !text.empty() && text.size() <= kMaxNumberDigits
           && std::all_of(text.begin(), text.end(),
                          [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace devsim
