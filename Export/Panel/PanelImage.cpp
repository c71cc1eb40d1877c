/*
 * Takes its whole schema from the embedded-data base, supplying only the id attribute.
 */
#include "Export/Panel/PanelImage.h"

namespace QZTExport {

const XmlSchema<PanelImage>& PanelImage::schema()
{
    static const XmlSchema<PanelImage> schema = embeddedDataSchema("ImageId", &PanelImage::ImageId);
    return schema;
}

} // namespace QZTExport
