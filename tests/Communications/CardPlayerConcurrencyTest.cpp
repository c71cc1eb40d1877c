// The card players under load: the player state is written by the receive
// thread while other threads build commands and state records from it; no
// record is handed up under the communication lock or the player's own lock;
// and a device destroyed while replies keep coming stops its threads first.
// Run under ThreadSanitizer these also show that every read and write of the
// player state is ordered.

#include "Controller/Communications/DAZ/CardPlayer.h"
#include "Controller/Communications/Device/IDeviceDelegate.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "tests/Support/CardPlayerHarness.h"
#include "tests/Support/DazPeer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TRLN_Communications::CardPlayer;
using TRLN_Communications::DAZDevice;
using TRLN_Communications::DeviceFactory;
using TRLN_Communications::ReceiveData;

// Counts the records; every few records it checks, from another thread, that
// the communication lock is free, and asks the device for a state record
// from inside the call, which would never return if the player's lock were
// held.
class CheckingDelegate : public TRLN_Communications::IDeviceDelegate
{
public:
    void messageReceived(ReceiveData* data) override
    {
        if (data->kind == ReceiveData::Connected)
            connected = true;
        if (data->kind == ReceiveData::Disconnected)
            lost = true;
        const int n = ++records;
        DAZDevice* const target = device.load();
        if (!target || n % 25 != 0 || reentered)
            return;
        auto probe = std::async(std::launch::async, [target] { return target->meterAddresses().size(); });
        if (probe.wait_for(2s) != std::future_status::ready)
            lockHeld = true;
        probe.wait();
        reentered = true;
        target->sendRequest(CardPlayer::Get, CardPlayer::transportStateKey, std::string());
        reentered = false;
    }

    std::atomic<DAZDevice*> device{nullptr};
    std::atomic<int> records{0};
    std::atomic<bool> connected{false};
    std::atomic<bool> lost{false};
    std::atomic<bool> lockHeld{false};

private:
    static thread_local bool reentered;
};

thread_local bool CheckingDelegate::reentered = false;

struct Load
{
    int family;
    std::string replies;                // flooded by the peer, each writing the player state
    std::vector<std::pair<int, std::string>> requests; // each reading it
};

const Load loads[] = {
    {DeviceFactory::QRV,
     "NOTIFY event QRV:AudioPlayerSetCurrentSong \"dirpath=0/1|dirname=A|fileindex=1|filename=b.wav\"\n"
     "OK event QRV:AudioPlayerSetCurrentDir \"dirpath=0|dirname=|subdirnum=3|filenum=20\"\n"
     "OK event QRV:AudioPlayerGetFileNameList \"fileindex=0-1|filename0=a=b.wav|filename1=c\"\n"
     "NOTIFY event QRV:AudioPlayerSetPlayMode \"playmode=all\"\n"
     "NOTIFY event QRV:AudioPlayerTransport \"operation=play\"\n"
     "OK event QRV:AudioPlayerSetCurrentDir \"dirpath=0/2|dirname=B|subdirnum=0|filenum=9\"\n",
     {{CardPlayer::ListPage, "0"}, {CardPlayer::ListPlay, "4"}, {CardPlayer::Repeat, ""},
      {CardPlayer::Shuffle, ""}, {CardPlayer::Get, CardPlayer::playInfoKey}, {CardPlayer::Get, CardPlayer::listInfoKey}}},
    {DeviceFactory::QJW,
     "NOTIFY event QRV:Media \"sdcard=extracted\"\n"
     "OK event QRV:AudioPlayerSetCurrentDir \"dirpath=0/1|dirname=A|subdirnum=0|filenum=4\"\n"
     "NOTIFY event QRV:AudioPlayerSetPlayMode \"playmode=shuffle\"\n"
     "OK event QRV:AudioPlayerGetDirNameList \"dirindex=0-0|dirname0=x\"\n",
     {{CardPlayer::ListPage, "8"}, {CardPlayer::ListPlay, "1"}, {CardPlayer::Shuffle, ""},
      {CardPlayer::Get, CardPlayer::playInfoKey}}},
    {DeviceFactory::ZGN,
     "NOTIFY set PROC:Setup/0/SDPlay/Type 5 0 1\n"
     "NOTIFY set PROC:Setup/0/SDPlay/Path 5 0 \"x=y.wav\"\n"
     "NOTIFY event PROC:AudioPlayerSetCurrentSong index=6\n"
     "NOTIFY event PROC:AudioPlayerTransport operation=play\n"
     "NOTIFY setn PROC:Setup/0/SDPlay/Type 7 0 2\n"
     "NOTIFY event PROC:AudioPlayerTransport operation=next\n",
     {{CardPlayer::Next, ""}, {CardPlayer::Previous, ""}, {CardPlayer::Play, ""},
      {CardPlayer::Get, CardPlayer::listInfoKey}, {CardPlayer::Get, CardPlayer::playInfoKey}}},
};

class CardPlayerUnderLoad : public ::testing::TestWithParam<Load>
{
};

TEST_P(CardPlayerUnderLoad, RepliesAndRequestsShareThePlayerStateSafely)
{
    const Load& load = GetParam();
    DazPeer peer;
    CheckingDelegate delegate;
    auto device = CardPlayerHarness::make(load.family, &delegate, peer.hostAddress());
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->initialize());
    ASSERT_TRUE(peer.accept());
    device->start();
    for (const std::string& line : CardPlayerHarness::openingReplies(load.family))
        peer.send(line + "\n");
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!delegate.connected && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(delegate.connected);
    delegate.device = device.get();

    std::atomic<bool> running{true};
    std::thread flood([&] {
        while (running && peer.trySend(load.replies)) {
        }
    });
    // The peer reads what the device sends, so that no send stalls.
    std::thread drain([&] {
        while (running)
            peer.receiveAll(20ms);
    });
    const auto request = [&] {
        for (int round = 0; round < 200; ++round) {
            for (const auto& [kind, value] : load.requests) {
                const bool get = kind == CardPlayer::Get;
                device->sendRequest(kind, get ? value : std::string(CardPlayer::listInfoKey),
                                    get ? std::string() : value);
                device->sendRequest(kind, CardPlayer::transportKey, get ? std::string() : value);
            }
        }
    };
    std::thread other(request);
    request();
    other.join();

    // Destroyed while replies still arrive: nothing is reported afterwards.
    delegate.device = nullptr;
    device.reset();
    const int reported = delegate.records;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(delegate.records, reported);
    running = false;
    flood.join();
    drain.join();

    EXPECT_GT(reported, 100);
    EXPECT_FALSE(delegate.lockHeld) << "a record was handed up under the communication lock";
    EXPECT_FALSE(delegate.lost) << "the device kept up with the load";
}

INSTANTIATE_TEST_SUITE_P(Families, CardPlayerUnderLoad, ::testing::ValuesIn(loads),
                         [](const ::testing::TestParamInfo<Load>& info) {
                             return info.param.family == DeviceFactory::ZGN   ? std::string("ZGN")
                                    : info.param.family == DeviceFactory::QJW ? std::string("QJW")
                                                                               : std::string("QRV");
                         });

} // namespace
