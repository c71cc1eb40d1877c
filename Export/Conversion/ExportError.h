#pragma once

#include <stdexcept>
#include <string>

namespace QZTExport {

// A value of the project that the touch-panel file cannot carry (a text
// outside its code table, an interval that is no number, ...). It ends the
// export of the controller; the export then reports failure.
class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace QZTExport
