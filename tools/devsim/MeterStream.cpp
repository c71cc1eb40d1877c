/*
 * Produces text notifications with made-up meter levels for a set of addresses, paced by the
 * caller's clock. start() and stop() edit the set, and takeDueLines() gives one line per address
 * once the shared due time has come, then advances the round and that time.
 */
#include "tools/devsim/MeterStream.h"

#include <algorithm>
#include <cstdio>

namespace devsim {

namespace {

// Meter values stay within 0..127 and move a little every round.
constexpr unsigned kValueRange = 0x80;
constexpr unsigned kRoundStep = 5;
constexpr unsigned kChannelStep = 17;

std::string hexByte(unsigned value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02x", value & 0xFFu);
    return text;
}

} // namespace

MeterStream::MeterStream(std::chrono::milliseconds interval, std::size_t valueCount)
    : interval_(interval)
    , valueCount_(valueCount)
{
}

void MeterStream::start(const std::string& address, Clock::time_point now)
{
    if (std::find(addresses_.begin(), addresses_.end(), address) == addresses_.end())
        addresses_.push_back(address);
    // Starting again adds no second entry but still makes every address due now.
    nextDue_ = now;
}

void MeterStream::stop(const std::string& address)
{
    addresses_.erase(std::remove(addresses_.begin(), addresses_.end(), address),
                     addresses_.end());
}

bool MeterStream::active() const
{
    return !addresses_.empty();
}

// Only meaningful while active() is true; stop() leaves the old time in place.
MeterStream::Clock::time_point MeterStream::nextDue() const
{
    return nextDue_;
}

std::vector<std::string> MeterStream::takeDueLines(Clock::time_point now)
{
    std::vector<std::string> lines;
    if (!active() || now < nextDue_)
        return lines;
    for (const auto& address : addresses_)
        lines.push_back(lineFor(address));
    ++round_;
    nextDue_ = now + interval_;
    return lines;
}

std::string MeterStream::lineFor(const std::string& address) const
{
    std::string line = "NOTIFY mtr " + address + " level";
    for (std::size_t i = 0; i < valueCount_; ++i) {
        // Round 2, value 3 gives 10 + 51 = 61, written as "3d"; sums from 128 up wrap to 0.
        const auto value = (round_ * kRoundStep + static_cast<unsigned>(i) * kChannelStep) % kValueRange;
        line += " " + hexByte(value);
    }
    return line;
}

} // namespace devsim
