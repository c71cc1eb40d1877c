#pragma once

#include "Model/RemoteLists/RcslParameter.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>
#include <vector>

// The component a remote-control entry belongs to. Its name is also kept in
// two parts, split at its last "_". Read only.
class RcslComponent : public SchemaRecord<RcslComponent>
{
public:
    Owned<RcslParameter> Parameter;
    std::string type;
    std::string Name;
    std::string nameFirstPart;
    std::string nameSecondPart;

    std::string getType() const { return type; }
    std::string getNameFirstPart() const { return nameFirstPart; }
    std::string getNameSecondPart() const { return nameSecondPart; }
    // -1 without a parameter record.
    std::int32_t getParameterType() const { return Parameter ? Parameter->type : -1; }

    // The pieces of `text` between "_" (none for an empty text, no empty
    // piece after a trailing "_"); three or more are joined back into two,
    // split at the last "_": "a_b_c" gives "a_b" and "c".
    static std::vector<std::string> splitByUnderscore(const std::string& text);

    static const XmlSchema<RcslComponent>& schema();
};
