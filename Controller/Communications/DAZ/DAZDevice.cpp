#include "Controller/Communications/DAZ/DAZDevice.h"

#include "Controller/Communications/DAZ/DAZKeyTable.h"
#include "Controller/Communications/DAZ/DAZText.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace TRLN_Communications {
namespace {

const char* const presetKeyPrefix = "@PRESET:";
const char* const sceneKeyPrefix = "@SCENE:";
const char* const meterKeyPrefix = "@SCPMTR:";
const char* const cachedPresetAddress = "GET_PRESET_WITHOUT_SEND";
const char* const cachedSceneAddress = "GET_SNAPSHOT_WITHOUT_SEND";

// An address with nothing but blanks names no parameter.
bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// A whole decimal number: an optional sign and digits, nothing else.
bool isPlainNumber(const char* text)
{
    if (*text == '-' || *text == '+')
        ++text;
    if (!*text)
        return false;
    for (; *text; ++text) {
        if (!std::isdigit(static_cast<unsigned char>(*text)))
            return false;
    }
    return true;
}

std::string textOr(const char* text)
{
    return text ? std::string(text) : std::string();
}

} // namespace

DAZDevice::DAZDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId,
                     std::string modelName, std::string checkModelName, bool recalltFlag)
    : Device(delegate, ipAddress, deviceId, std::move(modelName), std::move(checkModelName)),
      m_recalltFlag(recalltFlag)
{
}

DAZDevice::~DAZDevice()
{
    // The transport's threads call back into this class; stop them while it
    // is still whole.
    terminate();
}

bool DAZDevice::initialize()
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    if (communication || terminated)
        return false;
    statusBits = 0;
    auto transport = std::make_unique<DAZCommunication>(this, this);
    transport->setSilenceLimit(protocolTimeouts().silence, protocolTimeouts().now);
    transport->setSendLimit(protocolTimeouts().send);
    transport->initialize(ipAddress, DAZCommunication::kPort);
    const bool connectedSocket = transport->buildConnection() >= 0;
    communication = std::move(transport);
    return connectedSocket;
}

bool DAZDevice::sendLine(std::string_view text)
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    DAZCommunication* transport = lineTransport();
    if (!transport || connectionClosed())
        return false;
    if (text.size() > DAZCommunication::kMaxRequestLength) {
        reportRefusedRequest(text.size(), DAZCommunication::kMaxRequestLength);
        return false;
    }
    if (transport->sendMessage(text.data(), text.size()) == text.size())
        return true;
    // Part of the line may be on the wire already: the next command must not
    // follow it, so the connection ends here.
    closeConnection();
    return false;
}

void DAZDevice::startHandshake()
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    for (const char* line : openingLines)
        sendLine(line);
    if (m_recalltFlag)
        sendLine("scpmode sstype text\n");
}

void DAZDevice::sendKeepAlive()
{
    if (terminated)
        return;
    std::lock_guard<std::recursive_mutex> lock(commLock);
    if (!communication)
        return;
    bool sent = false;
    for (const std::string& meter : m_meterAddresses) {
        if (!meter.empty())
            sent = sendLine("mtrstart " + meter + " 50\n") || sent;
    }
    finishKeepAlive(sent);
}

bool DAZDevice::trySendKeepAlive()
{
    {
        std::unique_lock<std::recursive_mutex> lock(commLock, std::try_to_lock);
        if (lock.owns_lock()) {
            const DAZCommunication* transport = lineTransport();
            if (!transport || transport->canSendAtOnce()) {
                m_keepAliveHeldSince.reset();
                sendKeepAlive();
                return true;
            }
        }
    }
    const ProtocolTimeouts::Clock::time_point now = protocolTimeouts().now();
    if (!m_keepAliveHeldSince)
        m_keepAliveHeldSince = now;
    if (now - *m_keepAliveHeldSince < protocolTimeouts().send)
        return false;
    m_keepAliveHeldSince.reset();
    sendKeepAlive();
    return true;
}

void DAZDevice::finishKeepAlive(bool sent)
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    if (answerDue())
        sendLine(statusQuestion);
    else if (!sent)
        sendLine("\n");
}

bool DAZDevice::answerDue() const
{
    const DAZCommunication* transport = lineTransport();
    return connected && transport && (awaitingAnswer() || transport->answerDue());
}

DAZCommunication* DAZDevice::lineTransport() const
{
    return static_cast<DAZCommunication*>(communication.get());
}

