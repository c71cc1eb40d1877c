#pragma once

#include "Export/Panel/PanelImage.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <vector>

namespace QZTExport {

// The images embedded in the file.
class PanelImages : public SchemaRecord<PanelImages>
{
public:
    std::vector<Owned<PanelImage>> images;

    // The first image with the id, or null.
    PanelImage* getImageById(std::int32_t imageId) const;
    // Removes the first image with the id and destroys it.
    void deleteImageById(std::int32_t imageId);

    // One Image element per image.
    void writeImages(Tree& node) const { write(node); }

    static const XmlSchema<PanelImages>& schema();
};

} // namespace QZTExport
