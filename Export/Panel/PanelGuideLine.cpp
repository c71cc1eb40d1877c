/*
 * Reads the older guide line; its two attributes have no writer, and the position is taken without
 * a range check.
 */
#include "Export/Panel/PanelGuideLine.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelGuideLine>& PanelGuideLine::schema()
{
    using S = XmlSchema<PanelGuideLine>;
    static const S schema = [] {
        S s;
        s.add(
             "Type", S::Attribute,
             [](PanelGuideLine& line, const S::Tree& node) {
                 const std::int32_t type = parseIntOrThrow(node.data());
                 // Types 0 to 3 pass: 3 stays 3, while 4 or -1 becomes 0.
                 line.Type = type >= 0 && type <= 3 ? type : 0;
             },
             nullptr)
            .add(
                "Position", S::Attribute,
                [](PanelGuideLine& line, const S::Tree& node) { line.Position = parseIntOrThrow(node.data()); },
                nullptr);
        return childItem(s, "Color", &PanelGuideLine::Color);
    }();
    return schema;
}

} // namespace QZTExport