void DAZDevice::analyseMessage(const char* line)
{
    DAZParser parser;
    analyseWith(parser, line);
}

void DAZDevice::analyseWith(DAZParser& parser, const char* line)
{
    if (line && parser.analyse(line)) {
        if (DAZCommunication* transport = lineTransport())
            transport->noteAnswer();
        if (connected) {
            // A reply to a mode line is still the opening exchange's: the
            // text scene mode line is sent with it but its reply is not
            // waited for.
            if (parser.commandType != DAZParser::BasicScpMode)
                answerReceived();
            receiveValue(parser);
        } else {
            receiveOpeningReply(parser);
        }
    }
    if (!moreLinesWaiting())
        linesCaughtUp();
}

// Without commLock, as Device::resumeAfterMessage: the transport's own
// receive thread alone moves its buffer, so only it may look there. A line
// that came another way (a stray datagram of a device that also listens for
// meter packets) has no more lines behind it.
bool DAZDevice::moreLinesWaiting() const
{
    const DAZCommunication* transport = lineTransport();
    return transport && transport->onReceiveThread() && transport->messageWaiting();
}

void DAZDevice::receiveOpeningReply(const DAZParser& parser)
{
    checkDeviceStatus(parser);
    if ((statusBits & requiredStatusBits) == requiredStatusBits) {
        openingExchangeComplete();
        completeConnection();
    }
}

void DAZDevice::checkDeviceStatus(const DAZParser& parser)
{
    if (parser.announceCode != DAZParser::AnnounceOK)
        return;
    if (parser.isResDevstatusRunmodeCmd()) {
        if (textOr(parser.getDevstatusParamToString()) == "normal")
            statusBits |= RunModeNormal;
    } else if (parser.isResDevinfoProductnameCmd()) {
        if (checkModelType(parser.getDevInfoParamToString()))
            statusBits |= ProductNameAccepted;
    } else if (parser.isResScpmodeEncodingCmd()) {
        statusBits |= EncodingSet;
    } else if (parser.isResScpmodeKeepaliveCmd()) {
        statusBits |= KeepAliveSet;
    } else if (parser.isResScpmodeValueTypeCmd()) {
        statusBits |= ValueTypeSet;
    } else if (parser.isResScpmodeResolutionCmd()) {
        statusBits |= ResolutionSet;
    }
}

bool DAZDevice::checkModelType(const char* productName) const
{
    return productName && checkModelName == productName;
}

void DAZDevice::completeConnection()
{
    if (markConnected())
        sendKeepAlive();
}

bool DAZDevice::makeCommand(int requestType, const std::string& address, const std::string& value,
                            std::string& command)
{
    if (DAZText::breaksTheLine(address) || DAZText::breaksTheLine(value))
        return false;
    std::string plain = address;
    switch (requestType) {
    case SetParameter:
        // Only a parameter has a set line; a key with a key prefix names a
        // meter or a record the device reports, which nothing sets.
        if (isBlank(address) || DAZKeyTable::effect(address) != KeyEffect::Value)
            return false;
        command = "set " + address + " " + DAZText::argument(value) + "\n";
        return true;
    case GetParameter:
        // A get only asks: a parameter for its value; a key the table
        // records as a query of its own (a meter, a record the device
        // reports) has no line to send, a meter joins the keep-alive's.
        if (isBlank(address))
            return false;
        if (DAZKeyTable::effect(address) != KeyEffect::Value) {
            takeMeterKey(address);
            return false;
        }
        command = "get " + address + "\n" + "gett " + address + "\n";
        return true;
    case PresetRecall:
        if (isBlank(address))
            return false;
        command = "ssrecall " + address + "\n";
        return true;
    case SceneRecall:
        stripKeyPrefix(plain);
        if (isBlank(plain))
            return false;
        command = "ssrecall_ex " + plain + "\n";
        return true;
    case TextSceneRecall:
        stripKeyPrefix(plain);
        cutAtFirstSpace(plain);
        if (isBlank(plain))
            return false;
        command = "ssrecallt_ex " + plain + " " + DAZText::quoted(value) + "\n";
        return true;
    case PresetQuery:
        command = "sscurrent\n";
        return true;
    case SceneQuery:
        command = "sscurrent_ex scene\n";
        return true;
    case TextSceneQuery:
        command = "sscurrentt_ex scene\n";
        return true;
    case SceneUpdate:
        stripKeyPrefix(plain);
        if (isBlank(plain))
            return false;
        command = "ssupdate_ex " + plain + "\n";
        return true;
    case StopMeters: {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        m_meterAddresses.clear();
        return false;
    }
    case RefreshMeters:
        sendKeepAlive();
        return false;
    default:
        return false;
    }
}

