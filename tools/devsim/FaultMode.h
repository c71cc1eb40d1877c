#pragma once

#include <array>
#include <string>
#include <utility>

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

// Every fault mode with its command-line name ("close" is CloseOnAccept), in
// the order of the enumeration.
inline constexpr std::array<std::pair<const char*, FaultMode>, 11> kFaultModeNames{{
    {"none", FaultMode::None},
    {"silence", FaultMode::Silence},
    {"slow", FaultMode::Slow},
    {"garbage", FaultMode::Garbage},
    {"overlong", FaultMode::Overlong},
    {"close", FaultMode::CloseOnAccept},
    {"close-after-line", FaultMode::CloseAfterFirstLine},
    {"refuse", FaultMode::Refuse},
    {"oversized", FaultMode::Oversized},
    {"wrong-length", FaultMode::WrongLength},
    {"close-mid-body", FaultMode::CloseMidBody},
}};

// Reads a fault name as given on the command line.
bool faultModeFromName(const std::string& name, FaultMode& mode);

// The command-line name of a fault mode.
std::string faultModeName(FaultMode mode);

} // namespace devsim
