/*
 * Maps a background to its XML form, a Color and an Image element, through a schema built on first
 * use.
 */
#include "Export/Panel/PanelBackground.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelBackground>& PanelBackground::schema()
{
    using S = XmlSchema<PanelBackground>;
    static const S schema = [] {
        S s;
        childItem(s, "Color", &PanelBackground::Color);
        return childItem(s, "Image", &PanelBackground::Image);
    }();
    return schema;
}

} // namespace QZTExport
