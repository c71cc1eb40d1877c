#pragma once

#include "Export/Panel/PanelFont.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

namespace QZTExport {

// The text a widget shows: visibility, the text, one alignment code for the
// vertical and horizontal pair (3 x row + column, 4 centred both ways), the
// rotation code and the font.
class PanelText : public SchemaRecord<PanelText>
{
public:
    bool Enable = false;
    std::string DisplayText;
    std::int32_t Alignment = 4;
    std::int32_t Direction = 0;
    Owned<PanelFont> Font;

    // Attributes Enable, Alignment, Direction; elements DisplayText, Font.
    void writeText(Tree& node) const { write(node); }

    static const XmlSchema<PanelText>& schema();
};

} // namespace QZTExport
