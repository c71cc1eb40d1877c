#pragma once

#include "DeviceSpec/ParamQuery.h"
#include "Model/DictionaryType.h"

#include <cstdint>
#include <string>

// Turns the widget properties that the device specification attaches to a
// parameter ("band_base_value", "bar_base_point", ...) into typed property
// values of a widget's dictionary.
//
// Bound to a target dictionary and to the complete list of the parameter's
// specification properties; called once per entry of that list. An entry
// applies only to widgets of the parameter type the list names ("type"), and
// only when its text converts to the type of the key's default value;
// otherwise the property keeps its value.
class SpecPropertyApplier
{
public:
    SpecPropertyApplier(DictionaryType& target, const ParamQuery& specProperties);

    void operator()(const std::string& name, const ParamValue& value) const;
    // Every entry of the list, in order.
    void applyAll() const;

    // The property key of a specification name; 0 when the name maps to none.
    static DictionaryType::Key keyOfSpecName(const std::string& name);

private:
    DictionaryType& m_target;
    const ParamQuery& m_specProperties;
};

// "true" and "false" as they are; any other text as a base-10 integer that
// is true exactly when it is 1. False (failure) for a number out of range or
// followed by other characters; `value` then holds what was read up to there.
bool textToBool(bool& value, const std::string& text);
// For keys whose texts are resource ids, the id the translation table gives
// for the specification text (empty when it gives none); any other key the
// text unchanged. Always true.
bool specTextToPropertyText(std::string& out, const std::string& text, DictionaryType::Key key);
// The colour dictionary of a colour text ("r,g,b[,a]" or a colour name);
// true when the key's default value is a dictionary.
bool specTextToPropertyDictionary(DictionaryType& out, const std::string& text, DictionaryType::Key key);
