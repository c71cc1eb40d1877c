/*
 * Builds synthetic meter datagrams for a set of meter and port pairs, paced by a clock value the
 * caller passes in. start() adds a pair and makes the stream due; takeDue() then returns one
 * datagram per pair and moves on the round number and due time. Nothing here waits or sends, so
 * the caller polls with nextDue() and delivers the bytes itself.
 */
#include "tools/devsim/KmdpMeterStream.h"

#include <algorithm>

namespace devsim {

namespace {

constexpr std::uint8_t kLevelType = 8; // one byte per element
// The element count is written in two bytes, so the constructor cuts a larger request to what they
// can hold.
constexpr std::size_t kMaxValues = 0xFFFF;
// Levels stay within 0..255 and move a little every round.
constexpr unsigned kRoundStep = 7;
constexpr unsigned kChannelStep = 23;

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFFu));
}

void appendText(std::vector<std::uint8_t>& out, const char* text, std::size_t size)
{
    // The pointer stops at the terminator, so short text is padded with zeros: "devsim" in 8 bytes
    // ends in two.
    for (std::size_t i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(*text ? *text++ : 0));
}

} // namespace

KmdpMeterStream::KmdpMeterStream(std::chrono::milliseconds interval, std::size_t valueCount)
    : interval_(interval)
    , valueCount_(std::min(valueCount, kMaxValues))
{
}

void KmdpMeterStream::start(std::uint8_t meter, std::uint16_t port, Clock::time_point now)
{
    const auto same = [&](const Target& t) { return t.meter == meter && t.port == port; };
    if (std::none_of(targets_.begin(), targets_.end(), same))
        targets_.push_back(Target{meter, port});
    // The due time is shared, so a new request also brings the next round forward for targets
    // already present.
    nextDue_ = now;
}

bool KmdpMeterStream::active() const
{
    return !targets_.empty();
}

KmdpMeterStream::Clock::time_point KmdpMeterStream::nextDue() const
{
    return nextDue_;
}

std::vector<KmdpMeterStream::Datagram> KmdpMeterStream::takeDue(Clock::time_point now)
{
    std::vector<Datagram> due;
    if (!active() || now < nextDue_)
        return due;
    for (const auto& target : targets_)
        due.push_back(Datagram{target.port, datagramFor(target.meter)});
    ++round_;
    // Counted from now, not from the old due time, so a late call causes no burst of catch-up
    // rounds.
    nextDue_ = now + interval_;
    return due;
}

std::vector<std::uint8_t> KmdpMeterStream::datagramFor(std::uint8_t meter) const
{
    std::vector<std::uint8_t> out;
    appendText(out, "KMDP", 4);
    appendText(out, "devsim", 8);
    appendText(out, "mtr", 4);
    appendBigEndian(out, round_, 4);
    out.push_back(kLevelType); // the only item: "more items" bit clear
    appendBigEndian(out, static_cast<std::uint32_t>(meter) << 16, 3);
    appendBigEndian(out, 0, 2);
    appendBigEndian(out, static_cast<std::uint32_t>(valueCount_), 2);
    // The sum wraps at 256: round 2, element 3 gives 14 + 69 = 83.
    for (std::size_t i = 0; i < valueCount_; ++i)
        out.push_back(static_cast<std::uint8_t>((round_ * kRoundStep + i * kChannelStep) & 0xFFu));
    return out;
}

} // namespace devsim
