/*
 * Adds two things to the DAZ traffic: battery queries sent with the keep-alive, and the conversion
 * of battery replies and link-quality meters into stream records with the value 0 or 1. The model
 * name fixes the number of slots at construction, and zero slots turn the polling off. Input that
 * is neither of the two goes on to DAZDevice, so the overrides extend the base behaviour.
 */
#include "Controller/Communications/ZK/ZKWAPDevice.h"

#include "Controller/Communications/ReceiveData/NormalReceiveData.h"

#include <cstring>

namespace TRLN_Communications {

namespace {

const char* const batteryAddress = "ZK:Mic_Battery/Id/Level";
const char* const linkQualityMeter = "ZK:MicLinkQualityRssi";
const char* const meterPrefix = "@SCPMTR:";

bool isNamed(const DAZParser::Text& address, const char* name)
{
    // The null test must come first, as strcmp needs a valid string.
    return address && std::strcmp(address.get(), name) == 0;
}

} // namespace

// The slot count is taken through getModelName() because the modelName parameter has already been
// moved into the base by then.
ZKWAPDevice::ZKWAPDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId,
                         std::string modelName, std::string checkModelName, bool recalltFlag)
    : DAZDevice(delegate, ipAddress, deviceId, std::move(modelName), std::move(checkModelName), recalltFlag),
      m_microphoneSlots(microphoneSlotsOf(getModelName()))
{
}

ZKWAPDevice::~ZKWAPDevice()
{
    // Called here because after this body virtual calls no longer reach this class's overrides.
    terminate();
}

int ZKWAPDevice::microphoneSlotsOf(const std::string& modelName)
{
    if (modelName == kEightMicrophoneModel)
        return 16;
    if (modelName == kSixteenMicrophoneModel)
        return 32;
    return 0;
}

void ZKWAPDevice::sendKeepAlive()
{
    if (terminated)
        return;
    // Held through the base keep-alive as well; the mutex is recursive, so the same thread can
    // lock it again there.
    std::lock_guard<std::recursive_mutex> lock(commLock);
    if (communication && m_microphoneSlots > 0) {
        std::string gets;
        // Slot 0 gives the line "gett ZK:Mic_Battery/Id/Level 0 0".
        for (int slot = 0; slot < m_microphoneSlots; ++slot)
            gets += std::string("gett ") + batteryAddress + " " + std::to_string(slot) + " 0\n";
        sendLine(gets);
    }
    DAZDevice::sendKeepAlive();
}

bool ZKWAPDevice::receiveValue(const DAZParser& parser)
{
    if (parser.isResGetTCmd() && isNamed(parser.addr.address, batteryAddress))
        return reportBattery(parser);
    if (parser.isNotifyMeter() && isNamed(parser.meter.address, linkQualityMeter)) {
        reportLinkQuality(parser);
        return true;
    }
    return DAZDevice::receiveValue(parser);
}

// A battery reply counts as handled even when it makes no record. A level
// that is not above the limit, a negative one included, is not sufficient.
bool ZKWAPDevice::reportBattery(const DAZParser& parser)
{
    const std::optional<std::int32_t> slot = DAZParser::leadingNumber(parser.addr.x.get());
    const char* level = parser.getAddrParamToStringAt(0);
    if (!slot || *slot < 0 || !level || !parser.addr.key)
        return true;
    // A level without a leading number counts as 0. With the limit of 39, a level of 39 reports 0
    // and 40 reports 1.
    const std::int32_t value = DAZParser::leadingNumber(level).value_or(0);
    NormalReceiveData record(0, parser.addr.key.get(), ReceiveData::ValueStream, deviceId,
                             value > kSufficientBattery ? 1 : 0, std::string(), false);
    report(record);
    return true;
}

void ZKWAPDevice::reportLinkQuality(const DAZParser& parser)
{
    // The record's key is the meter key with the value's index: the second value is reported as
    // "@SCPMTR:ZK:MicLinkQualityRssi 1".
    const std::string stem = std::string(meterPrefix) + parser.meter.address.get() + " ";
    for (std::size_t i = 0; i < parser.meter.values.size(); ++i) {
        NormalReceiveData record(0, stem + std::to_string(i), ReceiveData::ValueStream, deviceId,
                                 parser.getMeter(i) != 0 ? 1 : 0, std::string(), false);
        report(record);
    }
}

} // namespace TRLN_Communications
