/*
 * Reports each value of an addressed meter notification as its own stream record and leaves other
 * received values to the DAZ base class.
 */
#include "Controller/Communications/DAZ/XUQDevice.h"

#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <mutex>

namespace TRLN_Communications {

XUQDevice::~XUQDevice()
{
    terminate();
}

void XUQDevice::startHandshake()
{
    // The plain opening lines, never the scene-type line.
    std::lock_guard<std::recursive_mutex> lock(commLock);
    for (const char* line : openingLines)
        sendLine(line);
}

bool XUQDevice::checkModelType(const char* productName) const
{
    // Null is ruled out first, because comparing a std::string with a null pointer is undefined.
    return productName && checkModelName == productName;
}

bool XUQDevice::receiveValue(const DAZParser& parser)
{
    // A notification without an address also goes to the base, since reportMeterValues builds its
    // prefix from that pointer.
    if (!parser.isNotifyMeter() || !parser.meter.address)
        return DAZDevice::receiveValue(parser);
    reportMeterValues(parser);
    return true;
}

void XUQDevice::reportMeterValues(const DAZParser& parser)
{
    const std::string prefix = std::string("@SCPMTR:") + parser.meter.address.get() + " ";
    for (std::size_t i = 0; i < parser.meter.values.size(); ++i) {
        // Three values at address A go out under "@SCPMTR:A 0", "@SCPMTR:A 1" and "@SCPMTR:A 2".
        NormalReceiveData record(0, prefix + std::to_string(i), ReceiveData::ValueStream, deviceId,
                                 parser.getMeter(i), std::string(), false);
        report(record);
    }
}

bool XUQDevice::isSignalMeterAddress(const std::string& address) const
{
    return address == "QRV:mtr_512/80001/meter";
}

} // namespace TRLN_Communications
