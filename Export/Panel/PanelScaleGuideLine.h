#pragma once

#include "Export/Panel/PanelCodeTables.h"
#include "Export/Panel/PanelColor.h"
#include "Export/Panel/PanelSchemaItems.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

namespace QZTExport {

// The base of the scale guide lines of meter and slider designs: attribute
// Position, then the scale type as a table text of the owner's table, then
// the colour.
template <class T, std::string (*ToText)(std::int32_t), std::int32_t (*FromText)(const std::string&)>
class PanelScaleGuideLine : public SchemaRecord<T>
{
public:
    std::int32_t Type = 0; // scale type code
    std::int32_t Position = 0;
    Owned<PanelColor> Color = makeOwned<PanelColor>();

    static const XmlSchema<T>& schema()
    {
        static const XmlSchema<T> schema = [] {
            XmlSchema<T> s;
            s.integer("Position", XmlSchema<T>::Attribute, static_cast<std::int32_t T::*>(&PanelScaleGuideLine::Position));
            tableTextItem(s, "Type", static_cast<std::int32_t T::*>(&PanelScaleGuideLine::Type), ToText, FromText);
            return childItem(s, "Color", static_cast<Owned<PanelColor> T::*>(&PanelScaleGuideLine::Color));
        }();
        return schema;
    }
};

} // namespace QZTExport
