#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace TRLN_Communications {

// One row of a conference device's contact book or recent-call list: the
// contact or call number and nine texts, empty in a new row. Contacts fill
// name to defaultText; recent calls fill number, type, time, duration and
// name.
class ZKListData
{
public:
    std::int32_t getIndex() const { return m_index; }
    const std::string& getName() const { return m_name; }
    const std::string& getMobile() const { return m_mobile; }
    const std::string& getWork() const { return m_work; }
    const std::string& getHome() const { return m_home; }
    const std::string& getDefaultText() const { return m_defaultText; }
    const std::string& getNumber() const { return m_number; }
    const std::string& getType() const { return m_type; }
    const std::string& getTime() const { return m_time; }
    const std::string& getDuration() const { return m_duration; }

    void setIndex(std::int32_t index) { m_index = index; }
    void setName(std::string text) { m_name = std::move(text); }
    void setMobile(std::string text) { m_mobile = std::move(text); }
    void setWork(std::string text) { m_work = std::move(text); }
    void setHome(std::string text) { m_home = std::move(text); }
    void setDefaultText(std::string text) { m_defaultText = std::move(text); }
    void setNumber(std::string text) { m_number = std::move(text); }
    void setType(std::string text) { m_type = std::move(text); }
    void setTime(std::string text) { m_time = std::move(text); }
    void setDuration(std::string text) { m_duration = std::move(text); }

    bool operator==(const ZKListData& other) const;
    bool operator!=(const ZKListData& other) const { return !(*this == other); }

private:
    std::int32_t m_index = -1;
    std::string m_name;
    std::string m_mobile;
    std::string m_work;
    std::string m_home;
    std::string m_defaultText;
    std::string m_number;
    std::string m_type;
    std::string m_time;
    std::string m_duration;
};

} // namespace TRLN_Communications
