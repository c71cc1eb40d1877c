/*
 * Maps a zone range to XML so that a saved range carries just the fields its value type uses. The
 * schema is assembled once in makeSchema: plain items first, then items wrapped by addWrittenWhen,
 * whose writers ask usesList or usesThresholds about the range being written.
 */
#include "Model/Designs/ZoneRangeInfo.h"

#include "Model/Enumerations.h"

namespace {

using S = XmlSchema<ZoneRangeInfo>;

bool usesList(const ZoneRangeInfo& range)
{
    return range.ValueType == ZONERANGEVALUETYPE_LIST;
}

bool usesThresholds(const ZoneRangeInfo& range)
{
    return range.ValueType == ZONERANGEVALUETYPE_INPUT;
}

// Adds the items of `part` to `schema`, written only while `when` holds for
// the range; they are read and copied whatever the value type.
void addWrittenWhen(S& schema, const S& part, bool (*when)(const ZoneRangeInfo&))
{
    for (const auto& item : part.items()) {
        // Copied into the new item's lambda because `part` is a temporary in the calls below, gone
        // before anything is written.
        auto write = item.write;
        schema.add(
            item.name, item.kind, item.read,
            [write, when](const ZoneRangeInfo& range, S::Tree& element) {
                if (when(range))
                    write(range, element);
            },
            item.normalize);
    }
}

S makeSchema()
{
    S schema;
    schema.integer("ZoneRangeId", S::Attribute, &ZoneRangeInfo::ZoneRangeId)
        .integer("QztThreshold", S::Attribute, &ZoneRangeInfo::QztThreshold)
        .enumeration("ValueType", S::Element, &ZoneRangeInfo::ValueType, zoneRangeValueTypeFromString,
                     zoneRangeValueTypeToString);
    addWrittenWhen(schema, S().text("SelectedItem", S::Element, &ZoneRangeInfo::SelectedItem), usesList);
    // With "None" neither condition holds, so a range writes its id, QztThreshold and ValueType
    // alone.
    addWrittenWhen(schema, S().object("Upper", &ZoneRangeInfo::Upper).object("Lower", &ZoneRangeInfo::Lower),
                   usesThresholds);
    return schema;
}

} // namespace

const XmlSchema<ZoneRangeInfo>& ZoneRangeInfo::schema()
{
    static const S schema = makeSchema();
    return schema;
}
