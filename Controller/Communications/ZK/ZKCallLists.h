#pragma once

#include "Controller/Communications/ReceiveData/ZKListData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

class ZKCommandParser;

// The contact book (slots 0 to 100) and the ring of the last 100 recent
// calls (slot = call number modulo 100) of a conference device. The lists
// handed out are copies. Not synchronised: its owner guards every use with
// one lock.
class ZKCallLists
{
public:
    static constexpr std::size_t kContactSlots = 101;
    static constexpr std::size_t kRecentSlots = 100;

    // Fills the contact row of the parser's row number from its pairs; a row
    // number outside the book is ignored (false).
    bool updateContact(const ZKCommandParser& parser);
    // Fills the recent-call row of the parser's row number from its pairs;
    // the name is that of the contact whose mobile, work or home number is
    // the call's number, or else the number itself.
    bool updateRecent(const ZKCommandParser& parser);
    // Forgets every recent call.
    void clearRecents();

    // The contacts that have a name, in slot order.
    std::vector<ZKListData> contactList() const;
    // The recent calls, newest first.
    std::vector<ZKListData> recentList() const;

    std::int32_t latestRecentIndex() const { return m_latestRecentIndex; }
    void setLatestRecentIndex(std::int32_t index) { m_latestRecentIndex = index; }

    // "YYYY/MM/DD hh:mm" from "YYYYMMDDhhmmss" (positions counted from the
    // end); a text shorter than 10 characters is kept as it is.
    static std::string callTime(const std::string& text);
    // "hh:mm:ss" from "hhmmss" (positions counted from the end); a text
    // shorter than 4 characters is kept as it is.
    static std::string callDuration(const std::string& text);

private:
    static std::optional<std::size_t> rowNumber(const ZKCommandParser& parser);
    std::string contactNameOf(const std::string& number) const;

    std::array<std::optional<ZKListData>, kContactSlots> m_contacts;
    std::array<std::optional<ZKListData>, kRecentSlots> m_recents;
    std::size_t m_recentsStart = 0;
    std::int32_t m_latestRecentIndex = 0;
};

} // namespace TRLN_Communications
