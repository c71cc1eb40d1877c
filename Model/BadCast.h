#pragma once

#include <typeinfo>

// Raised when a text of a stored file is not a valid value of the type that
// the reader expects. It ends the read of the whole section; the section
// readers turn it into their error code.
class BadCast : public std::bad_cast
{
public:
    const char* what() const noexcept override { return "bad cast"; }
};
