/*
 * Maps the receiving side of a binding to XML, with the tip code as an attribute and the address
 * as element text.
 */
#include "Export/Panel/PanelReceiveParam.h"

namespace QZTExport {

const XmlSchema<PanelReceiveParam>& PanelReceiveParam::schema()
{
    using S = XmlSchema<PanelReceiveParam>;
    static const S schema = S().integer("TooltipType", S::Attribute, &PanelReceiveParam::TooltipType)
                                .text("Param", S::Element, &PanelReceiveParam::Param);
    return schema;
}

} // namespace QZTExport