void DAZDevice::sendRequest(int requestType, std::string address, std::string value)
{
    // The cached answers are copied under commLock and reported after it.
    std::string key;
    std::string text;
    if (requestType == PresetQuery && address == cachedPresetAddress) {
        {
            std::lock_guard<std::recursive_mutex> lock(commLock);
            key = m_currentPresetKey;
            text = m_currentPresetText;
        }
        reportValue(ReceiveData::PresetReport, std::move(key), 0, std::move(text), false);
        return;
    }
    if (requestType == SceneQuery && address == cachedSceneAddress) {
        {
            std::lock_guard<std::recursive_mutex> lock(commLock);
            key = m_currentSceneKey;
            text = m_currentSceneText;
        }
        reportValue(ReceiveData::SceneReport, std::move(key), 0, std::move(text), false);
        return;
    }
    std::string command;
    if (makeCommand(requestType, address, value, command) && !command.empty())
        sendLine(command);
}

std::optional<KeyEffect> DAZDevice::keyEffect(const std::string& address) const
{
    return DAZKeyTable::effect(address);
}

std::optional<std::size_t> DAZDevice::longestRequestText() const
{
    return DAZCommunication::kMaxRequestLength;
}

void DAZDevice::reportValue(std::int32_t kind, std::string address, std::int32_t value, std::string text, bool flag)
{
    NormalReceiveData record(0, std::move(address), kind, deviceId, value, std::move(text), flag);
    report(record);
}

bool DAZDevice::receiveValue(const DAZParser& parser)
{
    if (parser.isResSetGetCmd() || parser.isNotifySetCmd())
        return reportAddressValue(parser, ReceiveData::SetGetReply);
    if (parser.isResSetNCmd() || parser.isNotifySetNCmd())
        return reportAddressValue(parser, ReceiveData::ValueStream);
    if (parser.isResGetNCmd())
        return reportAddressValue(parser, ReceiveData::GetNReply);
    if (parser.isResGetTCmd()) {
        if (const char* first = parser.getAddrParamToStringAt(0))
            reportValue(ReceiveData::GetTReply, parser.addr.key.get(), 0, first, false);
    } else if (parser.isNotifyMeter() && parser.meter.address) {
        const std::string meter = meterKeyPrefix + std::string(parser.meter.address.get()) + " ";
        for (std::size_t i = 0; i < parser.meter.values.size(); ++i)
            reportValue(ReceiveData::ValueStream, meter + std::to_string(i), parser.getMeter(i), std::string(), false);
    } else if (parser.isNotifyEmergency()) {
        reportValue(ReceiveData::StatusEmergency, std::string(), 0, std::string(), false);
    } else if (parser.isNotifyNormal()) {
        reportValue(ReceiveData::StatusNormal, std::string(), 0, std::string(), false);
    } else {
        return reportSceneOrPreset(parser);
    }
    return true;
}

// The value is the number the first value begins with (0 when it begins with
// none); a number beyond 32 bits drops the record. The text is the second
// value; without one, a set or get reply whose value is text carries that
// text.
bool DAZDevice::reportAddressValue(const DAZParser& parser, std::int32_t kind)
{
    const char* first = parser.getAddrParamToStringAt(0);
    const std::optional<std::int32_t> value = DAZParser::leadingNumber(first);
    if (!value)
        return false;
    const char* second = parser.getAddrParamToStringAt(1);
    const char* text = second ? second : "";
    if (!second && kind == ReceiveData::SetGetReply && !isPlainNumber(first))
        text = first;
    reportValue(kind, parser.addr.key.get(), *value, text, false);
    return true;
}

