/*
 * Maps a level meter's look to XML child elements: plain values first, then the nested frame, slit
 * and scale records.
 */
#include "Export/Panel/PanelMeterDesign.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelMeterDesign>& PanelMeterDesign::schema()
{
    using S = XmlSchema<PanelMeterDesign>;
    static const S schema = [] {
        S s;
        s.integer("Gradation", S::Element, &PanelMeterDesign::Gradation);
        s.integer("Direction", S::Element, &PanelMeterDesign::Direction);
        s.boolean("RoundedCorner", S::Element, &PanelMeterDesign::RoundedCorner);
        // The frame comes after the plain values here, unlike in the label design; moving it up
        // changes the element order written.
        childItem(s, "Border", &PanelMeterDesign::Border);
        childItem(s, "Slit", &PanelMeterDesign::Slit);
        childItem(s, "MeterGuideLine", &PanelMeterDesign::MeterGuideLine);
        return s;
    }();
    return schema;
}

} // namespace QZTExport
