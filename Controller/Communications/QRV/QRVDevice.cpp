/*
 * Joins the generic DAZ device to the card player: requests and received lines go to the DAZ base
 * first, and reach the player only when the base does not take them. The player writes its records
 * and follow-up requests into a DeviceOutcome, which deliver hands on once the player lock is
 * free.
 */
#include "Controller/Communications/QRV/QRVDevice.h"

#include "Controller/Communications/DAZ/CardPlayer.h"
#include "Controller/Communications/Device/DeviceOutcome.h"
#include "Controller/Communications/QRV/QRVParser.h"
#include "Controller/Communications/QRV/QRVTable.h"

namespace TRLN_Communications {

QRVDevice::~QRVDevice()
{
    terminate();
}

void QRVDevice::analyseMessage(const char* line)
{
    QRVParser parser;
    analyseWith(parser, line);
}

void QRVDevice::startHandshake()
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    for (const char* line : openingLines)
        sendLine(line);
}

void QRVDevice::openingExchangeComplete()
{
    DeviceOutcome outcome;
    QRVPlayer::requestState(outcome);
    deliver(outcome);
}

bool QRVDevice::makeCommand(int requestType, const std::string& address, const std::string& value,
                            std::string& command)
{
    if (DAZDevice::makeCommand(requestType, address, value, command))
        return true;
    // Only a get of a state key locks this. It is taken before the player lock and held until
    // after deliver, so building and delivering the record form one step towards the receive
    // thread.
    std::unique_lock<std::recursive_mutex> receiving(receiveLock(), std::defer_lock);
    if (requestType == CardPlayer::Get && CardPlayer::isStateRequest(address))
        receiving.lock();
    DeviceOutcome outcome;
    bool made = false;
    {
        std::lock_guard<std::mutex> player(m_playerLock);
        made = m_player.makeCommand(requestType, address, value, command, outcome);
    }
    deliver(outcome);
    return made;
}

std::optional<KeyEffect> QRVDevice::keyEffect(const std::string& address) const
{
    if (const std::optional<KeyEffect> player = QRVTable::effect(address))
        return player;
    return DAZDevice::keyEffect(address);
}

bool QRVDevice::receiveValue(const DAZParser& parser)
{
    if (DAZDevice::receiveValue(parser))
        return true;
    // Player replies are recognised by QRVParser alone, so a line parsed by another type is not
    // taken.
    const auto* qrv = dynamic_cast<const QRVParser*>(&parser);
    if (!qrv)
        return false;
    DeviceOutcome outcome;
    bool taken = false;
    {
        std::lock_guard<std::mutex> player(m_playerLock);
        taken = m_player.receive(*qrv, outcome);
    }
    deliver(outcome);
    return taken;
}

} // namespace TRLN_Communications
