#pragma once

#include "DeviceSpec/EntryAxis.h"
#include "DeviceSpec/SpecTypes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Device {

// Read access to one parameter, meter or snapshot entry of a model file. An
// entry that was not found (null) reads every member as absent.
class SpecEntry
{
public:
    explicit SpecEntry(const PropertyTree* entry = nullptr);

    bool exists() const;
    bool has(const char* member) const;

    // The member's text; empty when absent.
    std::string text(const char* member) const;
    // The member as an integer; nothing when absent or not a decimal integer
    // that fits 32 bits (surrounding white space allowed).
    std::optional<std::int32_t> integer(const char* member) const;
    std::int32_t integerOr(const char* member, std::int32_t fallback) const;
    // A flag read as an integer: true only for 1.
    bool flagIsOne(const char* member) const;
    // A flag read as a truth value: 1 or "true".
    bool flagIsTrue(const char* member) const;

    // The address of the entry's first element: "adr_x" when present (even
    // negative); else 0 when "channel_xnum" is positive; else -1.
    std::int32_t address(const EntryAxis& axis) const;
    // The number of the entry's first channel: "channel_x" when present;
    // else 1 when "channel_xnum" is positive; else -1.
    std::int32_t channelStart(const EntryAxis& axis) const;
    // The first channel as shown: "channel_x" when present and not negative;
    // else 1 when "channel_xnum" is positive; else "channel_x" as read (-1
    // when absent).
    std::int32_t shownChannelStart(const EntryAxis& axis) const;
    // "channel_xnum" is present and positive.
    bool hasChannels(const EntryAxis& axis) const;

private:
    const PropertyTree* m_entry;
};

} // namespace Device