bool DAZDevice::reportSceneOrPreset(const DAZParser& parser)
{
    const bool preset = parser.isNotifySsCurrent() || parser.isResSsCurrentCmd();
    const bool scene = parser.isNotifySsCurrentEx() || parser.isResSsCurrentExCmd();
    const bool textScene = parser.isNotifySsCurrentTEx() || parser.isResSsCurrentTExCmd();
    // Any other line, a keep-alive's answer among them, takes no lock: the
    // sender holds commLock while the answer comes back.
    if (parser.announceCode == DAZParser::AnnounceError || !(preset || scene || textScene))
        return false;
    std::int32_t kind = 0;
    std::string key;
    std::string text;
    {
        // Only the cache update is under commLock; the report comes after.
        std::lock_guard<std::recursive_mutex> lock(commLock);
        if (preset) {
            m_currentPresetText = std::to_string(parser.ssCurrent.number);
            m_currentPresetKey = presetKeyPrefix + m_currentPresetText;
            kind = ReceiveData::PresetReport;
            key = m_currentPresetKey;
            text = m_currentPresetText;
        } else if (scene) {
            m_currentSceneText = std::to_string(parser.ssCurrentEx.number);
            m_currentSceneKey = sceneKeyPrefix + textOr(parser.ssCurrentEx.bank.get()) + " " + m_currentSceneText;
            kind = ReceiveData::SceneReport;
            key = text = m_currentSceneKey;
        } else {
            m_currentSceneText = textOr(parser.ssCurrentTEx.numberText.get());
            m_currentSceneKey = sceneKeyPrefix + textOr(parser.ssCurrentTEx.bank.get()) + " " + m_currentSceneText;
            kind = ReceiveData::SceneReport;
            key = text = m_currentSceneKey;
        }
    }
    // Only a notification means the device recalled something, so that its
    // values changed and are read again; a reply only answers the query that
    // the connect sends, after the connect has read every value already.
    const bool recalled = parser.isNotifySsCurrent() || parser.isNotifySsCurrentEx() || parser.isNotifySsCurrentTEx();
    reportValue(kind, std::move(key), 0, std::move(text), recalled);
    return true;
}

bool DAZDevice::isSignalMeterAddress(const std::string& address) const
{
    static const std::array<const char*, 8> signalMeters = {
        "AMP:Ch/Signal",      "AMP:Ch/Limit",        "AMP:Ch/SPLimit",       "WGL:AnalogIn/Clip",
        "WGL:DigitalIn/Clip", "WGL:AnalogOut/Clip", "WGL:DigitalOut/Clip", "WGL:Ch/OutputClip"};
    return std::find(signalMeters.begin(), signalMeters.end(), address) != signalMeters.end();
}

void DAZDevice::addMeter(const std::string& meterKey)
{
    if (const std::optional<std::string> address = meterAddressOf(meterKey))
        addMeterAddress(*address);
}

std::optional<std::string> DAZDevice::meterAddressOf(const std::string& meterKey)
{
    const std::size_t space = meterKey.find_last_of(' ', meterKey.size() >= 2 ? meterKey.size() - 2 : 0);
    if (space == std::string::npos || space == 0 || space + 1 >= meterKey.size())
        return std::nullopt;
    return meterKey.substr(0, space);
}

void DAZDevice::addMeterAddress(const std::string& address)
{
    // Room for the words a keep-alive's start line puts around the address:
    // "mtrstart " and " 1000\n", or in a meter stream's family "event ",
    // " 50 100000 ", the port and the line end.
    constexpr std::size_t startWords = 32;
    if (address.size() > DAZCommunication::kMaxRequestLength - startWords) {
        reportRefusedRequest(address.size() + startWords, DAZCommunication::kMaxRequestLength);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(commLock);
    if (std::find(m_meterAddresses.begin(), m_meterAddresses.end(), address) == m_meterAddresses.end())
        m_meterAddresses.push_back(address);
}

void DAZDevice::storeCurrentScene(std::string key, std::string text)
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    m_currentSceneKey = std::move(key);
    m_currentSceneText = std::move(text);
}

bool DAZDevice::takeMeterKey(const std::string& address)
{
    const std::size_t prefix = DAZKeyTable::keyPrefixLength(address);
    if (prefix == 0)
        return false;
    if (address.compare(0, prefix, meterKeyPrefix) == 0)
        addMeter(address.substr(prefix));
    return true;
}

bool DAZDevice::stripKeyPrefix(std::string& address)
{
    const std::size_t prefix = DAZKeyTable::keyPrefixLength(address);
    if (prefix == 0)
        return false;
    address.erase(0, prefix);
    return true;
}

bool DAZDevice::cutAtFirstSpace(std::string& address)
{
    const std::size_t space = address.find(' ');
    if (space == std::string::npos)
        return false;
    address.resize(space);
    return true;
}

std::vector<std::string> DAZDevice::meterAddresses()
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    return m_meterAddresses;
}

} // namespace TRLN_Communications
