/*
 * Finds and deletes embedded images by id. Deleting changes this list alone; references to the
 * image are cleared by PanelConfig::detachImageIdFromAllSettingsImages.
 */
#include "Export/Panel/PanelImages.h"

#include "Export/Panel/PanelSchemaItems.h"
#include "Model/RecordList.h"

namespace QZTExport {

namespace {

std::int32_t idOf(const PanelImage& image)
{
    return image.ImageId;
}

} // namespace

PanelImage* PanelImages::getImageById(std::int32_t imageId) const
{
    // The list keeps ownership, so the pointer must not be used after the image is deleted.
    return findRecordById(images, imageId, idOf);
}

void PanelImages::deleteImageById(std::int32_t imageId)
{
    std::vector<std::int32_t> noOrder;
    removeRecordById(images, noOrder, imageId, idOf);
}

const XmlSchema<PanelImages>& PanelImages::schema()
{
    using S = XmlSchema<PanelImages>;
    static const S schema = [] {
        S s;
        return recordListItem(s, "Image", &PanelImages::images);
    }();
    return schema;
}

} // namespace QZTExport
