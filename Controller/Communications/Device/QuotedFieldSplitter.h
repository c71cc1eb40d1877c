#pragma once

#include <functional>
#include <string>

namespace TRLN_Communications {

// Splits a text into fields at the commas outside double quotes, as the
// text protocols of the conference telephones and the video switchers
// write their lists: a backslash takes the next character literally, a
// quote toggles quoting and is dropped, a closing quote ends its field
// (added even when empty), a comma outside quotes ends a field that is not
// empty, and a last field that is not empty is added too. Each field is
// handed over in a string the callee may take (and empty).
class QuotedFieldSplitter
{
public:
    static void split(const std::string& text, const std::function<void(std::string&)>& add);
};

} // namespace TRLN_Communications
