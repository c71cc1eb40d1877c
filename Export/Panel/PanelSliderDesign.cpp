/*
 * Maps the look of a slider to XML and converts the older GuideLine element into the current scale
 * record while reading.
 */
#include "Export/Panel/PanelSliderDesign.h"

#include "Export/Panel/PanelGuideLine.h"
#include "Export/Panel/PanelSchemaItems.h"

#include <memory>

namespace QZTExport {

namespace {

// The older guide line becomes a slider guide line of the same type and
// position with a copy of its colour.
void readOlderGuideLine(PanelSliderDesign& design, const BaseXML::Tree& node)
{
    // The old element is parsed into a temporary record of its own type, so the current one needs
    // no knowledge of that form.
    PanelGuideLine older;
    older.read(node);
    auto line = std::make_unique<PanelSliderGuideLine>();
    line->Type = older.Type;
    line->Position = older.Position;
    // The temporary dies when this function returns, so the new line gets its own clone; a missing
    // colour is passed on as null.
    line->setColor(older.Color ? older.Color->clone() : nullptr);
    design.SliderGuideLine.reset(std::move(line));
}

} // namespace

const XmlSchema<PanelSliderDesign>& PanelSliderDesign::schema()
{
    using S = XmlSchema<PanelSliderDesign>;
    static const S schema = [] {
        S s;
        s.integer("Gradation", S::Element, &PanelSliderDesign::Gradation);
        s.boolean("Tooltip", S::Element, &PanelSliderDesign::Tooltip);
        s.integer("Direction", S::Element, &PanelSliderDesign::Direction);
        s.boolean("RoundedCorner", S::Element, &PanelSliderDesign::RoundedCorner);
        childItem(s, "Border", &PanelSliderDesign::Border);
        childItem(s, "Slit", &PanelSliderDesign::Slit);
        childItem(s, "Knob", &PanelSliderDesign::Knob);
        childItem(s, "SliderGuideLine", &PanelSliderDesign::SliderGuideLine);
        // The null stands where a writer would go: GuideLine is accepted on reading, but the scale
        // is written only as SliderGuideLine.
        s.add("GuideLine", S::Element, readOlderGuideLine, nullptr);
        return s;
    }();
    return schema;
}

} // namespace QZTExport
