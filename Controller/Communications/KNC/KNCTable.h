#pragma once

#include <map>
#include <string>

namespace TRLN_Communications {

// The XML documents of the KNC protocol: for each address key the body
// posted to the receiver (a remote-control key of the disc player in the
// main zone, or the power query). Built once, read without a lock.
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
    // Whether the key's body only asks the receiver (the power query):
    // every other body presses a key of the player.
    bool isQuery(const std::string& key) const;
    std::size_t size() const { return bodies_.size(); }

private:
    KNCTable();

    std::map<std::string, std::string> bodies_;
};

} // namespace TRLN_Communications
