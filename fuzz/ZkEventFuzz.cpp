// Telephone events of the conference devices through the event parser: each
// line is an event name, a blank and the event text, as a device hands them
// over from a DAZ "event" line. What the parser reports must hold together:
// as many keys as values, every key readable by index and no key empty.

#include "FuzzInput.h"

#include "Controller/Communications/ZK/ZKCommandParser.h"

#include <string>

namespace {

using TRLN_Communications::ZKCommandParser;

void checkPairs(const ZKCommandParser& parser)
{
    fuzzRequire(parser.keys.size() == parser.values.size(), "every key has a value");
    for (std::size_t i = 0; i < parser.pairCount(); ++i) {
        fuzzRequire(parser.keyAt(i) != nullptr && parser.valueAt(i) != nullptr, "every pair reads by index");
        fuzzRequire(!parser.keys[i].empty(), "no key is empty");
    }
    fuzzRequire(parser.keyAt(parser.pairCount()) == nullptr && parser.valueAt(parser.pairCount()) == nullptr,
                "no pair beyond the last");
}

void checkSplitPair(const std::string& text)
{
    std::string key;
    std::string value;
    if (ZKCommandParser::splitPair(text, key, value))
        fuzzRequire(!key.empty() && key + "=" + value == text, "a pair splits without losing a character");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (std::string_view line : FuzzInput::lines(FuzzInput(data, size).text())) {
        if (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        const std::size_t blank = line.find(' ');
        const std::string name(line.substr(0, blank));
        const std::string text(blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1));
        ZKCommandParser parser;
        if (parser.analyse(name.c_str(), text.c_str()))
            checkPairs(parser);
        checkSplitPair(text);
    }
    return 0;
}
