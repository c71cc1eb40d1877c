#include "Controller/Communications/DAZ/XUQDevice.h"

#include "Controller/Communications/DAZ/DAZCommunication.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <array>
#include <cstring>
#include <mutex>

namespace TRLN_Communications {

void XUQDevice::startHandshake()
{
    static const std::array<const char*, 5> openingLines = {"devstatus runmode\n", "devinfo productname\n",
                                                            "scpmode encoding utf8\n", "scpmode keepalive 10000\n",
                                                            "scpmode valuetype raw\n"};
    std::lock_guard<std::recursive_mutex> lock(commLock);
    auto* transport = static_cast<DAZCommunication*>(communication.get());
    if (!transport)
        return;
    for (const char* line : openingLines)
        transport->sendMessage(line, std::strlen(line));
}

bool XUQDevice::checkModelType(const char* productName) const
{
    return productName && checkModelName == productName;
}

bool XUQDevice::receiveValue(const DAZParser& parser)
{
    if (!parser.isNotifyMeter() || !parser.meter.address)
        return DAZDevice::receiveValue(parser);
    reportMeterValues(parser);
    return true;
}

void XUQDevice::reportMeterValues(const DAZParser& parser)
{
    const std::string prefix = std::string("@SCPMTR:") + parser.meter.address.get() + " ";
    for (std::size_t i = 0; i < parser.meter.values.size(); ++i) {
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
