#pragma once

#include <cstdint>

namespace Platform {

// The process's private pseudo-random generator: a std::mt19937 seeded once
// from std::random_device on first use. Every call is thread-safe. It never
// touches the C library's rand()/srand() state, so other users of that state
// are not disturbed. Not meant for keys, tokens or anything secret.
class RandomSource
{
public:
    // 32 uniformly distributed random bits.
    static std::uint32_t next32();

    // A uniformly distributed value in 0 .. bound - 1; 0 when bound is 0.
    static std::uint32_t below(std::uint32_t bound);
};

} // namespace Platform
