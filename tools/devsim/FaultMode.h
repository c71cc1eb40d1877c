#pragma once

#include <string>

namespace devsim {

// How the simulated device misbehaves on purpose.
enum class FaultMode {
    None,                // behaves like a healthy device
    Silence,             // accepts and reads, never answers
    Slow,                // answers every line after a delay
    Garbage,             // answers every line with random non-protocol bytes
    Overlong,            // answers the first line with a line longer than 64 KiB
    CloseOnAccept,       // closes every connection right after accepting it
    CloseAfterFirstLine, // closes a connection once its first line arrived
    Refuse,              // holds the port but never listens
    // Faults of the HTTP receivers:
    Oversized,           // announces a body far beyond any limit and streams it
    WrongLength,         // announces more body bytes than it sends, then waits
    CloseMidBody         // closes the connection halfway through a body
};

// Reads a fault name as given on the command line ("close" is CloseOnAccept).
bool faultModeFromName(const std::string& name, FaultMode& mode);

// The command-line name of a fault mode.
std::string faultModeName(FaultMode mode);

} // namespace devsim
