#pragma once

#include "Model/RemoteLists/RcslComponent.h"
#include "Model/RemoteLists/RcslLink.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

// One entry of a remote-control list: a parameter, level meter, link group,
// snapshot or snapshot group, with its component and, when linked, its link.
// Read only.
class RcslData : public SchemaRecord<RcslData>
{
public:
    std::int32_t no = -1;
    // 0 "Parameter", 1 "Level Meter", 2 "Link Group", 3 "Snapshot",
    // 4 "Snapshot Group"; any other text leaves -1.
    std::int32_t func = -1;
    Owned<RcslComponent> Component;
    Owned<RcslLink> Link;
    std::string Name;

    // "" (or -1) when the entry has no component, link or parameter record.
    std::string getComponentType() const;
    std::int32_t getParameterType() const;
    std::string getComponentNameFirstPart() const;
    std::string getComponentNameSecondPart() const;
    std::string getLinkName() const;
    std::int32_t getLinkType() const;

    static const XmlSchema<RcslData>& schema();
};
