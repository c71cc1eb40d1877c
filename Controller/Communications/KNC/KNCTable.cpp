/*
 * Builds the complete XML body for each address key once, in the constructor, and answers lookups
 * from that map afterwards. Remote keys share one document in which just the code differs and are
 * marked as actions; the power query has its own document and is marked as a query. Callers reach
 * the single table through instance and read it through const methods.
 */
#include "Controller/Communications/KNC/KNCTable.h"

#include <utility>
#include <vector>

namespace TRLN_Communications {

namespace {

// The table's constructor reads this string, so instance must not be called first from another
// source file's static initialiser, which may run before this one.
const std::string kDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";

std::string remoteKeyBody(const std::string& code)
{
    // The code goes in unescaped, so it has to be plain text without XML markup characters, as
    // "7c85" is.
    return kDeclaration + R"(<KORVAN_AV cmd="PUT"><Main_Zone><Remote_Control><RC_Code>)" + code
           + "</RC_Code></Remote_Control></Main_Zone></KORVAN_AV>";
}

} // namespace

const KNCTable& KNCTable::instance()
{
    // Constructed on the first call; the language makes threads that arrive meanwhile wait until
    // the constructor has finished.
    static const KNCTable table;
    return table;
}

KNCTable::KNCTable()
{
    const std::vector<std::pair<const char*, const char*>> remoteKeys = {
        {"@KNCBdPrevious:", "7cb9"},    {"@KNCBdRewind:", "7c86"},   {"@KNCBdStop:", "7c85"},
        {"@KNCBdPause:", "7c83"},       {"@KNCBdPlay:", "7c82"},     {"@KNCBdFastForward:", "7c87"},
        {"@KNCBdNext:", "7cba"},        {"@KNCBdStatus:", "7ca8"},   {"@KNCBdSubtitle:", "7cab"},
        {"@KNCBdAngle:", "7cae"},       {"@KNCBdAudio:", "7cad"},    {"@KNCBdClear:", "7c9f"},
        {"@KNCBdPip:", "7ced"},         {"@KNCBdRepeat:", "7ca3"},   {"@KNCBdAB:", "7ca4"},
        {"@KNCBdTrayToggle:", "7c81"},  {"@KNCBdReturn:", "7cb7"},   {"@KNCBdOnScreen:", "7ca6"},
        {"@KNCBdTopMenu:", "7cb1"},     {"@KNCBdPopUpMenu:", "7ccf"}, {"@KNCBdHome:", "7cef"},
        {"@KNCBdRed:", "7ce9"},         {"@KNCBdGreen:", "7cea"},    {"@KNCBdYellow:", "7cec"},
        {"@KNCBdBlue:", "7ceb"},        {"@KNCBdCdMode:", "7cfd"},   {"@KNCBdPureDirect:", "7cd9"},
        {"@KNCBdLeft:", "7cb5"},        {"@KNCBdUp:", "7cb4"},       {"@KNCBdDown:", "7cb3"},
        {"@KNCBdRight:", "7cb6"},       {"@KNCBdEnter:", "7cb8"},
    };
    // Assignment by key means that a key listed twice would keep its last code without any error.
    for (const auto& [key, code] : remoteKeys)
        entries_[key] = Entry{remoteKeyBody(code), KeyEffect::Action};
    entries_[kPowerStatusKey] =
        Entry{kDeclaration + R"(<KORVAN_AV cmd="GET"><Main_Zone><Power_Control><Power>GetParam</Power>)"
                             "</Power_Control></Main_Zone></KORVAN_AV>",
              KeyEffect::Query};
}

std::string KNCTable::requestBody(const std::string& key) const
{
    const auto entry = entries_.find(key);
    // Uses find because operator[] would insert an empty entry for an unknown key, and does not
    // compile on a const map.
    return entry != entries_.end() ? entry->second.body : std::string();
}

std::optional<KeyEffect> KNCTable::effect(const std::string& key) const
{
    const auto entry = entries_.find(key);
    return entry != entries_.end() ? std::optional<KeyEffect>(entry->second.effect) : std::nullopt;
}

std::vector<TableKey> KNCTable::keys() const
{
    std::vector<TableKey> keys;
    for (const auto& [key, entry] : entries_)
        keys.push_back({key, entry.effect});
    return keys;
}

bool KNCTable::isTrayToggle(const std::string& key) const
{
    return key == kTrayToggleKey;
}

} // namespace TRLN_Communications
