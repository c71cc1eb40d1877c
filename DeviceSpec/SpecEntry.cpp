/*
 * Reads the members of one property-tree node as text, 32-bit integers or flags, and treats a null
 * node like one without members. The lookups build on each other: integer() asks has() and then
 * parses text(), and the flag, address and channel methods start from integer(), so a malformed
 * number takes the same fallback as a missing one.
 */
#include "DeviceSpec/SpecEntry.h"

#include "DeviceSpec/IntegerText.h"

namespace Device {

SpecEntry::SpecEntry(const PropertyTree* entry)
    : m_entry(entry)
{
}

bool SpecEntry::exists() const
{
    return m_entry != nullptr;
}

bool SpecEntry::has(const char* member) const
{
    return m_entry && m_entry->find(member) != m_entry->not_found();
}

std::string SpecEntry::text(const char* member) const
{
    if (!m_entry)
        return std::string();
    const auto found = m_entry->find(member);
    return found == m_entry->not_found() ? std::string() : found->second.data();
}

std::optional<std::int32_t> SpecEntry::integer(const char* member) const
{
    if (!has(member))
        return std::nullopt;
    return IntegerText::parseMember(text(member));
}

std::int32_t SpecEntry::integerOr(const char* member, std::int32_t fallback) const
{
    return integer(member).value_or(fallback);
}

bool SpecEntry::flagIsOne(const char* member) const
{
    return integer(member) == 1;
}

bool SpecEntry::flagIsTrue(const char* member) const
{
    return flagIsOne(member) || text(member) == "true";
}

std::int32_t SpecEntry::address(const EntryAxis& axis) const
{
    if (const auto value = integer(axis.address))
        return *value;
    return hasChannels(axis) ? 0 : -1;
}

std::int32_t SpecEntry::channelStart(const EntryAxis& axis) const
{
    if (const auto value = integer(axis.channel))
        return *value;
    return hasChannels(axis) ? 1 : -1;
}

std::int32_t SpecEntry::shownChannelStart(const EntryAxis& axis) const
{
    const std::int32_t value = integerOr(axis.channel, -1);
    if (value >= 0)
        return value;
    // A negative channel member gives way to the count here, while channelStart() returns it as
    // read: with -1 and a count of 4 this answers 1, channelStart() -1.
    return hasChannels(axis) ? 1 : value;
}

bool SpecEntry::hasChannels(const EntryAxis& axis) const
{
    return integerOr(axis.count, 0) > 0;
}

} // namespace Device
