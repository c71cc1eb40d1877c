#pragma once

#include "Controller/Communications/Device/KeyEffect.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

// The XML documents of the KNC protocol: for each address key the body
// posted to the receiver and what it does: a remote-control key of the
// disc player in the main zone presses that key (an action), the power
// query asks. Built once, read without a lock.
class KNCTable
{
public:
    static constexpr const char* kPowerStatusKey = "@KNCBdPowerStatus:";
    static constexpr const char* kTrayToggleKey = "@KNCBdTrayToggle:";

    static const KNCTable& instance();
    virtual ~KNCTable() = default;

    // The body of the key; empty for a key that is not in the table.
    std::string requestBody(const std::string& key) const;
    bool isTrayToggle(const std::string& key) const;
    // What the key's body does; none for a key that is not in the table.
    std::optional<KeyEffect> effect(const std::string& key) const;
    // Every key of the table with what its body does, in key order.
    std::vector<TableKey> keys() const;
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry
    {
        std::string body;
        KeyEffect effect;
    };

    KNCTable();

    std::map<std::string, Entry> entries_;
};

} // namespace TRLN_Communications
