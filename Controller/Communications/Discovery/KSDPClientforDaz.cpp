/*
 * Broadcasts the request from the send half and turns each answer into a device report. An answer
 * passes the source filter, the parser, the header checks, the model lookup and the id synthesis
 * in that order, and a failure at any step drops it silently. The model table is shared between
 * the receive thread and whoever replaces it, so every access takes modelTableMutex_.
 */
#include "Controller/Communications/Discovery/KSDPClientforDaz.h"

#include "Controller/Communications/Discovery/IKsdpDelegate.h"
#include "Controller/Communications/Discovery/KSDPBase.h"
#include "Controller/Communications/Discovery/KSDPParserDaz.h"
#include "Platform/IPv4Address.h"

#include <algorithm>
// GCC 12 reports false "may be used uninitialized" warnings inside the
// library's regular-expression code at higher optimisation levels.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace TRLN_Communications {

using Platform::SocketAddress;

namespace {

constexpr std::uint32_t kMaxUnitValue = 0xFFFF;
constexpr std::int64_t kFirstKsdpId = 0x10000;
// With units up to 0xFFFF, this range admits model numbers 1 to 0xFF: model 0 stays below 0x10000,
// and 0x100 starts above the end.
constexpr std::int64_t kLastKsdpId = 0xFFFFFF;
// More hexadecimal digits than this cannot be a unit value.
constexpr std::size_t kMaxUnitDigits = 8;

// The unit value of a unit text; none when it has neither form.
std::optional<std::uint32_t> unitValue(const std::string& unitText)
{
    // Compiled once, on first use. The first form has no end anchor, so text may follow its
    // digits; the second must match the whole text.
    static const std::regex pattern("^K([A-Fa-f0-9]+)|(^[1-4]{1}[AB]*$)");
    std::smatch match;
    try {
        if (!std::regex_search(unitText, match, pattern))
            return std::nullopt;
    } catch (const std::regex_error&) {
        // A search that the library gives up on counts as no unit, so the exception does not reach
        // the receive thread.
        return std::nullopt;
    }
    // Just one of the two groups takes part in a match, depending on the form.
    const std::string digits = match[1].matched ? match[1].str() : match[2].str();
    // Eight hexadecimal digits fit 32 bits, so stoul cannot throw out of range. Leading zeros
    // count too: K000000001 has nine digits and is refused.
    if (digits.empty() || digits.size() > kMaxUnitDigits)
        return std::nullopt;
    return static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
}

} // namespace

// The base gets no communication delegate, because the datagramReceived override reports to
// delegate_ instead.
KSDPClientforDaz::KSDPClientforDaz(IKsdpDelegate* delegate)
    : KSDPClientCommunication(nullptr)
    , delegate_(delegate)
{
}

KSDPClientforDaz::~KSDPClientforDaz()
{
    terminate();
}

bool KSDPClientforDaz::sendThread()
{
    return sendNodeDetectionMessage() >= 0;
}

void KSDPClientforDaz::datagramReceived(const SocketAddress& source, const char* data, std::size_t length)
{
    if (delegate_ == nullptr || !isAcceptedSource(source))
        return;
    KSDPParserDaz parser;
    if (parser.parse(data, length) != KSDPParser::kSuccess)
        return;
    const KSDPBase base = parser.getBase();
    // Converted to network order once, for both the comparison with the packet's address and the
    // report.
    const std::uint32_t sourceAddress = Platform::IPv4Address::toNetworkOrder(source.address());
    if (base.isResponse != 1 || base.serviceName != KSDPBase::kServiceDaz
        || base.addressFamily != KSDPBase::kAddressFamilyIPv4 || base.ipv4Address() != sourceAddress)
        return;
    const std::optional<ModelData> model = findModel(parser.getModelName());
    if (!model || !model->hasKsdpModelNumber())
        return;
    const std::optional<std::uint32_t> deviceId =
        synthesizeDeviceId(model->modelNoForSynthesizing, parser.getUnitText());
    if (deviceId)
        delegate_->addDeviceForKSDP(*deviceId, sourceAddress, parser.getModelName());
}

void KSDPClientforDaz::initialize(std::uint32_t ipAddress, std::uint32_t subnetMask)
{
    KSDPClientCommunication::initialize(ipAddress, subnetMask, KSDPBase::kServiceDaz);
}

void KSDPClientforDaz::setModelTable(const std::vector<ModelData>& table)
{
    std::lock_guard<std::mutex> lock(modelTableMutex_);
    modelTable_ = table;
}

std::vector<ModelData> KSDPClientforDaz::modelTable() const
{
    std::lock_guard<std::mutex> lock(modelTableMutex_);
    return modelTable_;
}

std::optional<std::uint32_t> KSDPClientforDaz::synthesizeDeviceId(std::int32_t modelNo, const std::string& unitText)
{
    const std::optional<std::uint32_t> unit = unitValue(unitText);
    if (!unit || *unit > kMaxUnitValue)
        return std::nullopt;
    // Computed in 64 bits so that no model number can overflow before the range check. Model 0x12
    // with unit 2B gives 0x12002B; a negative model number falls below the range.
    const std::int64_t id = static_cast<std::int64_t>(modelNo) * 0x10000 + *unit;
    if (id < kFirstKsdpId || id > kLastKsdpId)
        return std::nullopt;
    return static_cast<std::uint32_t>(id);
}

std::optional<ModelData> KSDPClientforDaz::findModel(const std::string& modelName) const
{
    std::lock_guard<std::mutex> lock(modelTableMutex_);
    // The name must match exactly, case included, and the first of several equal rows wins.
    const auto row = std::find_if(modelTable_.begin(), modelTable_.end(),
                                  [&](const ModelData& model) { return model.modelName == modelName; });
    if (row == modelTable_.end())
        return std::nullopt;
    // Returns a copy, so the lock is already released when the delegate is called.
    return *row;
}

} // namespace TRLN_Communications
