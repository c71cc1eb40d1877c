/*
 * Tells what a command does and which command reads its value back, with one constant map behind
 * each lookup. VOVDevice takes the queue role of a request from the effect, and the line of a get
 * from the read-back command.
 */
#include "Controller/Communications/VOV/VOVCommandTable.h"

#include <map>

namespace TRLN_Communications {

namespace {

struct Entry
{
    KeyEffect effect;
    const char* get; // the get command that reads the value back, or ""
};

const std::map<std::string, Entry>& table()
{
    using E = KeyEffect;
    // Built on the first call and not changed afterwards, so lookups from several threads need no
    // lock. Only "@SSW", "@SDS" and "@SPS" name a read-back command; for the others VOVDevice
    // sends nothing on a get.
    static const std::map<std::string, Entry> entries = {
        {"@SSW", {E::Value, "@GSW"}}, {"@SSV", {E::Value, ""}},     {"@SSA", {E::Value, ""}},
        {"@SDS", {E::Value, "@GDS"}}, {"@SFZ", {E::Value, ""}},     {"@SBM", {E::Value, ""}},
        {"@SPS", {E::Value, "@GPS"}}, {"@SPI", {E::Value, ""}},     {"@SSK", {E::Value, ""}},
        {"@SZM", {E::Value, ""}},     {"@RCM", {E::Action, ""}},    {"@EXC", {E::Action, ""}},
        {"@GIV", {E::Query, ""}},     {"@GSW", {E::Query, ""}},     {"@GDS", {E::Query, ""}},
        {"@GFZ", {E::Query, ""}},     {"@GBM", {E::Query, ""}},     {"@GPS", {E::Query, ""}},
        {"@GPI", {E::Query, ""}},     {"@GSK", {E::Query, ""}},     {"@GZM", {E::Query, ""}},
    };
    return entries;
}

} // namespace

KeyEffect VOVCommandTable::effect(const std::string& command)
{
    const auto found = table().find(command);
    return found != table().end() ? found->second.effect : KeyEffect::Action;
}

std::string VOVCommandTable::getCommand(const std::string& command)
{
    const auto found = table().find(command);
    return found != table().end() ? found->second.get : std::string();
}

std::vector<TableKey> VOVCommandTable::keys()
{
    std::vector<TableKey> keys;
    for (const auto& [command, entry] : table())
        keys.push_back({command, entry.effect});
    return keys;
}

} // namespace TRLN_Communications
