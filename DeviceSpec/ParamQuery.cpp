/*
 * Reads typed values out of a query map; the four functions share one lookup that treats a missing
 * key and a value of another kind alike.
 */
#include "DeviceSpec/ParamQuery.h"

namespace {

template <typename Value>
const Value* valueOf(const ParamQuery& query, const std::string& key)
{
    const auto found = query.find(key);
    // The pointer leads into the query's own entry, so it must not outlive the query.
    return found == query.end() ? nullptr : std::get_if<Value>(&found->second);
}

} // namespace

bool paramQueryHasString(const ParamQuery& query, const std::string& key)
{
    return valueOf<std::string>(query, key) != nullptr;
}

bool paramQueryHasInt(const ParamQuery& query, const std::string& key)
{
    return valueOf<std::int32_t>(query, key) != nullptr;
}

std::int32_t paramQueryGetInt(const ParamQuery& query, const std::string& key)
{
    const std::int32_t* value = valueOf<std::int32_t>(query, key);
    // A stored -1 looks the same as no value; paramQueryHasInt tells them apart.
    return value ? *value : -1;
}

std::string paramQueryGetString(const ParamQuery& query, const std::string& key)
{
    const std::string* value = valueOf<std::string>(query, key);
    return value ? *value : std::string();
}
