/*
 * Adds a switch to access-id addressing to the QRV opening exchange. The constructor makes the
 * confirmation a required status bit, startHandshake asks for it after the base exchange, and
 * checkDeviceStatus sets the bit when the reply comes in.
 */
#include "Controller/Communications/QRV/QJWDevice.h"

#include "Controller/Communications/QRV/QRVParser.h"

#include <optional>

namespace TRLN_Communications {

QJWDevice::QJWDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId,
                     std::string modelName, std::string checkModelName, bool levelSuffix, bool recalltFlag)
    : QRVDevice(delegate, ipAddress, deviceId, std::move(modelName), std::move(checkModelName), recalltFlag),
      m_levelSuffix(levelSuffix)
{
    requiredStatusBits |= AddressModeSet;
}

QJWDevice::~QJWDevice()
{
    terminate();
}

void QJWDevice::startHandshake()
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    QRVDevice::startHandshake();
    sendLine("event QRV:_ParameterSetAddressMode \"accessid\"\n");
}

void QJWDevice::checkDeviceStatus(const DAZParser& parser)
{
    QRVDevice::checkDeviceStatus(parser);
    // A parser of another type gives null here and leaves the bit as it was.
    const auto* qrv = dynamic_cast<const QRVParser*>(&parser);
    if (qrv && qrv->isResParameterSetAddressMode())
        statusBits |= AddressModeSet;
}

void QJWDevice::addMeter(const std::string& meterKey)
{
    // A key that yields no meter address adds no meter.
    if (const std::optional<std::string> address = meterAddressOf(meterKey))
        addMeterAddress(m_levelSuffix ? *address + " level" : *address);
}

} // namespace TRLN_Communications
