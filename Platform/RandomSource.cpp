/*
 * Serves random numbers from one lazily seeded engine that the whole process shares, with a mutex
 * held for each draw because drawing changes the engine's state.
 */
#include "Platform/RandomSource.h"

#include <array>
#include <chrono>
#include <mutex>
#include <random>

namespace Platform {

namespace {

std::mt19937 seededGenerator()
{
    std::array<std::uint32_t, 8> seed{};
    try {
        std::random_device device;
        for (auto& word : seed)
            word = device();
    } catch (...) {
        // No entropy source: fall back to the clock, which still gives each
        // process a different sequence.
        const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
                       ^ static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        // Only the first two words are replaced; the others keep what the device gave before it
        // failed, or zero.
        seed[0] = static_cast<std::uint32_t>(now);
        seed[1] = static_cast<std::uint32_t>(now >> 32);
    }
    // seed_seq mixes the eight words over the engine's whole state of 624 words.
    std::seed_seq sequence(seed.begin(), seed.end());
    return std::mt19937(sequence);
}

struct SharedGenerator
{
    std::mutex mutex;
    std::mt19937 engine = seededGenerator();
};

SharedGenerator& shared()
{
    static SharedGenerator generator; // thread-safe initialisation
    return generator;
}

} // namespace

std::uint32_t RandomSource::next32()
{
    auto& generator = shared();
    std::lock_guard<std::mutex> lock(generator.mutex);
    return static_cast<std::uint32_t>(generator.engine());
}

std::uint32_t RandomSource::below(std::uint32_t bound)
{
    if (bound == 0)
        return 0;
    // The range is inclusive, so below(62) gives 0 to 61; with bound 0, bound - 1 would wrap to
    // the largest value.
    std::uniform_int_distribution<std::uint32_t> distribution(0, bound - 1);
    auto& generator = shared();
    std::lock_guard<std::mutex> lock(generator.mutex);
    return distribution(generator.engine);
}

} // namespace Platform
