#pragma once

#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

// A parameter address or request of a video switcher, read into its
// fields: the command ("@" and three capitals, for example "@SSW") and the
// comma-separated fields after it (for example the input and the output).
// Lines are built from the fields, so a field is never cut or run into its
// neighbour whatever its length.
class VOVAddress
{
public:
    // The fields of a text "@ABC" or "@ABC,f1,f2,..."; none when the command
    // is malformed or a field is empty or holds anything but printable
    // characters other than a comma, a quote or a backslash.
    static std::optional<VOVAddress> parse(const std::string& text);
    // Whether a value can stand as one field of a line.
    static bool isField(const std::string& text);

    VOVAddress(std::string command, std::vector<std::string> fields);

    // The protocol line: the command and the fields, ended by CR LF.
    std::string line() const;
    // The field at position i (0 the first after the command), or none.
    const std::string* field(std::size_t i) const;

    const std::string command;
    const std::vector<std::string> fields;
};

} // namespace TRLN_Communications
