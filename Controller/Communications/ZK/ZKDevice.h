#pragma once

#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/ZK/ZKCallLists.h"
#include "Controller/Communications/ZK/ZKStateTables.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TRLN_Communications {

class ReceiveData;
class ZKCommandParser;

// A conference microphone with a telephone: two SIP lines, USB, Bluetooth
// and analogue inputs, a conference of the lines, a contact book and the
// recent calls. On top of DAZ the telephone is driven by "event zk:..."
// commands whose text is a list of key=value pairs. The device sends them
// for the controller's call requests, follows the telephone's replies and
// notifications, keeps the call state of each input and reports every change
// as a value record (kind 2); the contact book and the recent calls are
// reported as list records (kinds 15 and 16) on request. The level meter of
// the input port becomes five activity flags.
//
// Threads and locks: requests come on any thread; events and meters are
// handled on the transport's receive thread. The telephone state and the
// row tables are read and changed only under the communication lock; the
// records a call produces are collected under it and handed to the delegate
// after it is released.
//
// The latest recent-call number asks only for the calls it adds since the
// last ask, and a run of such notifications asks once, after the last of
// them, so that a notification repeated many times costs one round of
// requests, not one per line.
class ZKDevice : public DAZDevice
{
public:
    // Request kinds of the telephone.
    enum CallRequest { ContactList = 61, RecentList = 62, Dial = 63, Dtmf = 64 };

    // The level above which an input counts as active.
    static constexpr std::int32_t kActiveLevel = 85;

    ZKDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId, std::string modelName,
             std::string checkModelName, bool recalltFlag);
    // Stops the transport while the whole device still exists.
    ~ZKDevice() override;

    // Kinds 7 and 8 as the DAZ device does; kinds 61 and 62 report the
    // contact or recent-call list; every other kind sends what makeCommand
    // builds.
    void sendRequest(int requestType, std::string address, std::string value) override;
    // What the address's form does (ZKKeyTable), the one classifier that
    // makeCommand follows too.
    std::optional<KeyEffect> keyEffect(const std::string& address) const override;
    // The command text of a request: a set or a get by the form of its
    // address (ZKKeyTable), the call requests by their kind; refuses
    // addresses that would break the line and values that would break the
    // event's quoted text.
    bool makeCommand(int requestType, const std::string& address, const std::string& value,
                     std::string& command) override;
    // After the opening replies are complete, asks for the call status and
    // the lists before the connection is reported.
    void checkDeviceStatus(const DAZParser& parser) override;
    bool receiveValue(const DAZParser& parser) override;
    // Starts the meters: a meter entry "address index" with a blank is
    // started at 1000 ms, a plain address at 50 ms; "\n" when there is none.
    void sendKeepAlive() override;

    // The start line of one meter-list entry.
    static std::string makeMeterStartCommand(const std::string& meter);
    // The status queries: call status, call configuration, Bluetooth.
    void requestCallStatus();
    // The latest recent-call number and every contact slot.
    void requestLists();

private:
    using Records = std::vector<std::unique_ptr<ReceiveData>>;

    void deliver(Records& records);
    void addValue(Records& records, std::string address, std::int32_t value, std::string text = std::string());
    void addList(Records& records, int requestType, const std::string& address);

    void handleEvent(const DAZParser& parser, Records& records);
    void handleCallStatus(const ZKCommandParser& event, Records& records);
    void handleInputState(std::size_t input, const std::string& state, Records& records);
    void handleCallStatusPair(const std::string& key, const std::string& value, Records& records);
    void handleCallConfig(const std::string& key, const std::string& value, Records& records);
    void handleBluetoothStatus(const std::string& state, Records& records);
    // Asks for the calls the latest call number has added since the last
    // ask, when a notification changed it. Under commLock.
    void requestChangedRecents();
    void linesCaughtUp() override;
    void reportInputActivity(const DAZParser& parser, Records& records);
    std::string registrationText() const;

    std::array<int, ZKStateTables::kInputCount> m_callState{};
    std::array<int, ZKStateTables::kInputCount> m_inConference{};
    std::array<int, ZKStateTables::kInputCount> m_holdOrMute{};
    std::int32_t m_registrationCode = 0;
    std::string m_ownId;
    bool m_callMute = false;
    std::int32_t m_callVolume = 0;
    int m_doNotDisturb = 0;
    ZKCallLists m_lists;
    // A latest-call notification came since the last ask.
    bool m_recentsNotified = false;
    // The latest call number the last ask went up to.
    std::int64_t m_recentsAskedUpTo = 0;
};

} // namespace TRLN_Communications
