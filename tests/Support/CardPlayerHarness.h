#pragma once

#include "Controller/Communications/DAZ/CardPlayer.h"
#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/Device/Device.h"
#include "Controller/Communications/Manager/DeviceFactory.h"
#include "Controller/Communications/ReceiveData/ListInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/PlayInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/TransportReceiveData.h"
#include "tests/Support/ReceiverRecordLog.h"
#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/SimulatorOptions.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The card-player devices (matrix processors and mixing engines) as tests
// use them: built by the factory, connected through a simulator or, with no
// transport at all, by feeding them the opening replies; and their records
// written out as one comparable text each.
namespace CardPlayerHarness {

using TRLN_Communications::DAZDevice;
using TRLN_Communications::DeviceFactory;

inline const char* productOf(int family)
{
    return family == DeviceFactory::ZGN ? "ZGM-1" : family == DeviceFactory::QJW ? "QMX-64" : "QMX-8";
}

// A new device of the family, not yet connected.
inline std::unique_ptr<DAZDevice> make(int family, TRLN_Communications::IDeviceDelegate* delegate,
                                       std::uint32_t ipAddress, bool levelSuffix = false, bool recallt = true)
{
    DeviceFactory::Parameters parameters;
    parameters.delegate = delegate;
    parameters.ipAddress = ipAddress;
    parameters.deviceId = 0x10002u;
    parameters.modelName = parameters.checkModelName = productOf(family);
    parameters.registryFlag = levelSuffix;
    parameters.recalltFlag = recallt;
    std::unique_ptr<TRLN_Communications::Device> device = DeviceFactory::createDevice(family, parameters);
    auto* daz = dynamic_cast<DAZDevice*>(device.get());
    if (!daz)
        return nullptr;
    device.release();
    return std::unique_ptr<DAZDevice>(daz);
}

// Every opening reply the family needs, in order.
inline std::vector<std::string> openingReplies(int family)
{
    std::vector<std::string> lines = {"OK devstatus runmode normal",
                                      std::string("OK devinfo productname \"") + productOf(family) + "\"",
                                      "OK scpmode encoding utf8", "OK scpmode keepalive 10000",
                                      "OK scpmode valuetype raw"};
    if (family == DeviceFactory::QJW)
        lines.push_back("OK event QRV:_ParameterSetAddressMode \"accessid\"");
    return lines;
}

inline void feed(DAZDevice& device, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        device.dataReceived(line.data(), line.size());
}

// A device with no transport made connected by its opening replies; what it
// sends by itself goes nowhere.
inline std::unique_ptr<DAZDevice> connectedWithoutTransport(int family,
                                                            TRLN_Communications::IDeviceDelegate* delegate,
                                                            bool levelSuffix = false)
{
    auto device = make(family, delegate, 0x7F000002u, levelSuffix);
    if (device)
        feed(*device, openingReplies(family));
    return device;
}

// A simulated device of the family on `address`, with the sample card.
inline devsim::SimulatorOptions simulatorOptions(int family, const std::string& address)
{
    devsim::SimulatorOptions options;
    options.address = address;
    options.productName = productOf(family);
    options.card = devsim::PlayerCard::sample(family == DeviceFactory::ZGN ? devsim::PlayerCard::Player::Zgn
                                                                           : devsim::PlayerCard::Player::Qrv);
    return options;
}

// Waits (at most ten seconds) until the simulator has received the line
// `count` times.
inline bool waitForLineCount(const devsim::DeviceSimulator& simulator, const std::string& line, std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const auto lines = simulator.receivedLines();
        if (static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line)) >= count)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The command text of a request, or "<none>" when it makes none.
inline std::string command(DAZDevice& device, int kind, const std::string& address, const std::string& value)
{
    std::string text;
    return device.makeCommand(kind, address, value, text) && !text.empty() ? text : std::string("<none>");
}

// Every field of a record, in one line.
inline std::string describe(const TRLN_Communications::ReceiveData& record)
{
    using namespace TRLN_Communications;
    std::ostringstream out;
    out << "kind " << record.kind << " " << record.address << " @" << record.ipAddress << "/" << record.deviceId;
    if (const auto* play = dynamic_cast<const PlayInfoReceiveData*>(&record)) {
        out << " template " << play->playInfoTemplate << " repeat " << play->repeat << " shuffle " << play->shuffle
            << " status " << play->playbackStatus << " [" << play->repeatText << "|" << play->shuffleText << "|"
            << play->sourceText << "|" << play->extraText << "|" << play->titleText << "|" << play->subtitleText
            << "|" << play->timeText << "]";
    } else if (const auto* transport = dynamic_cast<const TransportReceiveData*>(&record)) {
        out << " template " << transport->transportTemplate << " flags " << transport->hasPlay << transport->hasPause
            << transport->hasStop << transport->hasPrevious << transport->hasNext << transport->hasRepeat
            << transport->hasShuffle;
        for (const bool flag : transport->extraFlags)
            out << flag;
    } else if (const auto* list = dynamic_cast<const ListInfoReceiveData*>(&record)) {
        out << " status " << list->listStatus << " layer " << list->layer << " total " << list->totalRows
            << " start " << list->startRow << " playing " << list->playingRow << " \"" << list->title << "\"";
        for (const ListInfoItem& row : list->items)
            out << " {" << row.text << " " << row.index << (row.folder ? " folder" : "")
                << (row.playable ? " playable" : "") << "}";
    } else if (const auto* value = dynamic_cast<const NormalReceiveData*>(&record)) {
        out << " value " << value->value << " \"" << value->text << "\" flag " << value->flag;
    } else {
        out << " \"" << record.modelName << "\"";
    }
    return out.str();
}

// Everything the gets of the three player keys answer, one line each: the
// player's state as its records show it.
inline std::string playerState(DAZDevice& device, ReceiverRecordLog& log)
{
    log.clear();
    for (const char* key : {TRLN_Communications::CardPlayer::playInfoKey, TRLN_Communications::CardPlayer::listInfoKey,
                            TRLN_Communications::CardPlayer::transportStateKey})
        device.sendRequest(TRLN_Communications::CardPlayer::Get, key, std::string());
    std::string text;
    for (const auto& entry : log.entries())
        text += describe(*entry.record) + "\n";
    log.clear();
    return text;
}

} // namespace CardPlayerHarness
