#include "Controller/Communications/DAZ/DAZDevice.h"

#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace TRLN_Communications {
namespace {

const char* const presetKeyPrefix = "@PRESET:";
const char* const sceneKeyPrefix = "@SCENE:";
const char* const meterKeyPrefix = "@SCPMTR:";
const char* const cachedPresetAddress = "GET_PRESET_WITHOUT_SEND";
const char* const cachedSceneAddress = "GET_SNAPSHOT_WITHOUT_SEND";

// Length of the key prefix "@" alnum+ ":" at the start of the address, or 0.
std::size_t keyPrefixLength(const std::string& address)
{
    if (address.size() < 3 || address[0] != '@')
        return 0;
    std::size_t i = 1;
    while (i < address.size() && std::isalnum(static_cast<unsigned char>(address[i])))
        ++i;
    return i > 1 && i < address.size() && address[i] == ':' ? i + 1 : 0;
}

bool breaksTheLine(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// The device grammar's quoting: backslash and double quote are escaped.
std::string quoted(const std::string& text)
{
    std::string result = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            result += '\\';
        result += c;
    }
    return result + '"';
}

// A signed 32-bit decimal from the wire; false for anything else.
bool toInt32(const char* text, std::int32_t& value)
{
    if (!text || !*text)
        return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || parsed < std::numeric_limits<std::int32_t>::min()
        || parsed > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(parsed);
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
    transport->initialize(ipAddress, DAZCommunication::kPort);
    const bool connectedSocket = transport->buildConnection() >= 0;
    communication = std::move(transport);
    return connectedSocket;
}

bool DAZDevice::sendLine(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    auto* transport = static_cast<DAZCommunication*>(communication.get());
    return transport && transport->sendMessage(text.data(), text.size()) == text.size();
}

void DAZDevice::startHandshake()
{
    static const std::array<const char*, 5> openingLines = {"devstatus runmode\n", "devinfo productname\n",
                                                            "scpmode encoding utf8\n", "scpmode keepalive 10000\n",
                                                            "scpmode valuetype raw\n"};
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
    if (m_meterAddresses.empty()) {
        sendLine("\n");
        return;
    }
    for (const std::string& meter : m_meterAddresses) {
        if (!meter.empty())
            sendLine("mtrstart " + meter + " 50\n");
    }
}

void DAZDevice::analyseMessage(const char* line)
{
    if (!line)
        return;
    DAZParser parser;
    if (!parser.analyse(line))
        return;
    if (connected) {
        receiveValue(parser);
        return;
    }
    receiveOpeningReply(parser);
}

void DAZDevice::receiveOpeningReply(const DAZParser& parser)
{
    checkDeviceStatus(parser);
    if ((statusBits & requiredStatusBits) == requiredStatusBits)
        completeConnection();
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
    if (breaksTheLine(address) || breaksTheLine(value))
        return false;
    std::string plain = address;
    switch (requestType) {
    case SetParameter:
        command = "set " + address + " " + value + "\n";
        return true;
    case GetParameter:
        if (takeMeterKey(address))
            return false;
        command = "get " + address + "\n" + "gett " + address + "\n";
        return true;
    case PresetRecall:
        command = "ssrecall " + address + "\n";
        return true;
    case SceneRecall:
        stripKeyPrefix(plain);
        command = "ssrecall_ex " + plain + "\n";
        return true;
    case TextSceneRecall:
        stripKeyPrefix(plain);
        cutAtFirstSpace(plain);
        command = "ssrecallt_ex " + plain + " " + quoted(value) + "\n";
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
    if (requestType == PresetQuery && address == cachedPresetAddress) {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        reportValue(ReceiveData::PresetReport, m_currentPresetKey, 0, m_currentPresetText, false);
        return;
    }
    if (requestType == SceneQuery && address == cachedSceneAddress) {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        reportValue(ReceiveData::SceneReport, m_currentSceneKey, 0, m_currentSceneText, false);
        return;
    }
    std::string command;
    if (makeCommand(requestType, address, value, command) && !command.empty())
        sendLine(command);
}

void DAZDevice::reportValue(std::int32_t kind, const std::string& address, std::int32_t value,
                            const std::string& text, bool flag)
{
    NormalReceiveData record(0, address, kind, deviceId, value, text, flag);
    report(record);
}

bool DAZDevice::receiveValue(const DAZParser& parser)
{
    const std::string key = textOr(parser.addr.key.get());
    const char* first = parser.getAddrParamToStringAt(0);
    const std::string second = textOr(parser.getAddrParamToStringAt(1));
    std::int32_t value = 0;
    if (parser.isResSetGetCmd() || parser.isNotifySetCmd()) {
        if (!toInt32(first, value))
            return false;
        reportValue(ReceiveData::SetGetReply, key, value, second, false);
    } else if (parser.isResSetNCmd() || parser.isNotifySetNCmd()) {
        if (!toInt32(first, value))
            return false;
        reportValue(ReceiveData::ValueStream, key, value, second, false);
    } else if (parser.isResGetNCmd()) {
        if (!toInt32(first, value))
            return false;
        reportValue(ReceiveData::GetNReply, key, value, second, false);
    } else if (parser.isResGetTCmd()) {
        if (first)
            reportValue(ReceiveData::GetTReply, key, 0, first, false);
    } else if (parser.isNotifyMeter() && parser.meter.address) {
        const std::string meter = parser.meter.address.get();
        for (std::size_t i = 0; i < parser.meter.values.size(); ++i)
            reportValue(ReceiveData::ValueStream, meterKeyPrefix + meter + " " + std::to_string(i), parser.getMeter(i),
                        std::string(), false);
    } else if (parser.isNotifyEmergency()) {
        reportValue(ReceiveData::StatusEmergency, std::string(), 0, std::string(), false);
    } else if (parser.isNotifyNormal()) {
        reportValue(ReceiveData::StatusNormal, std::string(), 0, std::string(), false);
    } else {
        return reportSceneOrPreset(parser);
    }
    return true;
}

bool DAZDevice::reportSceneOrPreset(const DAZParser& parser)
{
    const bool error = parser.announceCode == DAZParser::AnnounceError;
    std::lock_guard<std::recursive_mutex> lock(commLock);
    if (parser.isNotifySsCurrent() || parser.isResSsCurrentCmd()) {
        if (error)
            return false;
        m_currentPresetText = std::to_string(parser.ssCurrent.number);
        m_currentPresetKey = presetKeyPrefix + m_currentPresetText;
        reportValue(ReceiveData::PresetReport, m_currentPresetKey, 0, m_currentPresetText, true);
        return true;
    }
    if (parser.isNotifySsCurrentEx() || parser.isResSsCurrentExCmd()) {
        if (error)
            return false;
        m_currentSceneText = std::to_string(parser.ssCurrentEx.number);
        m_currentSceneKey = sceneKeyPrefix + textOr(parser.ssCurrentEx.bank.get()) + " " + m_currentSceneText;
        reportValue(ReceiveData::SceneReport, m_currentSceneKey, 0, m_currentSceneKey, true);
        return true;
    }
    if (parser.isNotifySsCurrentTEx() || parser.isResSsCurrentTExCmd()) {
        if (error)
            return false;
        m_currentSceneText = textOr(parser.ssCurrentTEx.numberText.get());
        m_currentSceneKey = sceneKeyPrefix + textOr(parser.ssCurrentTEx.bank.get()) + " " + m_currentSceneText;
        reportValue(ReceiveData::SceneReport, m_currentSceneKey, 0, m_currentSceneKey, true);
        return true;
    }
    return false;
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
    // "address index": the address is everything before the last space that
    // has text after it.
    const std::size_t space = meterKey.find_last_of(' ', meterKey.size() >= 2 ? meterKey.size() - 2 : 0);
    if (space == std::string::npos || space == 0 || space + 1 >= meterKey.size())
        return;
    const std::string address = meterKey.substr(0, space);
    std::lock_guard<std::recursive_mutex> lock(commLock);
    if (std::find(m_meterAddresses.begin(), m_meterAddresses.end(), address) == m_meterAddresses.end())
        m_meterAddresses.push_back(address);
}

bool DAZDevice::takeMeterKey(const std::string& address)
{
    const std::size_t prefix = keyPrefixLength(address);
    if (prefix == 0)
        return false;
    if (address.compare(0, prefix, meterKeyPrefix) == 0)
        addMeter(address.substr(prefix));
    return true;
}

bool DAZDevice::stripKeyPrefix(std::string& address)
{
    const std::size_t prefix = keyPrefixLength(address);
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
