#pragma once

#include "tools/devsim/ClientSession.h"
#include "tools/devsim/CommandWords.h"
#include "tools/devsim/DeviceState.h"
#include "tools/devsim/PlayerCard.h"
#include "tools/devsim/SimulatorOptions.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace devsim {

class DazEventDialect;

// The device's side of the text protocol: turns one command line into
// the reply lines and the notifications it causes (lines without '\n').
class DeviceResponder {
public:
    struct Settings {
        std::string productName;
        std::string runMode;
        bool meterStreaming = false;
        PlayerCard card;
        // A conference telephone (SimulatorProtocol::Zk) or a plain device.
        SimulatorProtocol protocol = SimulatorProtocol::Daz;
    };

    struct Response {
        std::vector<std::string> replies;  // to the connection that asked
        std::vector<std::string> toOthers; // to every other connection
        std::vector<std::string> toAll;    // to every connection
    };

    explicit DeviceResponder(Settings settings);
    ~DeviceResponder();

    Response answer(const std::string& line, ClientSession& session,
                    std::chrono::steady_clock::time_point now);

    // Takes over the state a notification announces (a parameter value,
    // a preset or a scene), so later queries agree with it.
    void absorb(const std::string& notification);

private:
    using Words = std::vector<CommandWords::Word>;

    struct Request {
        const std::string& command;
        const Words& args;
        ClientSession& session;
        std::chrono::steady_clock::time_point now;
    };

    using Handler = void (DeviceResponder::*)(const Request&, Response&);
    static const std::map<std::string, Handler>& handlers();

    void keepAlive(Response& response) const;
    void devstatus(const Request& request, Response& response);
    void devinfo(const Request& request, Response& response);
    void scpmode(const Request& request, Response& response);
    void set(const Request& request, Response& response);
    void get(const Request& request, Response& response);
    void gett(const Request& request, Response& response);
    void sscurrent(const Request& request, Response& response);
    void ssrecall(const Request& request, Response& response);
    void sscurrentEx(const Request& request, Response& response);
    void sscurrentTEx(const Request& request, Response& response);
    void ssrecallEx(const Request& request, Response& response);
    void ssrecallTEx(const Request& request, Response& response);
    void ssupdateEx(const Request& request, Response& response);
    void mtrstart(const Request& request, Response& response);
    void mtrstop(const Request& request, Response& response);
    void event(const Request& request, Response& response);

    // False (and an error reply added) when fewer than `count` arguments came.
    static bool requireArgs(const Request& request, std::size_t count, Response& response);
    static void error(const Request& request, const char* code, Response& response);
    static std::string parameterKey(const Words& words, std::size_t first);
    static bool isNumber(const std::string& text);

    void absorbSet(const Words& words);

    Settings settings_;
    DeviceState state_;
    // The device's own event commands (a card player, a telephone), if any.
    std::unique_ptr<DazEventDialect> dialect_;
};

} // namespace devsim
