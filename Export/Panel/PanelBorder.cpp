/*
 * Maps a border to its XML form: size, style code and enable flag as attributes, the colour as a
 * nested element. The schema is built on first use.
 */
#include "Export/Panel/PanelBorder.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelBorder>& PanelBorder::schema()
{
    using S = XmlSchema<PanelBorder>;
    static const S schema = [] {
        S s;
        s.integer("Size", S::Attribute, &PanelBorder::Size)
            .integer("Type", S::Attribute, &PanelBorder::Type)
            .boolean("Enable", S::Attribute, &PanelBorder::Enable);
        return childItem(s, "Color", &PanelBorder::Color);
    }();
    return schema;
}

} // namespace QZTExport
