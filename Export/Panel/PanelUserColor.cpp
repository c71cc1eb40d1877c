/*
 * Maps a saved colour to XML, with its id as an attribute and the colour as a child element.
 */
#include "Export/Panel/PanelUserColor.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelUserColor>& PanelUserColor::schema()
{
    using S = XmlSchema<PanelUserColor>;
    static const S schema = [] {
        S s;
        s.integer("UserColorId", S::Attribute, &PanelUserColor::UserColorId);
        return childItem(s, "Color", &PanelUserColor::Color);
    }();
    return schema;
}

} // namespace QZTExport
