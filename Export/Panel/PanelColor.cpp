/*
 * Maps the four colour components to attributes of one element; the table is built on the first
 * call and shared by later ones.
 */
#include "Export/Panel/PanelColor.h"

namespace QZTExport {

const XmlSchema<PanelColor>& PanelColor::schema()
{
    using S = XmlSchema<PanelColor>;
    static const S schema = S().integer("Red", S::Attribute, &PanelColor::Red)
                                .integer("Green", S::Attribute, &PanelColor::Green)
                                .integer("Blue", S::Attribute, &PanelColor::Blue)
                                .integer("Alpha", S::Attribute, &PanelColor::Alpha);
    return schema;
}

} // namespace QZTExport
