/*
 * Maps the slit of a meter or slider to XML, with the width as its one attribute.
 */
#include "Export/Panel/PanelSlit.h"

#include "Export/Panel/PanelCodeTables.h"
#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelSlit>& PanelSlit::schema()
{
    using S = XmlSchema<PanelSlit>;
    static const S schema = [] {
        S s;
        s.integer("Width", S::Attribute, &PanelSlit::Width);
        // The field holds an integer code, but the file holds text; the two table functions
        // convert in each direction.
        tableTextItem(s, "MeterSlitType", &PanelSlit::MeterSlitType, meterSlitTypeToString, meterSlitTypeFromString);
        childItem(s, "Color", &PanelSlit::Color);
        childItem(s, "Off", &PanelSlit::Off);
        return childItem(s, "Image", &PanelSlit::Image);
    }();
    return schema;
}

} // namespace QZTExport
