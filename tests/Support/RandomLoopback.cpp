/*
 * Makes random loopback addresses for tests, and turns dotted IPv4 text into a number with the
 * first octet in the highest byte.
 */
#include "tests/Support/RandomLoopback.h"

#include <random>

std::string randomLoopbackAddress()
{
    // One generator per thread, seeded on first use, so concurrent callers share no state.
    static thread_local std::mt19937 generator(std::random_device{}());
    std::uniform_int_distribution<int> octet(1, 254);
    return "127." + std::to_string(octet(generator)) + "." + std::to_string(octet(generator)) + "."
           + std::to_string(octet(generator));
}

std::uint32_t hostOrderAddress(const std::string& dotted)
{
    std::uint32_t value = 0;
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t dot = dotted.find('.', start);
        value = (value << 8) | static_cast<std::uint32_t>(std::stoul(dotted.substr(start, dot - start)));
        start = dot + 1;
    }
    return value;
}
