/*
 * Splits a switcher address into its command and fields, and joins them back into a protocol line.
 * Both parts are checked before an object is built by parse, but the constructor itself checks
 * nothing.
 */
#include "Controller/Communications/VOV/VOVAddress.h"

#include <algorithm>
#include <utility>

namespace TRLN_Communications {

namespace {

bool isCommand(const std::string& text)
{
    return text.size() == 4 && text[0] == '@'
           && std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

bool VOVAddress::isField(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        // Bytes above 0x7E fail whether char is signed or not: as negative numbers they are below
        // the space, otherwise above the upper bound.
        return c > ' ' && c < 0x7F && c != ',' && c != '"' && c != '\\';
    });
}

std::optional<VOVAddress> VOVAddress::parse(const std::string& text)
{
    const std::size_t comma = text.find(',');
    std::string command = text.substr(0, comma);
    if (!isCommand(command))
        return std::nullopt;
    std::vector<std::string> fields;
    // start stands on the comma before the field. "@SSW,1,2" gives "1" from the comma at 4 and "2"
    // from the one at 6; "@SSW," gives an empty field and is refused.
    for (std::size_t start = comma; start != std::string::npos;) {
        const std::size_t next = text.find(',', start + 1);
        std::string field = text.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1);
        if (!isField(field))
            return std::nullopt;
        fields.push_back(std::move(field));
        start = next;
    }
    return VOVAddress(std::move(command), std::move(fields));
}

VOVAddress::VOVAddress(std::string command, std::vector<std::string> fields)
    : command(std::move(command)), fields(std::move(fields))
{
}

std::string VOVAddress::line() const
{
    std::string text = command;
    for (const std::string& field : fields)
        text += "," + field;
    return text + "\r\n";
}

const std::string* VOVAddress::field(std::size_t i) const
{
    return i < fields.size() ? &fields[i] : nullptr;
}

} // namespace TRLN_Communications
