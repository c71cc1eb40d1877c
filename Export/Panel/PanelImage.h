#pragma once

#include "Export/Panel/PanelEmbeddedData.h"

#include <cstdint>

namespace QZTExport {

// An image embedded in the file, named by its id from image references.
class PanelImage : public PanelEmbeddedData<PanelImage>
{
public:
    std::int32_t ImageId = -1;

    // Attribute ImageId; elements Title, Data.
    void writeImage(Tree& node) const { write(node); }

    static const XmlSchema<PanelImage>& schema();
};

} // namespace QZTExport
