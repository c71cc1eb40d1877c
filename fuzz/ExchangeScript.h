#pragma once

#include "FuzzInput.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// The input of an HTTP receiver's entry point: exchanges separated by lines
// "%%". An exchange's first line is the address key its request had and
// the rest is the reply, as the transport hands it up; a first line
// "> <kind> <key>\t<value>" is a request of the controller instead.
class ExchangeScript
{
public:
    struct Step
    {
        bool isRequest = false;
        int kind = 0;
        std::string key;
        std::string value;      // a request's value
        std::string_view reply; // a reply's bytes
    };

    static std::vector<Step> read(const FuzzInput& input)
    {
        std::vector<Step> steps;
        for (const std::string_view part : FuzzInput::split(input.text(), "\n%%\n")) {
            const std::string_view first = part.substr(0, part.find('\n'));
            Step step;
            step.reply = first.size() < part.size() ? part.substr(first.size() + 1) : std::string_view();
            if (!first.empty() && first.front() == '>') {
                const std::string request(first.substr(1));
                step.isRequest = true;
                step.kind = std::atoi(request.c_str());
                const std::size_t start = request.find_first_not_of(" -0123456789");
                const std::string rest = start == std::string::npos ? std::string() : request.substr(start);
                const std::size_t tab = rest.find('\t');
                step.key = rest.substr(0, tab);
                step.value = tab == std::string::npos ? std::string() : rest.substr(tab + 1);
            } else {
                step.key = std::string(first);
            }
            steps.push_back(std::move(step));
        }
        return steps;
    }
};
