/*
 * Adds split-console handling to the meter device, translating input channel numbers in both
 * directions. Once the base status bits are complete, a large console is asked for its split mode,
 * and if that is on, for the eight layout values, which fill m_layout. The connection completes
 * only when both the status bits and the layout are complete. From then on makeCommand() renumbers
 * outgoing input addresses and receiveValue() renumbers incoming ones before the base class sees
 * them. m_layout is guarded by commLock, and m_splitMode is atomic so it can be read without that
 * lock.
 */
#include "Controller/Communications/KMDP/ZNDevice.h"

#include "Controller/Communications/DAZ/DAZText.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <utility>

namespace TRLN_Communications {
namespace {

const std::string channelPrefix = "MIXER:Current/InCh";
// Begins with channelPrefix, so these addresses pass that test too; this longer prefix decides
// whether the second index is a mix that needs renumbering as well.
const std::string toMixPrefix = "MIXER:Current/InCh/ToMix";

struct SplitTemplate
{
    const char* address; // the parameter address, without indexes
    const char* format;  // the query with %x for the half
    ZNSplitLayout::Field field;
};

// One table serves both directions: format builds the queries in splitLayoutQuery(), and address
// recognises the replies in receiveSplitReply(). The two texts of a row must therefore name the
// same parameter.
const std::array<SplitTemplate, 4> splitTemplates = {{
    {"MIXER:Setup/Unit/Split/InCh/StartCh", "MIXER:Setup/Unit/Split/InCh/StartCh %x 0", ZNSplitLayout::InputStart},
    {"MIXER:Setup/Unit/Split/InCh/Num", "MIXER:Setup/Unit/Split/InCh/Num %x 0", ZNSplitLayout::InputCount},
    {"MIXER:Setup/Unit/Split/Mix/StartCh", "MIXER:Setup/Unit/Split/Mix/StartCh %x 0", ZNSplitLayout::MixStart},
    {"MIXER:Setup/Unit/Split/Mix/Num", "MIXER:Setup/Unit/Split/Mix/Num %x 0", ZNSplitLayout::MixCount},
}};
const char* const splitModeParameter = "MIXER:Setup/Unit/Split/On";

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A signed 32-bit decimal, the whole text; false and a reason otherwise.
bool parseDecimal(const char* text, std::int32_t& value, std::string& error)
{
    // An empty text needs its own test, because strtoll would stop at its terminator and the check
    // below would accept it as 0.
    if (!text || !*text) {
        error = "no number";
        return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (*end != '\0') {
        error = std::string("not a decimal number: ") + text;
        return false;
    }
    // "2147483648" fits long long but is refused here, one above the 32-bit maximum. value is
    // written only after every check, so a failure leaves it untouched.
    if (errno == ERANGE || parsed < std::numeric_limits<std::int32_t>::min()
        || parsed > std::numeric_limits<std::int32_t>::max()) {
        error = std::string("number out of range: ") + text;
        return false;
    }
    value = static_cast<std::int32_t>(parsed);
    return true;
}

bool parseDecimal(const std::string& text, std::int32_t& value)
{
    std::string ignored;
    return parseDecimal(text.c_str(), value, ignored);
}

} // namespace

ZNDevice::ZNDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId,
                   std::string modelName, std::string checkModelName, std::uint32_t localAddress, bool recalltFlag)
    : KMDPSCPDevice(delegate, ipAddress, deviceId, std::move(modelName), std::move(checkModelName), 0,
                    localAddress, recalltFlag)
{
}

ZNDevice::~ZNDevice()
{
    terminate();
}

bool ZNDevice::isLargeConsole() const
{
    return modelName == "ZN7" || modelName == "ZN7C";
}

bool ZNDevice::hasModelOption() const
{
    return isLargeConsole() && splitModeOn();
}

ZNSplitLayout ZNDevice::splitLayout()
{
    // Returns a copy made under the lock, so callers can renumber with a consistent layout without
    // holding commLock.
    std::lock_guard<std::recursive_mutex> lock(commLock);
    return m_layout;
}

void ZNDevice::receiveOpeningReply(const DAZParser& parser)
{
    // Both steps come before the test because either may supply what is still awaited: the first
    // updates the status bits, the second may store the last layout value. The reply that
    // completes the set thus also completes the connection.
    checkDeviceStatus(parser);
    receiveValue(parser);
    if ((statusBits & requiredStatusBits) == requiredStatusBits && splitLayout().complete())
        completeConnection();
}

void ZNDevice::checkDeviceStatus(const DAZParser& parser)
{
    // Taken before the base class updates the bits, so the split mode is requested once, on the
    // change to complete, and not again for each later reply.
    const bool wasComplete = (statusBits & requiredStatusBits) == requiredStatusBits;
    DAZDevice::checkDeviceStatus(parser);
    if (!isLargeConsole()) {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        // Other models have no split to read, and without this mark the opening exchange would
        // wait for a layout that is never requested.
        m_layout.markComplete();
        return;
    }
    if (!wasComplete && (statusBits & requiredStatusBits) == requiredStatusBits)
        sendRequest(GetParameter, kSplitModeAddress, std::string());
}

bool ZNDevice::makeCommand(int requestType, const std::string& address, const std::string& value,
                           std::string& command)
{
    switch (requestType) {
    case SetParameter:
    case GetParameter:
        return makeSplitCommand(requestType, address, value, command);
    case SceneQuery:
        command = "sscurrent_ex scene_a\nsscurrent_ex scene_b\n";
        return true;
    case TextSceneQuery:
        command = "sscurrentt_ex scene_a\nsscurrentt_ex scene_b\n";
        return true;
    case SplitLayoutQuery:
        if (address != kSplitLayoutTag)
            return false;
        command = splitLayoutQuery();
        return true;
    default:
        return DAZDevice::makeCommand(requestType, address, value, command);
    }
}

std::string ZNDevice::splitLayoutQuery()
{
    std::string command;
    for (const SplitTemplate& t : splitTemplates) {
        // Four templates and two halves give eight lines, such as "gett
        // MIXER:Setup/Unit/Split/InCh/Num 1 0". Each answer sets one status bit in the layout.
        for (const char* half : {"0", "1"}) {
            std::string line = t.format;
            line.replace(line.find("%x"), 2, half);
            command += "gett " + line + "\n";
        }
    }
    return command;
}

// Renumbers the channel of an input address for a console in split mode.
bool ZNDevice::makeSplitCommand(int requestType, const std::string& address, const std::string& value,
                                std::string& command)
{
    // Addresses outside the input channels, and all addresses when split mode is off, go to the
    // base class unchanged.
    if (!splitModeOn() || !startsWith(address, channelPrefix))
        return DAZDevice::makeCommand(requestType, address, value, command);
    const std::vector<std::string> parts = splitAtSpaces(address);
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Two numeric indexes are required: "MIXER:Current/InCh/ToMix 40 3" gives x 40 and y 3.
    // Without them no command is made, rather than one with an unconverted channel. Parts after
    // the second index are not carried over.
    if (parts.size() <= 2 || !parseDecimal(parts[1], x) || !parseDecimal(parts[2], y))
        return false;
    if (!splitLayout().toDevice(x, y, startsWith(address, toMixPrefix)))
        return false;
    const std::string renumbered = parts[0] + " " + std::to_string(x) + " " + std::to_string(y);
    return DAZDevice::makeCommand(requestType, renumbered, value, command);
}

bool ZNDevice::receiveValue(const DAZParser& parser)
{
    // There is no return here: a split reply is stored and then also passes to the base class,
    // since its address does not start with channelPrefix.
    if (parser.isResGetTCmd() && parser.addr.address)
        receiveSplitReply(parser);
    if (isChannelValue(parser))
        return receiveSplitValue(parser);
    return DAZDevice::receiveValue(parser);
}

void ZNDevice::receiveSplitReply(const DAZParser& parser)
{
    const std::string address = parser.addr.address.get();
    if (address == splitModeParameter) {
        receiveSplitMode(parser);
        return;
    }
    for (const SplitTemplate& t : splitTemplates) {
        if (address == t.address) {
            receiveSplitField(parser, t.field);
            return;
        }
    }
}

void ZNDevice::receiveSplitMode(const DAZParser& parser)
{
    const char* first = parser.getAddrParamToStringAt(0);
    if (first && std::string(first) == "ON")
        m_splitMode = 1;
    // With split mode on, the layout stays incomplete until its own replies arrive. With it off,
    // marking it complete lets receiveOpeningReply() finish.
    if (splitModeOn()) {
        sendRequest(SplitLayoutQuery, kSplitLayoutTag, std::string());
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(commLock);
    m_layout.markComplete();
}

// Only halves 0 and 1 exist; a reply for any other half is ignored.
void ZNDevice::receiveSplitField(const DAZParser& parser, ZNSplitLayout::Field field)
{
    std::int32_t half = 0;
    std::int32_t value = 0;
    std::string error;
    // A missing index or value arrives as a null pointer and is refused as "no number"; the layout
    // then keeps its earlier state.
    if (!parseDecimal(parser.addr.x.get(), half, error) || !parseDecimal(parser.getAddrParamToStringAt(0), value, error)) {
        std::cerr << "split layout reply ignored: " << error << '\n';
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(commLock);
    m_layout.set(field, half, value);
}

bool ZNDevice::isChannelValue(const DAZParser& parser)
{
    const bool value = parser.isResSetGetCmd() || parser.isResGetNCmd() || parser.isResSetNCmd()
                       || parser.isResGetTCmd() || parser.isNotifySetCmd() || parser.isNotifySetNCmd();
    return value && parser.addr.address && startsWith(parser.addr.address.get(), channelPrefix);
}

// Renumbers a console channel back to the program's numbering and reports
// the value as if the console had used that number.
bool ZNDevice::receiveSplitValue(const DAZParser& parser)
{
    if (!splitModeOn())
        return DAZDevice::receiveValue(parser);
    if (parser.announceCode == DAZParser::AnnounceError)
        return false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string error;
    const std::string address = parser.addr.address.get();
    // fromDevice() also fails while the input layout is unknown, so a value arriving before then
    // is not reported under a wrong channel.
    if (!parseDecimal(parser.addr.x.get(), x, error) || !parseDecimal(parser.addr.y.get(), y, error)
        || !splitLayout().fromDevice(x, y, startsWith(address, toMixPrefix)))
        return false;
    const char* first = parser.getAddrParamToStringAt(0);
    const char* second = parser.getAddrParamToStringAt(1);
    // The line is rebuilt as text and parsed again so that the base class sees an ordinary
    // message. A missing second parameter repeats the first, and if both are missing two empty
    // quoted texts are written.
    const std::string line = rebuiltPrefix(parser) + address + " " + std::to_string(x) + " " + std::to_string(y)
                             + " " + DAZText::quoted(first ? first : "") + " " + DAZText::quoted(second ? second : first ? first : "");
    DAZParser renumbered;
    // Names the base version explicitly; the override would renumber the converted channel again.
    return renumbered.analyse(line.c_str()) && DAZDevice::receiveValue(renumbered);
}

std::string ZNDevice::rebuiltPrefix(const DAZParser& parser)
{
    if (parser.isNotifySetNCmd())
        return "NOTIFY setn ";
    if (parser.isResSetNCmd())
        return "OK setn ";
    if (parser.isResGetNCmd())
        return "OK getn ";
    if (parser.isResGetTCmd())
        return "OK gett ";
    // Of the kinds isChannelValue() accepts, two get here: a set notification and a reply for
    // which isResSetGetCmd() holds. Both are passed on as a set notification.
    return "NOTIFY set ";
}

} // namespace TRLN_Communications
