#pragma once

#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

// The link group a linked parameter belongs to. Read only.
class RcslLink : public SchemaRecord<RcslLink>
{
public:
    // 0 "HA Gain" .. 4 "On"; an unknown kind leaves -1.
    std::int32_t type = -1;
    std::string Name;

    std::string getName() const { return Name; }

    static const XmlSchema<RcslLink>& schema();
};
