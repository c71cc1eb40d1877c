// One datagram on the meter port: through the KMDP parser, and through a
// meter-stream device before and after its opening exchange. A datagram
// without the KMDP mark must never take part in the opening exchange.

#include "ConsumingDeviceDelegate.h"
#include "FuzzInput.h"

#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/KMDP/KMDPPacket.h"
#include "Controller/Communications/KMDP/KMDPParser.h"
#include "Controller/Communications/KMDP/ZNDevice.h"

#include <string>

namespace {

using TRLN_Communications::DAZDevice;
using TRLN_Communications::ZNDevice;
namespace KMDP = TRLN_Communications::KMDP;

// Volatile, so the compiler must perform each write and can't drop the reads that feed it.
volatile std::size_t sink = 0;

void parse(const std::uint8_t* data, std::size_t size)
{
    KMDP::KMDPParser parser;
    // An empty input goes in as a null pointer with size 0, so the parser has to cope with that
    // pair.
    const int result = parser.parse(size == 0 ? nullptr : data, size);
    fuzzRequire(result == KMDP::KMDPParser::Complete || result == KMDP::KMDPParser::Incomplete,
                "the parser answers complete or incomplete");
    // Items are walked after an incomplete result too, so whatever the parser kept must already be
    // well formed.
    for (const auto& item : parser.items()) {
        for (const auto& element : item->elements) {
            fuzzRequire(element.size() == item->elementSize, "every element has the item's element size");
            for (std::uint8_t byte : element)
                sink = sink + byte;
        }
    }
}

// A mixer whose meters 3/0, 3/2 and 7/1 are registered.
std::unique_ptr<ZNDevice> meterDevice(ConsumingDeviceDelegate& delegate, bool connect)
{
    auto device = std::make_unique<ZNDevice>(&delegate, 0x7F000001, 9, "ZN5", "ZN5", 0x0100007F, false);
    // Registered before any opening reply, so the unconnected device knows these meters too.
    for (const char* key : {"MIXER:Meter/{action} 0 3 0", "MIXER:Meter/{action} 0 3 2", "MIXER:Meter/{action} 1 7 1"})
        device->sendRequest(DAZDevice::GetParameter, std::string("@SCPMTR:") + key, "");
    if (connect) {
        for (const char* reply : {"OK devstatus runmode normal\n", "OK devinfo productname ZN5\n",
                                  "OK scpmode encoding utf8\n", "OK scpmode keepalive 10000\n",
                                  "OK scpmode valuetype raw\n"})
            device->dataReceived(reply, std::char_traits<char>::length(reply));
        // Without this check, a failed opening would go unnoticed and the connected case would
        // only repeat the unconnected one.
        fuzzRequire(device->isConnected(), "the opening replies connect the mixer");
    }
    return device;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    parse(data, size);
    const FuzzInput input(data, size);
    {
        // Declared before the device that holds its address, so it is destroyed after it.
        ConsumingDeviceDelegate delegate;
        auto opening = meterDevice(delegate, false);
        opening->datagramReceived(input.data(), input.size());
        fuzzRequire(!opening->isConnected(), "a datagram never completes the opening exchange");
        // The count starts before meterDevice runs, so registering the three meters must report
        // nothing either.
        if (!KMDP::checkMagic(data, size))
            fuzzRequire(delegate.count() == 0, "a datagram without the mark reports nothing while opening");
    }
    // A fresh delegate and device keep the first delivery from affecting this one. No property is
    // checked here afterwards; the run only has to get through the datagram.
    ConsumingDeviceDelegate delegate;
    auto connected = meterDevice(delegate, true);
    connected->datagramReceived(input.data(), input.size());
    return 0;
}
