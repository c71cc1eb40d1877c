#pragma once

#include <stdexcept>
#include <string>

namespace TRLN_Communications {

// A receiver reply holds a value that does not convert (an integer field
// with a fraction, a word, an object...). Ends the reading of that reply;
// the device drops the reply and keeps its records.
class KxcConversionError : public std::runtime_error
{
public:
    explicit KxcConversionError(const std::string& what)
        : std::runtime_error(what)
    {
    }
};

} // namespace TRLN_Communications
