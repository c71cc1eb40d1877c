/*
 * Turns an address template from a query into the address of one parameter, choosing the way by
 * model. Two models go through a shared path where the kind of dropped object decides which
 * identifiers may be filled in; other models take just the channels. All steps work on a local
 * copy of the template, so the query stays unchanged and no state is kept between calls.
 */
#include "Controller/CommandAddress.h"


namespace {

// The query's value under the key as text: an integer in decimal, a text as
// it is, anything else empty.
std::string valueText(const ParamQuery& query, const std::string& key)
{
    if (paramQueryHasInt(query, key))
        return std::to_string(paramQueryGetInt(query, key));
    return paramQueryGetString(query, key);
}

void replaceFirst(std::string& text, const std::string& placeholder, const std::string& value)
{
    if (value.empty())
        return;
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
}

// The identifiers a kind of dropped object takes.
struct Taken
{
    // takenByKind fills these by position, so reordering the fields would silently change what
    // each kind takes.
    bool component = false;
    bool x = false;
    bool y = false;
    bool snapshot = false;
    bool snapshotGroup = false;
    bool link = false;
};

Taken takenByKind(const std::string& kind, bool matrixProcessor)
{
    if (kind.empty())
        return {false, true, true};
    if (kind == "parameter")
        return {true, true, true};
    if (kind == "meter")
        return {true, true, false};
    if (kind == "snapshot")
        return {false, true, false, true};
    // The kinds below exist for the matrix processor only; for the mixing engine they take
    // nothing, so the template comes back unchanged.
    if (!matrixProcessor)
        return {};
    if (kind == "preset")
        return {false, true};
    if (kind == "snapshotgroup")
        return {false, false, false, false, true};
    if (kind == "linkmaster")
        return {false, true, false, false, false, true};
    return {};
}

std::string expandForComponents(const ParamQuery& query, bool matrixProcessor)
{
    const Taken taken = takenByKind(paramQueryGetString(query, "KeyParserWidgetType"), matrixProcessor);
    // An identifier the kind doesn't take becomes empty text, which replaceFirst ignores.
    const auto pick = [&](bool wanted, const char* key) { return wanted ? valueText(query, key) : std::string(); };
    std::string address = paramQueryGetString(query, "KeyParamDeviceSpecAddress");
    replaceFirst(address, "%cmpuid", pick(taken.component, "KeyParserCompId"));
    replaceFirst(address, "%x", pick(taken.x, "x"));
    replaceFirst(address, "%y", pick(taken.y, "y"));
    // Three sources share "%id", but each kind takes at most one of them. For a "snapshot" with x
    // 2 and KeyParserSnapPrmId 7, "%id/%x" becomes "7/2".
    replaceFirst(address, "%id", pick(taken.snapshot, "KeyParserSnapPrmId"));
    replaceFirst(address, "%id", pick(taken.snapshotGroup, "KeyParserSnapGroupId"));
    replaceFirst(address, "%id", pick(taken.link, "KeyParserMasterLinkId"));
    return address;
}

} // namespace

std::string expandCommandAddress(const std::string& model, const ParamQuery& query)
{
    if (model == kComponentMatrixProcessor)
        return expandAddressForMatrixProcessor(query);
    if (model == kComponentMixingEngine)
        return expandAddressForMixingEngine(query);
    return expandAddressGeneric(query);
}

std::string expandAddressGeneric(const ParamQuery& query)
{
    std::string address = paramQueryGetString(query, "KeyParamDeviceSpecAddress");
    replaceFirst(address, "%x", valueText(query, "x"));
    // Unlike x, y counts only as an integer here; a text y leaves "%y" standing.
    if (paramQueryHasInt(query, "y"))
        replaceFirst(address, "%y", std::to_string(paramQueryGetInt(query, "y")));
    return address;
}

std::string expandAddressForMatrixProcessor(const ParamQuery& query)
{
    return expandForComponents(query, true);
}

std::string expandAddressForMixingEngine(const ParamQuery& query)
{
    return expandForComponents(query, false);
}
