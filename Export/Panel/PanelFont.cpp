/*
 * Binds the font's size to an attribute and its two names to text elements, with the colour as a
 * nested record.
 */
#include "Export/Panel/PanelFont.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelFont>& PanelFont::schema()
{
    using S = XmlSchema<PanelFont>;
    static const S schema = [] {
        S s;
        s.integer("Size", S::Attribute, &PanelFont::Size)
            .text("FontFamily", S::Element, &PanelFont::FontFamily)
            .text("FontName", S::Element, &PanelFont::FontName);
        return childItem(s, "Color", &PanelFont::Color);
    }();
    return schema;
}

} // namespace QZTExport
