#pragma once

#include "tools/devsim/DazEventDialect.h"

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace devsim {

// The telephone of a conference microphone: the "event zk:..." commands
// of its five inputs (sip1, sip2, usb, bt, aux). It answers the status,
// configuration and Bluetooth queries, the contact book (slots 0 to 100)
// and the recent calls, and plays calls: a dial makes the line call and
// then go active, a hang-up ends the call and adds it to the recent calls,
// hold, join and off-hook change the line's state. Every change goes to
// every connection as a NOTIFY event, and a change of who is talking as a
// level line of the input-port meter "ZK:InputPort" (levels 0x60 for the
// talking inputs, 0 for the others).
//
// Texts follow the telephone's grammar: key=value pairs separated by
// commas, values with commas in double quotes, list rows led by their row
// number and a blank.
class ZkConferenceDialect : public DazEventDialect {
public:
    static constexpr std::size_t kContactSlots = 101;

    ZkConferenceDialect();

    bool answer(const Words& args, DeviceResponder::Response& response) override;
    // Takes over call states announced by "NOTIFY event zk:changedcallstatus".
    void absorb(const Words& words) override;

private:
    using Response = DeviceResponder::Response;
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    struct Contact {
        std::string name;
        std::string mobile;
        std::string work;
        std::string home;
    };

    struct Call {
        std::string number;
        std::string type;
        std::string time;
        std::string duration;
    };

    struct Line {
        std::string state = "idle";
        std::string number;
        std::string direction;
    };

    void callAction(const std::string& action, Response& response);
    void setCallConfig(const std::string& pair, Response& response);
    void changeState(const std::string& input, const std::string& state, Response& response);
    void endCall(const std::string& input, Response& response);

    std::string statusText() const;
    std::string configText() const;
    std::string contactRow(const std::string& slot) const;
    std::string recentRow(const std::string& number) const;
    std::string meterLine() const;

    static void reply(const std::string& event, const std::string& text, Response& response);
    static void notify(const std::string& event, const std::string& text, Response& response);
    static Pairs pairsOf(const std::string& text);

    std::map<std::string, Line> lines_;
    std::map<std::string, std::string> config_;
    std::string bluetooth_ = "idle";
    std::map<std::size_t, Contact> contacts_;
    std::map<int, Call> recents_;
    int latestRecent_ = 0;
};

} // namespace devsim
