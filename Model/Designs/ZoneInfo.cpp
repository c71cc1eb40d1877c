#include "Model/Designs/ZoneInfo.h"

#include "Model/XmlValues.h"

namespace {

using S = XmlSchema<ZoneInfo>;

// An id list stored as "3,1,2". Reading appends to the ids already held, so a
// repeated element adds to the earlier one; a malformed piece reads as 0.
S& addIdList(S& schema, const char* name, std::vector<std::int32_t> ZoneInfo::*field)
{
    return schema.add(
        name, S::Element, [field](ZoneInfo& zone, const S::Tree& node) { appendIdList(node.data(), zone.*field); },
        [name, field](const ZoneInfo& zone, S::Tree& element) { addElement(element, name, joinIdList(zone.*field)); });
}

S makeSchema()
{
    S schema;
    schema.integer("ZoneId", S::Attribute, &ZoneInfo::ZoneId);
    addIdList(schema, "ZoneWidgets", &ZoneInfo::ZoneWidgets);
    addIdList(schema, "ZoneRanges", &ZoneInfo::ZoneRanges);
    return schema;
}

} // namespace

const XmlSchema<ZoneInfo>& ZoneInfo::schema()
{
    static const S schema = makeSchema();
    return schema;
}
