/*
 * Maps a widget's text to XML, keeping the codes as attributes and the wording as an element.
 */
#include "Export/Panel/PanelText.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelText>& PanelText::schema()
{
    using S = XmlSchema<PanelText>;
    static const S schema = [] {
        S s;
        s.boolean("Enable", S::Attribute, &PanelText::Enable)
            .integer("Alignment", S::Attribute, &PanelText::Alignment)
            .integer("Direction", S::Attribute, &PanelText::Direction)
            .text("DisplayText", S::Element, &PanelText::DisplayText);
        // Unlike many child records here, the font has no default object, so a new text starts
        // without one.
        return childItem(s, "Font", &PanelText::Font);
    }();
    return schema;
}

} // namespace QZTExport
