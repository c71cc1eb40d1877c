#pragma once

#include <cstdint>
#include <string>

// A random address in 127.0.0.0/8 (never 127.0.0.1), so tests that listen on
// fixed ports do not collide when they run in parallel.
std::string randomLoopbackAddress();

// The host-order number of a dotted IPv4 text.
std::uint32_t hostOrderAddress(const std::string& dotted);
