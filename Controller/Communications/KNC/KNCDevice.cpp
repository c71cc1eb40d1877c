/*
 * Controls a disc player by HTTP posts whose bodies come from KNCTable. sendRequest() turns a
 * request type into a table key, wraps the key's body in a post and queues it on the transport
 * created by initialize(). The power query doubles as handshake and poll: startHandshake() and
 * requestStatus() both send it, and analyseMessage() uses its answer to mark the device connected
 * or to judge whether later polls are readable. Transport state is not read from the player but
 * reported as a fixed panel.
 */
#include "Controller/Communications/KNC/KNCDevice.h"

#include "Controller/Communications/Http/HTTPRequestWriter.h"
#include "Controller/Communications/KNC/KNCHTTPClientCommunication.h"
#include "Controller/Communications/KNC/KNCTable.h"
#include "Controller/Communications/KNC/KncPowerAnswer.h"
#include "Controller/Communications/ReceiveData/TransportReceiveData.h"
#include "Platform/IPv4Address.h"

#include <map>

namespace TRLN_Communications {

namespace {

const char* const kControlTarget = "/KorvanRemoteControl/ctrl";

} // namespace

KNCDevice::KNCDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId,
                     std::string modelName, std::string checkModelName, std::uint16_t port)
    : Device(delegate, ipAddress, deviceId, std::move(modelName), std::move(checkModelName))
    , m_port(port)
{
}

KNCDevice::~KNCDevice()
{
    terminate();
}

bool KNCDevice::initialize()
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    // Refuses a second call, which would replace a client that may be in use, and a call after
    // termination.
    if (communication || terminated)
        return false;
    auto client = std::make_unique<KNCHTTPClientCommunication>(this, this);
    client->initialize(ipAddress, m_port);
    // A probe: every request opens its own connection later.
    const bool reachable = client->buildConnection() >= 0;
    client->releaseConnection();
    // The client is stored whether or not the probe succeeded; only the return value tells the
    // caller if the player was reachable.
    communication = std::move(client);
    return reachable;
}

KNCHTTPClientCommunication* KNCDevice::transport() const
{
    // The cast holds because initialize() stores this exact type in communication. Before that the
    // pointer is null and stays null through the cast, which sendRequest() tests for.
    return static_cast<KNCHTTPClientCommunication*>(communication.get());
}

void KNCDevice::startHandshake()
{
    sendRequest(1, KNCTable::kPowerStatusKey, std::string());
}

void KNCDevice::requestStatus()
{
    if (!terminated)
        sendRequest(1, KNCTable::kPowerStatusKey, std::string());
}

std::string KNCDevice::keyForRequest(int requestType, const std::string& address)
{
    static const std::map<int, const char*> keys = {
        {13, "@KNCBdPlay:"},     {14, "@KNCBdPause:"},      {15, "@KNCBdStop:"},        {16, "@KNCBdPrevious:"},
        {17, "@KNCBdNext:"},     {18, "@KNCBdRewind:"},     {19, "@KNCBdFastForward:"}, {28, "@KNCBdRepeat:"},
        {37, "@KNCBdStatus:"},   {38, "@KNCBdSubtitle:"},   {39, "@KNCBdAngle:"},       {40, "@KNCBdAudio:"},
        {41, "@KNCBdClear:"},    {42, "@KNCBdPip:"},        {44, "@KNCBdAB:"},          {45, "@KNCBdReturn:"},
        {46, "@KNCBdOnScreen:"}, {47, "@KNCBdTopMenu:"},    {48, "@KNCBdPopUpMenu:"},   {49, "@KNCBdHome:"},
        {50, "@KNCBdRed:"},      {51, "@KNCBdGreen:"},      {52, "@KNCBdYellow:"},      {53, "@KNCBdBlue:"},
        {54, "@KNCBdCdMode:"},   {55, "@KNCBdPureDirect:"}, {56, "@KNCBdLeft:"},        {57, "@KNCBdUp:"},
        {58, "@KNCBdDown:"},     {59, "@KNCBdRight:"},      {60, "@KNCBdEnter:"},
    };
    // Types 0 and 1 bring the table key as their address. Other types ignore the address and take
    // a fixed key, so 13 gives "@KNCBdPlay:", while a type missing from the map gives an empty
    // key.
    if (requestType == 0 || requestType == 1)
        return address;
    const auto key = keys.find(requestType);
    return key != keys.end() ? key->second : std::string();
}

void KNCDevice::sendRequest(int requestType, std::string address, std::string)
{
    // A get only asks: it sends a key's body only when the table records
    // it as a query (the power query); a get of a remote key, the tray's
    // included, has nothing to ask and presses nothing (the widget keeps
    // its value).
    const bool sends = requestType != 1 || KNCTable::instance().effect(address) == KeyEffect::Query;
    if (sends) {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        const std::string key = keyForRequest(requestType, address);
        const std::string body = KNCTable::instance().requestBody(key);
        const std::optional<KeyEffect> effect = KNCTable::instance().effect(key);
        // All three are needed: a transport to queue on, a recorded effect to choose the queue
        // role, and a body to post. If any is missing the request is dropped silently.
        if (transport() && effect && !body.empty()) {
            // A press waits and is posted each time; the power query is
            // asked once however often it waits.
            const std::string host = Platform::IPv4Address::toText(ipAddress) + ":" + std::to_string(m_port);
            // post() may return no request, in which case nothing is queued. The key goes along
            // with the message, and analyseMessage() uses the key it receives to tell the power
            // answer from others.
            if (const std::optional<std::string> request = HTTPRequestWriter::post(kControlTarget, host, body))
                transport()->sendMessage(key, *request, queueRole(*effect));
        }
    }
    // A get of the transport key is answered locally, connected or not, and after the block above
    // has released commLock.
    if (requestType == 1 && address == kTransportKey)
        reportTransport();
}

std::optional<std::size_t> KNCDevice::longestRequestText() const
{
    return HTTPRequestWriter::kMaxRequestLength;
}

std::optional<KeyEffect> KNCDevice::keyEffect(const std::string& address) const
{
    return KNCTable::instance().effect(address);
}

void KNCDevice::analyseMessage(const char* reply, const std::string& key)
{
    // Only power answers say anything about the connection; replies to key presses are ignored.
    if (reply == nullptr || key != KNCTable::kPowerStatusKey)
        return;
    const bool readable = KncPowerAnswer::givesState(reply);
    // Once connected, every power answer is counted as readable or unreadable, the latter with a
    // limit. Before that an unreadable answer is simply ignored, so the device stays unconnected
    // until a readable one comes.
    if (isConnected()) {
        if (readable)
            readableAnswer(key);
        else
            unreadableAnswer(key, kUnreadablePollLimit);
        return;
    }
    // The order matters: markConnected() runs only for a readable answer, and disconnectNotified
    // is looked at after it. The panel is reported only if the marking succeeded and no disconnect
    // has been notified.
    if (readable && markConnected() && !disconnectNotified)
        reportTransport();
}

// The fixed panel of the disc player: play, pause, stop, previous, next.
void KNCDevice::reportTransport()
{
    TransportReceiveData panel(ipAddress, kTransportKey, ReceiveData::TransportState, deviceId, 5, true, true, true,
                               true, true, false, false, false, false, false, false, false, true, true);
    report(panel);
}

} // namespace TRLN_Communications
