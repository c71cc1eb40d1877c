/*
 * Connects the DAZ device base to the card player state and the scene lines. Outgoing requests
 * enter through makeCommand, which builds command text, answers a state get from stored state, or
 * falls back to the base. Parsed lines enter through receiveValue, which tries scenes, then the
 * player, then the base. Both directions share m_player, so each use of its state holds
 * m_playerLock. What has to leave is gathered in a DeviceOutcome and passed to deliver once that
 * lock is released.
 */
#include "Controller/Communications/ZGN/ZGNDevice.h"

#include "Controller/Communications/DAZ/CardPlayer.h"
#include "Controller/Communications/DAZ/PlayerEventText.h"
#include "Controller/Communications/Device/DeviceOutcome.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ZGN/ZGNParser.h"

namespace TRLN_Communications {
namespace {

const char* const parameterSetArea = "parameter_set";
const char* const sceneKeyPrefix = "@SCENE:";

} // namespace

// The base class is initialised before m_player, so modelName is copied to the base first and may
// then be moved into the identity.
ZGNDevice::ZGNDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId,
                     std::string modelName, std::string checkModelName, bool recalltFlag)
    : DAZDevice(delegate, ipAddress, deviceId, modelName, std::move(checkModelName), recalltFlag),
      m_player(ZGNPlayer::Identity{ipAddress, deviceId, std::move(modelName)})
{
}

ZGNDevice::~ZGNDevice()
{
    // Must run in this body: afterwards m_player and m_playerLock are destroyed, and virtual calls
    // from a base destructor no longer reach the overrides here.
    terminate();
}

void ZGNDevice::analyseMessage(const char* line)
{
    ZGNParser parser;
    analyseWith(parser, line);
}

void ZGNDevice::openingExchangeComplete()
{
    DeviceOutcome outcome;
    outcome.send(CardPlayer::EventLine, "PROC:DirectNotify", "1");
    ZGNPlayer::readAll(outcome);
    deliver(outcome);
}

void ZGNDevice::linesCaughtUp()
{
    DeviceOutcome outcome;
    {
        std::lock_guard<std::mutex> player(m_playerLock);
        m_player.reportChangedList(outcome);
    }
    deliver(outcome);
}

bool ZGNDevice::makeCommand(int requestType, const std::string& address, const std::string& value,
                            std::string& command)
{
    switch (requestType) {
    case GetParameter:
        if (!CardPlayer::isStateRequest(address))
            return DAZDevice::makeCommand(requestType, address, value, command);
        // The record is delivered from here, and true comes back with command left untouched.
        reportState(address);
        return true;
    case SceneQuery: {
        // A scene within the parameter set the value names, else the
        // parameter set itself.
        const bool inSet = PlayerEventText::isDigits(value);
        // A value of "3" gives "sscurrent_ex 3"; one that is not all digits, such as an empty
        // value, gives "sscurrent_ex parameter_set".
        std::string line = "sscurrent_ex " + (inSet ? value : std::string(parameterSetArea)) + "\n";
        if (line.size() > CardPlayer::kMaxCommandLength)
            return false;
        command = std::move(line);
        return true;
    }
    case CardPlayer::ListPage:
        return ZGNPlayer::playListReads(address, command);
    case CardPlayer::EventLine:
        return ZGNPlayer::eventCommand(address, value, command);
    case CardPlayer::Play:
    case CardPlayer::Pause:
    case CardPlayer::Stop:
    case CardPlayer::Previous:
    case CardPlayer::Next:
    case CardPlayer::ListPlay: {
        std::lock_guard<std::mutex> player(m_playerLock);
        return m_player.command(requestType, address, value, command);
    }
    default:
        return DAZDevice::makeCommand(requestType, address, value, command);
    }
}

bool ZGNDevice::actsOnListRequest(int requestType)
{
    return requestType == CardPlayer::ListPlay;
}

void ZGNDevice::reportState(const std::string& key)
{
    // Held until deliver has returned, and taken before the player lock; code that needs both must
    // keep this order or risk a deadlock.
    std::lock_guard<std::recursive_mutex> receiving(receiveLock());
    DeviceOutcome outcome;
    {
        std::lock_guard<std::mutex> player(m_playerLock);
        outcome.report(m_player.stateRecord(key));
    }
    deliver(outcome);
}

bool ZGNDevice::receiveValue(const DAZParser& parser)
{
    // The test is whether a result exists, not whether it is true: a scene line that was refused
    // returns false here and reaches neither the player nor the base.
    if (const std::optional<bool> scene = receiveScene(parser))
        return *scene;
    const auto* zgn = dynamic_cast<const ZGNParser*>(&parser);
    if (!zgn)
        return DAZDevice::receiveValue(parser);
    DeviceOutcome outcome;
    bool passOn = false;
    bool taken = false;
    {
        std::lock_guard<std::mutex> player(m_playerLock);
        taken = m_player.receive(*zgn, outcome, passOn);
        // The last line of a run reports the list ahead of its plain record.
        if (!moreLinesWaiting())
            m_player.reportChangedList(outcome);
    }
    deliver(outcome);
    // A play-list line is taken with passOn set, so it goes on to the base after its own records
    // have been delivered.
    if (taken && !passOn)
        return true;
    return DAZDevice::receiveValue(parser);
}

std::optional<bool> ZGNDevice::receiveScene(const DAZParser& parser)
{
    const bool current = parser.isNotifySsCurrentEx() || parser.isResSsCurrentExCmd();
    if (!current && !parser.isResSsRecallExCmd())
        return std::nullopt;
    // An error reply is ignored, and so is a line without an area.
    if (parser.announceCode == DAZParser::AnnounceError)
        return false;
    const DAZParser::Text area = current ? parser.ssCurrentEx.bank : parser.ssRecallEx.bank;
    const std::int32_t number = current ? parser.ssCurrentEx.number : parser.ssRecallEx.number;
    if (!area)
        return false;
    // The set alone does not name the scene, so a second query is sent and nothing is reported
    // yet. Number 5 leads to "sscurrent_ex 5", and the reply to that, carrying another area, ends
    // in reportScene.
    if (current && std::string(area.get()) == parameterSetArea) {
        DeviceOutcome outcome;
        outcome.send(SceneQuery, std::string(), std::to_string(number));
        deliver(outcome);
        return true;
    }
    reportScene(area.get(), number);
    return true;
}

void ZGNDevice::reportScene(const std::string& area, std::int32_t number)
{
    const std::string text = std::to_string(number);
    // Area "2" and number 7 give the key "@SCENE:2 7" with the text "7".
    const std::string key = sceneKeyPrefix + area + " " + text;
    storeCurrentScene(key, text);
    NormalReceiveData record(0, key, ReceiveData::SceneReport, deviceId, 0, text, true);
    report(record);
}

} // namespace TRLN_Communications
