#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace TRLN_Communications {

// How a large console in split mode divides its input channels and mixes
// into two halves, as read from the console, and the renumbering between
// the program's contiguous channel numbers and the console's numbers.
//
// Each half has a start channel and a count for inputs and for mixes. The
// status has one bit per answered field and half: input start 1 << half,
// input count 16 << half, mix start 256 << half, mix count 4096 << half.
class ZNSplitLayout
{
public:
    struct Entry
    {
        std::int32_t startChannel = 0;
        std::int32_t count = 0;
    };

    enum Field : int { InputStart = 0, InputCount = 1, MixStart = 2, MixCount = 3 };

    static constexpr std::size_t kHalves = 2;
    static constexpr std::uint32_t kComplete = 0x3333;

    // Stores one answered field; false (nothing stored) for a half other
    // than 0 or 1.
    bool set(Field field, std::int64_t half, std::int32_t value);
    // Nothing left to wait for (split mode off, or not a split console).
    void markComplete() { m_status = kComplete; }
    bool complete() const { return m_status == kComplete; }
    std::uint32_t status() const { return m_status; }

    const Entry& input(std::size_t half) const { return m_inputs.at(half); }
    const Entry& mix(std::size_t half) const { return m_mixes.at(half); }

    // Program numbering to console numbering: a channel x at or beyond the
    // first half's input count moves to the second half; for a send to a
    // mix (toMix) the mix index y moves likewise. False when the layout
    // needed is not fully known or a number would leave the 32-bit range.
    bool toDevice(std::int32_t& x, std::int32_t& y, bool toMix) const;
    // Console numbering back to program numbering.
    bool fromDevice(std::int32_t& x, std::int32_t& y, bool toMix) const;

private:
    static std::uint32_t bit(Field field, std::size_t half);
    bool inputsKnown() const;
    bool mixesKnown() const;
    bool shift(std::int32_t& x, std::int32_t& y, bool toMix, int direction) const;
    static bool add(std::int32_t& value, std::int64_t offset);

    std::array<Entry, kHalves> m_inputs{};
    std::array<Entry, kHalves> m_mixes{};
    std::uint32_t m_status = 0;
};

} // namespace TRLN_Communications
