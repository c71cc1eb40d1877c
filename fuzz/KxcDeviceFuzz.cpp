// A KXC receiver's replies (HTTP responses with JSON bodies, album-art
// images) handed to the device under the address keys of their requests,
// without a network, with the controller's requests in between; every JSON
// body that parses stays within the depth bound.
//
// Input: see ExchangeScript.h.

#include "ConsumingDeviceDelegate.h"
#include "ExchangeScript.h"

#include "Controller/Communications/Http/HTTPResponseReader.h"
#include "Controller/Communications/KXC/KXCDevice.h"
#include "Controller/Communications/KXC/KxcJson.h"

#include <utility>
#include <vector>

namespace {

using namespace TRLN_Communications;

std::size_t depthOf(const BaseJSON::Tree& tree)
{
    std::size_t deepest = 0;
    std::vector<std::pair<const BaseJSON::Tree*, std::size_t>> open{{&tree, 0}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        for (const auto& child : *node)
            open.emplace_back(&child.second, depth + 1);
    }
    return deepest;
}

void checkBody(std::string_view reply)
{
    const std::optional<HTTPResponseReader::Response> response =
        HTTPResponseReader::read(reply.data(), reply.size(), KXCDevice::kJsonBodyLimit);
    BaseJSON::Tree tree;
    if (response && KxcJson::parse(response->body, tree))
        fuzzRequire(depthOf(tree) <= KxcJson::kMaxDepth + 1, "a body that parses nests within the bound");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ConsumingDeviceDelegate delegate;
    KXCDevice device(&delegate, 0x7F000001, 0x60001, "RX-1", KXCDevice::kGenericModelName);
    for (const ExchangeScript::Step& step : ExchangeScript::read(FuzzInput(data, size))) {
        if (step.request) {
            device.sendRequest(step.request->kind, step.request->address, step.request->value);
            continue;
        }
        checkBody(step.reply);
        device.dataReceived(step.reply.data(), step.reply.size(), step.key);
    }
    for (const std::string id : {"NET RADIO", "hdmi1", ""})
        device.getInputName(id);
    return 0;
}
