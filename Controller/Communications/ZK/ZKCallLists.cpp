/*
 * Keeps contacts and recent calls in fixed slots, filled from the key and value pairs of parsed
 * lines, and hands out copies as lists. A contact stays in the slot of its own number, whereas
 * recent calls share a ring in which newer ones replace older ones. A call's name is looked up
 * among the contacts when its number arrives, so contacts have to be stored before the calls that
 * should show their names.
 */
#include "Controller/Communications/ZK/ZKCallLists.h"

#include "Controller/Communications/ZK/ZKCommandParser.h"

#include <algorithm>
#include <charconv>

namespace TRLN_Communications {

namespace {

bool contains(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

// The characters from `first` to `last` counted from the end of the text
// (first >= last; both within the text).
std::string fromEnd(const std::string& text, std::size_t first, std::size_t last)
{
    // From "123456", the range 4 to 2 gives "34". A first beyond the text's size would wrap the
    // unsigned subtraction.
    return text.substr(text.size() - first, first - last);
}

} // namespace

std::optional<std::size_t> ZKCallLists::rowNumber(const ZKCommandParser& parser)
{
    std::size_t number = 0;
    const char* first = parser.key.data();
    const char* last = first + parser.key.size();
    const auto [end, error] = std::from_chars(first, last, number);
    // The whole key must be a number: an empty key, "12a", "-1" or a value too large for the type
    // gives none.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return number;
}

bool ZKCallLists::updateContact(const ZKCommandParser& parser)
{
    const std::optional<std::size_t> number = rowNumber(parser);
    if (!number || *number >= kContactSlots)
        return false;
    std::optional<ZKListData>& row = m_contacts[*number];
    // An existing row is kept, so a line carrying only some fields leaves the others as they were.
    if (!row)
        row.emplace();
    row->setIndex(static_cast<std::int32_t>(*number));
    for (std::size_t i = 0; i < parser.pairCount(); ++i) {
        const std::string& key = parser.keys[i];
        const std::string& value = parser.values[i];
        // Keys are matched by the word they contain, and the first match wins: one holding both
        // "name" and "work" sets the name.
        if (contains(key, "name"))
            row->setName(value);
        else if (contains(key, "mobile"))
            row->setMobile(value);
        else if (contains(key, "work"))
            row->setWork(value);
        else if (contains(key, "home"))
            row->setHome(value);
        else if (contains(key, "default"))
            row->setDefaultText(value);
    }
    return true;
}

bool ZKCallLists::updateRecent(const ZKCommandParser& parser)
{
    const std::optional<std::size_t> number = rowNumber(parser);
    if (!number)
        return false;
    // The start is the slot of the oldest call. If there were 10 slots, call 12 would go to slot 2
    // and the start would be 3, where call 3 sits; until the ring has filled, the start is 0.
    m_recentsStart = *number < kRecentSlots ? 0 : (*number + 1) % kRecentSlots;
    std::optional<ZKListData>& row = m_recents[*number % kRecentSlots];
    // A slot taken over by a newer call starts empty: nothing of the call
    // it held before belongs to this one.
    if (!row || row->getIndex() != static_cast<std::int32_t>(*number))
        row.emplace();
    row->setIndex(static_cast<std::int32_t>(*number));
    for (std::size_t i = 0; i < parser.pairCount(); ++i) {
        const std::string& key = parser.keys[i];
        const std::string& value = parser.values[i];
        if (contains(key, "number")) {
            row->setNumber(value);
            // Worked out once, here; a contact changed later does not rename the call. Without a
            // matching name the number itself is shown.
            const std::string contact = contactNameOf(value);
            row->setName(contact.empty() ? value : contact);
        } else if (contains(key, "type")) {
            row->setType(value);
        } else if (contains(key, "time")) {
            row->setTime(callTime(value));
        } else if (contains(key, "duration")) {
            row->setDuration(callDuration(value));
        }
    }
    return true;
}

// The name of the first contact, in slot order, that has the number as its
// mobile, work or home number; empty when none has it.
std::string ZKCallLists::contactNameOf(const std::string& number) const
{
    // An empty number would otherwise match the first contact that has one of its three numbers
    // unset.
    if (number.empty())
        return std::string();
    for (const std::optional<ZKListData>& contact : m_contacts) {
        if (contact
            && (contact->getMobile() == number || contact->getWork() == number || contact->getHome() == number))
            return contact->getName();
    }
    return std::string();
}

void ZKCallLists::clearRecents()
{
    // Only calls are dropped; the contacts stay for naming later ones.
    for (std::optional<ZKListData>& row : m_recents)
        row.reset();
    m_recentsStart = 0;
    m_latestRecentIndex = 0;
}

std::vector<ZKListData> ZKCallLists::contactList() const
{
    std::vector<ZKListData> rows;
    for (const std::optional<ZKListData>& contact : m_contacts) {
        // A contact stored without a name is left out here, though contactNameOf still compares
        // its numbers.
        if (contact && !contact->getName().empty())
            rows.push_back(*contact);
    }
    return rows;
}

std::vector<ZKListData> ZKCallLists::recentList() const
{
    std::vector<ZKListData> rows;
    // Walks the ring from the oldest slot and skips empty ones; the reversal below puts the newest
    // call first.
    for (std::size_t i = 0; i < kRecentSlots; ++i) {
        if (const std::optional<ZKListData>& row = m_recents[(m_recentsStart + i) % kRecentSlots])
            rows.push_back(*row);
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

std::string ZKCallLists::callTime(const std::string& text)
{
    // Shorter text lacks the characters the cuts below count on and is returned as it is.
    if (text.size() < 10)
        return text;
    // The seconds, the last two characters, are not shown.
    return fromEnd(text, text.size(), 10) + "/" + fromEnd(text, 10, 8) + "/" + fromEnd(text, 8, 6) + " "
           + fromEnd(text, 6, 4) + ":" + fromEnd(text, 4, 2);
}

std::string ZKCallLists::callDuration(const std::string& text)
{
    if (text.size() < 4)
        return text;
    // "013045" becomes "01:30:45" and "12345" becomes "1:23:45": the hours take whatever precedes
    // the last four characters.
    return fromEnd(text, text.size(), 4) + ":" + fromEnd(text, 4, 2) + ":" + fromEnd(text, 2, 0);
}

} // namespace TRLN_Communications
