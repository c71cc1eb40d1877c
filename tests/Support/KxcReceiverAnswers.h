#pragma once

#include "tools/devsim/HttpResponder.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// What a KXC receiver answers, written from the protocol rather than taken
// from the device simulator: to each request the device makes (its path
// under "/KorvanExtendedControl/v1/", without the query) a JSON object of
// "response_code" 0 and only the members the protocol gives that answer; to
// a set, a recall or a toggle "response_code" 0 alone; to any other request
// (the status of a zone it does not have, say) an error code. The receiver
// has three zones, each with the volumes 0 to 161 and the inputs
// "net_radio", "cd" and "tuner": main plays the network player, zone2 the
// CD, zone3 the tuner. A test may put members of its own in place of those
// of any answer, or a whole body of its own, before or while it runs.
class KxcReceiverAnswers : public devsim::HttpResponder
{
public:
    // The members of a JSON object, each value as JSON text, in order.
    using Members = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* kPrefix = "/KorvanExtendedControl/v1/";

    // Numbers written bare in forms JSON does not allow: leading zeros, a
    // plus sign, a fraction without digits on one side of its point,
    // another base, and the words some writers give what is no number.
    static const std::vector<std::string>& numbersJsonDoesNotAllow();

    // The healthy answer's members of a path; none for a path the receiver
    // does not answer.
    static Members healthy(const std::string& path);
    // The JSON text of an object of these members.
    static std::string objectText(const Members& members);
    // The members with those of `changes` in place of the same keys (added
    // at the end where there are none).
    static Members changed(Members members, const Members& changes);
    // "GET /KorvanExtendedControl/v1/main/getStatus?x=1" gives
    // "main/getStatus"; empty for a target outside the prefix.
    static std::string pathOf(const std::string& target);

    // From now on the path's answer has these members in place of the same
    // keys, or is this body as it stands.
    void change(const std::string& path, const Members& changes);
    void replace(const std::string& path, std::string body);

    Answer answer(const std::string& method, const std::string& target, const std::string& body) override;

private:
    std::mutex mutex_;
    std::map<std::string, Members> changes_;
    std::map<std::string, std::string> bodies_;
};
