// What the file transfer takes from peers, without a network: answers to
// the file-send search through the discovery client into the transfer
// controller's peer list, and the upload peer's HTTP answers through the
// upload client into the controller's reports. Every listed peer must be
// one an upload can go to, the list stays within its bound, and one upload
// reports at most one outcome. The upload server reads its requests from a
// socket of its own and is left to its tests.
//
// Input: steps separated by lines "%%". A step's first line is
// "ksdp <sender address>" (the rest is one datagram from that sender) or
// "http" (the rest is one answer as the upload connection frames it).

#include "FuzzInput.h"

#include "Controller/Communications/FileTransfer/FTHTTPClient.h"
#include "Controller/Communications/FileTransfer/FTKSDPClient.h"
#include "Export/FileTransfer/ISCObserver.h"
#include "Export/FileTransfer/SCController.h"
#include "Platform/IPv4Address.h"

#include <string>

namespace {

using namespace TRLN_Communications;

// Counts the outcomes of uploads the controller reports.
class OutcomeCount : public ISCObserver
{
public:
    void sendCompleted() override { ++outcomes; }
    void sendForbidden() override { ++outcomes; }
    void otherUserAccessing() override { ++outcomes; }
    void sendMessageError() override { ++outcomes; }
    void serverUnavailable() override { ++outcomes; }
    void serverInternalError() override { ++outcomes; }
    void httpClientSocketError() override { ++outcomes; }

    int outcomes = 0;
};

void checkPeers(const SCController& controller)
{
    const std::vector<SCNode> nodes = controller.nodes();
    fuzzRequire(nodes.size() <= SCController::kMaxNodes, "the peer list stays within its bound");
    for (const SCNode& node : nodes) {
        fuzzRequire(Platform::IPv4Address::parse(node.address).has_value(), "a listed peer has an address");
        fuzzRequire(FTKSDPClient::parsePort(node.port).has_value(), "a listed peer has a port");
        fuzzRequire(!node.path.empty() && node.path.front() == '/'
                        && node.path.find_first_of(" ?#\r\n") == std::string::npos,
                    "a listed peer's path is a plain path");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OutcomeCount observer;
    SCController controller;
    controller.addObserver(&observer);
    {
        FTKSDPClient discovery(&controller);
        FTHTTPClient upload(&controller);
        for (const std::string_view step : FuzzInput::split(FuzzInput(data, size).text(), "\n%%\n")) {
            const std::string_view first = step.substr(0, step.find('\n'));
            const std::string body(first.size() < step.size() ? step.substr(first.size() + 1) : std::string_view());
            if (first.rfind("ksdp ", 0) == 0)
                discovery.dataReceived(body.data(), body.size(), std::string(first.substr(5)));
            else if (first == "http")
                upload.dataReceived(body.data(), body.size());
        }
        fuzzRequire(observer.outcomes <= 1, "an upload reports at most one outcome");
    }
    checkPeers(controller);
    controller.removeObserver(&observer);
    return 0;
}
