#pragma once

#include "FuzzInput.h"
#include "RequestLine.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The input of an HTTP receiver's entry point: exchanges separated by lines
// "%%". An exchange's first line is the address key its request had and
// the rest is the reply, as the transport hands it up; a first line
// "> <kind> <key>\t<value>" is a request of the controller instead
// (RequestLine.h).
class ExchangeScript
{
public:
    struct Step
    {
        std::optional<RequestLine> request; // or a reply:
        std::string key;
        std::string_view reply;
    };

    static std::vector<Step> read(const FuzzInput& input)
    {
        std::vector<Step> steps;
        for (const std::string_view part : FuzzInput::split(input.text(), "\n%%\n")) {
            const std::string_view first = part.substr(0, part.find('\n'));
            Step step;
            step.request = RequestLine::read(first);
            step.key = std::string(first);
            step.reply = first.size() < part.size() ? part.substr(first.size() + 1) : std::string_view();
            steps.push_back(std::move(step));
        }
        return steps;
    }
};
