/*
 * Maps the lit state of an indicator to XML, holding its type as a code but storing it as text.
 */
#include "Export/Panel/PanelIndicatorOn.h"

#include "Export/Panel/PanelCodeTables.h"
#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelIndicatorOn>& PanelIndicatorOn::schema()
{
    using S = XmlSchema<PanelIndicatorOn>;
    static const S schema = [] {
        S s;
        // Code 2 becomes "KEY_SF_IndicatorB"; a text outside the table reads as 0.
        tableTextItem(s, "IndicatorOnType", &PanelIndicatorOn::IndicatorOnType, indicatorOnTypeToString,
                      indicatorOnTypeFromString);
        return childItem(s, "Color", &PanelIndicatorOn::Color);
    }();
    return schema;
}

} // namespace QZTExport
