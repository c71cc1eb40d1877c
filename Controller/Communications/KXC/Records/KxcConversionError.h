#pragma once

#include <stdexcept>
#include <string>

namespace TRLN_Communications {

// A zone's status holds a volume that does not convert (a fraction, a
// string, an object...). Ends the reading of that reply; the device drops
// the reply and keeps its records. The other records read such a member as
// absent instead (KxcValue).
class KxcConversionError : public std::runtime_error
{
public:
    explicit KxcConversionError(const std::string& what)
        : std::runtime_error(what)
    {
    }
};

} // namespace TRLN_Communications
