/*
 * Maps an album-art design to its XML form, with the corner radius and gradation as elements
 * beside the nested parts, not as attributes.
 */
#include "Export/Panel/PanelAlbumArtDesign.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelAlbumArtDesign>& PanelAlbumArtDesign::schema()
{
    using S = XmlSchema<PanelAlbumArtDesign>;
    // Built once, on the first call, and shared by all designs.
    static const S schema = [] {
        S s;
        childItem(s, "Border", &PanelAlbumArtDesign::Border);
        s.integer("CornerRadius", S::Element, &PanelAlbumArtDesign::CornerRadius);
        s.integer("Gradation", S::Element, &PanelAlbumArtDesign::Gradation);
        childItem(s, "Background", &PanelAlbumArtDesign::Background);
        childItem(s, "ShapeOption", &PanelAlbumArtDesign::ShapeOption);
        return s;
    }();
    return schema;
}

} // namespace QZTExport
