#pragma once

#include "Model/DictionaryType.h"

#include <string>

// Applies a new parameter assignment to a widget's properties: the
// assignment is a property dictionary whose slot 0 of each key is the new
// value for parameter i. After the assignment's values are taken over, the
// parameter's address, channel captions, value properties and read-only
// flags are brought in line with the device specification. GUI thread.
class ParameterAssignment
{
public:
    // An empty assignment changes nothing.
    static void apply(DictionaryType& target, int index, const DictionaryType& assignment);

    // The value properties of parameter i take the parameter's minimum,
    // maximum or a point of its range when they are empty, or always when
    // `changed`; the read-only flags follow the specification.
    static void refreshValueProperties(bool changed, const std::string& model, const std::string& parameterId,
                                       DictionaryType& target, int index);

    // The models whose widgets keep the address they were given.
    static bool keepsGivenAddress(const std::string& model);

private:
    static void storeChannelCaptions(DictionaryType& target, int index, const std::string& model,
                                     const std::string& parameterId);
    static void refreshIndicatorEntries(bool changed, const std::string& model, const std::string& parameterId,
                                        DictionaryType& target, int index);
    static void applyStatelessIndicatorMode(DictionaryType& target, int index);
};
