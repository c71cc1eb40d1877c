/*
 * Maps a knob's width and style code to two integer attributes of its XML element.
 */
#include "Export/Panel/PanelKnob.h"

namespace QZTExport {

const XmlSchema<PanelKnob>& PanelKnob::schema()
{
    using S = XmlSchema<PanelKnob>;
    static const S schema =
        S().integer("Width", S::Attribute, &PanelKnob::Width).integer("Type", S::Attribute, &PanelKnob::Type);
    return schema;
}

} // namespace QZTExport
