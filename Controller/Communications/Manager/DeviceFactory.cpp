/*
 * Maps a family code to its device class and answers the few questions whose answer depends on
 * that class. createDevice passes the shared parameter set on to the constructor of the chosen
 * class, and the caller owns the unconnected result. The other functions keep no state beyond a
 * fixed family list, and inputName recognises a device by its type instead of by a family code.
 */
#include "Controller/Communications/Manager/DeviceFactory.h"

#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/DAZ/JHXDevice.h"
#include "Controller/Communications/DAZ/JVTDevice.h"
#include "Controller/Communications/DAZ/JWJVDevice.h"
#include "Controller/Communications/DAZ/JanteaDevice.h"
#include "Controller/Communications/DAZ/XUQDevice.h"
#include "Controller/Communications/DAZ/ZHDevice.h"
#include "Controller/Communications/KMDP/ZNDevice.h"
#include "Controller/Communications/KNC/KNCDevice.h"
#include "Controller/Communications/KXC/KXCDevice.h"
#include "Controller/Communications/DAZ/ZUBDevice.h"
#include "Controller/Communications/QRV/QJWDevice.h"
#include "Controller/Communications/QRV/QRVDevice.h"
#include "Controller/Communications/VOV/IDKSDevice.h"
#include "Controller/Communications/VOV/VOVDevice.h"
#include "Controller/Communications/ZGN/ZGNDevice.h"
#include "Controller/Communications/ZK/ZKDevice.h"
#include "Controller/Communications/ZK/ZKWAPDevice.h"

#include <cstdlib>
#include <cstring>

namespace TRLN_Communications {

namespace {

// A port number in decimal, 1 to 65535, nothing else.
std::optional<std::uint16_t> portNumber(const char* text)
{
    // The length test keeps the conversion below from overflowing, and the digit test refuses
    // signs, blanks and trailing text. Leading zeros pass as long as five characters are not
    // exceeded: 00080 becomes 80.
    if (!text || !*text || std::strlen(text) > 5 || std::strspn(text, "0123456789") != std::strlen(text))
        return std::nullopt;
    const long number = std::strtol(text, nullptr, 10);
    // Five digits can still be too large: 70000 passes the test above and is refused here.
    if (number < 1 || number > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(number);
}

// The DAZ families share one constructor shape.
template <class D>
std::unique_ptr<Device> makeDazFamily(const DeviceFactory::Parameters& p)
{
    // A class used with this helper must take exactly these six arguments in this order; one with
    // another constructor needs its own case in createDevice.
    return std::make_unique<D>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName, p.recalltFlag);
}

} // namespace

std::unique_ptr<Device> DeviceFactory::createDevice(int family, const Parameters& p)
{
    // The codes arrive as a plain int, so a value outside the enumeration is possible and ends in
    // the default case.
    switch (family) {
    case DAZ:
        return makeDazFamily<DAZDevice>(p);
    case XUQ:
        return makeDazFamily<XUQDevice>(p);
    case JWJV:
        return makeDazFamily<JWJVDevice>(p);
    case ZUB:
        return makeDazFamily<ZUBDevice>(p);
    case ZH:
        return makeDazFamily<ZHDevice>(p);
    case JVT:
        return makeDazFamily<JVTDevice>(p);
    case JHX:
        return makeDazFamily<JHXDevice>(p);
    case JANTEA:
        return makeDazFamily<JanteaDevice>(p);
    case ZK:
        return makeDazFamily<ZKDevice>(p);
    case ZKWAP:
        return makeDazFamily<ZKWAPDevice>(p);
    case VOV:
        return std::make_unique<VOVDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName);
    case IDKS:
        return std::make_unique<IDKSDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName);
    case ZN:
        // Besides the recall flag this constructor takes the local address, which stays in network
        // byte order while ipAddress is in host order.
        return std::make_unique<ZNDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName,
                                          p.localAddress, p.recalltFlag);
    case KXC:
        // The port is looked up at each creation, so a changed variable affects receivers created
        // later and not those already built.
        return std::make_unique<KXCDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName,
                                           kxcPort());
    case KNC:
        return std::make_unique<KNCDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName);
    case QRV:
        return makeDazFamily<QRVDevice>(p);
    case QJW:
        // The one family here that is given the registry record's flag, placed before the recall
        // flag; both are booleans, so swapping them would still compile.
        return std::make_unique<QJWDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName,
                                           p.registryFlag, p.recalltFlag);
    case ZGN:
        return makeDazFamily<ZGNDevice>(p);
    // Each further family gets its case here when its device class joins
    // the program.
    default:
        return nullptr;
    }
}

const std::vector<DeviceFactory::Family>& DeviceFactory::families()
{
    // Kept by hand beside the switch in createDevice: a family added there must be added here too,
    // at the place its code gives it.
    static const std::vector<Family> all = {QRV, QJW, XUQ,  DAZ, JWJV, ZUB, KXC, KNC,   VOV,
                                            ZH,  JVT, JHX, ZK,  IDKS, ZGN, ZN,  ZKWAP, JANTEA};
    return all;
}

std::uint16_t DeviceFactory::kxcPort()
{
    // An unset variable gives a null text, which portNumber turns into none, just as it does an
    // empty or malformed value; the default port then applies.
    return portNumber(std::getenv(kKxcPortVariable)).value_or(KXCDevice::kPort);
}

bool DeviceFactory::actsOnListRequest(int family, int requestKind)
{
    // The request kind matters for ZGN alone; for another family the answer is true without
    // looking at it, even for an unknown code.
    return family != ZGN || ZGNDevice::actsOnListRequest(requestKind);
}

std::optional<std::string> DeviceFactory::inputName(int discoveryKind, const Device& device, const std::string& inputId)
{
    // A receiver at a manual address answers from its input names; a card
    // player found where its family is found answers "SD Card" whatever the
    // input. A plain DAZ device names none.
    constexpr int sdp = 0;
    // These numbers must stay equal to the discovery kinds the device manager passes in.
    constexpr int ksdp = 1;
    constexpr int manualIp = 2;
    // The cast also succeeds for classes derived from the named one, so a subclass gets the same
    // answer.
    const bool matrixPlayer = dynamic_cast<const QRVDevice*>(&device) != nullptr;
    const bool enginePlayer = dynamic_cast<const ZGNDevice*>(&device) != nullptr;
    if (discoveryKind == manualIp) {
        // This return comes before the card player test, so a receiver's own answer is final.
        // Found by SDP or KSDP, the same receiver gives none.
        if (const auto* receiver = dynamic_cast<const KXCDevice*>(&device))
            return receiver->getInputName(inputId);
    }
    // A QRV device found by KSDP, or a ZGN device found by SDP, matches neither half and gives
    // none.
    if ((matrixPlayer && (discoveryKind == sdp || discoveryKind == manualIp))
        || (enginePlayer && (discoveryKind == ksdp || discoveryKind == manualIp)))
        return std::string("SD Card");
    return std::nullopt;
}

} // namespace TRLN_Communications
