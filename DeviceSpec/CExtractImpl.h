#pragma once

#include "DeviceSpec/InternalParamKey.h"
#include "DeviceSpec/ParamKeyText.h"
#include "DeviceSpec/PublicParamKey.h"
#include "DeviceSpec/ParamQuery.h"

#include <functional>
#include <map>
#include <string>

namespace Device {

class CSpec;
class CSpecManager;

// The private part of the query front end: the loaded specification folder
// and the registry of parameter key kinds, with the parsing, validation and
// formatting of key texts. Fixed once the kinds are registered; only read
// afterwards.
class CExtractImpl
{
public:
    // Turns the fields of a key text into the identifier form, for a model.
    using KeyParser = std::function<InternalParamKey(const ParamKeyText::Fields&, const CSpec&)>;

    explicit CExtractImpl(const CSpecManager& manager);

    const CSpecManager& manager() const;
    // The specification of the query's "model" text; null when the query has
    // no "model" text or the folder has no such model.
    const CSpec* findSpec(const ParamQuery& query) const;

    void registerKind(const std::string& kind, KeyParser parser);
    bool hasKinds() const;

    // The key a text names, through the parser of its kind (the first field);
    // the default key for an empty, malformed or unregistered kind.
    InternalParamKey parseParamKey(const CSpec& spec, const std::string& text) const;
    // The key of the query's "param key" text; the default key without one.
    InternalParamKey queryParamKey(const CSpec& spec, const ParamQuery& query) const;

    // The "internal" key text. A key given by address is normalised first, so
    // that it names the start of the parameter's range by way of its node.
    static std::string formatParamKey(const CSpec& spec, const InternalParamKey& key);
    static std::string formatPublicParamKey(const CSpec& spec, const PublicParamKey& key);

    // Whether the specification holds the parameter a key names (always true
    // for a key given by channel text); a key it does not hold is reported.
    static bool validateParamKey(const CSpec& spec, const InternalParamKey& key);
    static bool validatePublicParamKey(const CSpec& spec, const PublicParamKey& key);

private:
    const CSpecManager* m_manager;
    std::map<std::string, KeyParser> m_parsers;
};

} // namespace Device
