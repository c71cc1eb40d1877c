#pragma once

// Trace hooks called on entry to and exit from the methods of the device
// communication classes, and by the discovery dump. They are deliberately
// empty: no trace sink is configured in this program, and the hooks must cost
// nothing on the hot paths that call them.
namespace Trace {

inline void enterFunction(const char* /*name*/) {}
inline void leaveFunction(const char* /*name*/) {}

template <typename... Args>
inline void writeLine(const char* /*format*/, const Args&... /*args*/)
{
}

} // namespace Trace
