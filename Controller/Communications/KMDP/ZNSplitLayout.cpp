/*
 * Stores the answered split values and shifts channel numbers by them. set() writes a value and
 * raises its status bit, and shift() serves both directions, refusing until the bits it needs are
 * present. A layout marked complete without any stored values holds zeros, so its shifts change
 * nothing.
 */
#include "Controller/Communications/KMDP/ZNSplitLayout.h"

#include <limits>

namespace TRLN_Communications {
namespace {

constexpr std::uint32_t kInputBits = 0x0033;
constexpr std::uint32_t kMixBits = 0x3300;

} // namespace

std::uint32_t ZNSplitLayout::bit(Field field, std::size_t half)
{
    // Each field owns four bits, of which the lower two are used: MixStart (2) with half 1 gives
    // bit 9, or 0x200.
    return 1u << (4 * static_cast<unsigned>(field) + half);
}

bool ZNSplitLayout::set(Field field, std::int64_t half, std::int32_t value)
{
    if (half < 0 || half >= static_cast<std::int64_t>(kHalves))
        return false;
    const auto index = static_cast<std::size_t>(half);
    Entry& entry = field == InputStart || field == InputCount ? m_inputs[index] : m_mixes[index];
    std::int32_t& target = field == InputStart || field == MixStart ? entry.startChannel : entry.count;
    target = value;
    m_status |= bit(field, index);
    return true;
}

bool ZNSplitLayout::inputsKnown() const
{
    return (m_status & kInputBits) == kInputBits;
}

bool ZNSplitLayout::mixesKnown() const
{
    return (m_status & kMixBits) == kMixBits;
}

bool ZNSplitLayout::toDevice(std::int32_t& x, std::int32_t& y, bool toMix) const
{
    return shift(x, y, toMix, 1);
}

bool ZNSplitLayout::fromDevice(std::int32_t& x, std::int32_t& y, bool toMix) const
{
    return shift(x, y, toMix, -1);
}

// direction 1: x += start[1] - count[0]; direction -1: the reverse.
bool ZNSplitLayout::shift(std::int32_t& x, std::int32_t& y, bool toMix, int direction) const
{
    if (!inputsKnown())
        return false;
    // Channels of the first half keep both x and y, even for a mix send. With an input count of
    // 32, channel 31 stays 31.
    if (x < m_inputs[0].count)
        return true;
    if (toMix && !mixesKnown())
        return false;
    std::int32_t newX = x;
    std::int32_t newY = y;
    // With count 32 and a second start of 36 the offset is 4: program channel 40 becomes 44, and
    // direction -1 turns 44 back into 40.
    const std::int64_t inputOffset = std::int64_t{m_inputs[1].startChannel} - m_inputs[0].count;
    if (!add(newX, direction * inputOffset))
        return false;
    const std::int64_t mixOffset = std::int64_t{m_mixes[1].startChannel} - m_mixes[0].count;
    if (toMix && !add(newY, direction * mixOffset))
        return false;
    // Written together at the end, so a failure on y cannot leave x already shifted.
    x = newX;
    y = newY;
    return true;
}

bool ZNSplitLayout::add(std::int32_t& value, std::int64_t offset)
{
    // Summed in 64 bits, so the range test sees the true result instead of a 32-bit overflow.
    const std::int64_t sum = value + offset;
    if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(sum);
    return true;
}

} // namespace TRLN_Communications
