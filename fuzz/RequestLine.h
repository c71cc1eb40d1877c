#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

// A request of the controller written into a fuzz input as one line:
// "> <kind> <address>\t<value>" (the value and its tab may be left out).
struct RequestLine
{
    int kind = 0;
    std::string address;
    std::string value;

    // None for a line that does not start with ">".
    static std::optional<RequestLine> read(std::string_view line)
    {
        if (line.empty() || line.front() != '>')
            return std::nullopt;
        if (line.back() == '\n')
            line.remove_suffix(1);
        const std::string text(line.substr(1));
        RequestLine request;
        request.kind = std::atoi(text.c_str());
        const std::size_t start = text.find_first_not_of(" -0123456789");
        const std::string rest = start == std::string::npos ? std::string() : text.substr(start);
        const std::size_t tab = rest.find('\t');
        request.address = rest.substr(0, tab);
        request.value = tab == std::string::npos ? std::string() : rest.substr(tab + 1);
        return request;
    }
};
