// A KNC receiver's replies handed to the device under the address keys of
// their requests, without a network, with the controller's requests in
// between.
//
// Input: see ExchangeScript.h.

#include "ConsumingDeviceDelegate.h"
#include "ExchangeScript.h"

#include "Controller/Communications/KNC/KNCDevice.h"
#include "Controller/Communications/KNC/KNCTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace TRLN_Communications;
    ConsumingDeviceDelegate delegate;
    KNCDevice device(&delegate, 0x7F000001, 0x70001, "BD-1", "BD-1");
    for (const ExchangeScript::Step& step : ExchangeScript::read(FuzzInput(data, size))) {
        if (step.request) {
            device.sendRequest(step.request->kind, step.request->address, step.request->value);
            KNCTable::instance().requestBody(KNCDevice::keyForRequest(step.request->kind, step.request->address));
        } else {
            device.dataReceived(step.reply.data(), step.reply.size(), step.key);
        }
    }
    return 0;
}
