/*
 * Walks the text once, holding the field under construction and two flags, and hands a field over
 * as soon as its end is seen.
 */
#include "Controller/Communications/Device/QuotedFieldSplitter.h"

namespace TRLN_Communications {

void QuotedFieldSplitter::split(const std::string& text, const std::function<void(std::string&)>& add)
{
    bool escaped = false;
    bool quoted = false;
    std::string field;
    const auto hand = [&] {
        add(field);
        field.clear();
    };
    for (const char c : text) {
        if (escaped) {
            field += c;
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == '"') {
            // Only the closing quote hands over, so a"b" gives the single field ab.
            if (quoted)
                hand();
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            // After a closing quote the field is already empty, so "a",b gives a and b with
            // nothing between them.
            if (!field.empty())
                hand();
        } else {
            field += c;
        }
    }
    if (!field.empty())
        hand();
}

} // namespace TRLN_Communications
