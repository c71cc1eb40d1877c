/*
 * Ties the border's four members to their places in XML through one shared schema, and gives the
 * text of the numeric border style.
 */
#include "Model/BorderInfo.h"

#include "Model/Enumerations.h"

std::string BorderInfo::getType() const
{
    return borderStyleToString(Type);
}

const XmlSchema<BorderInfo>& BorderInfo::schema()
{
    using S = XmlSchema<BorderInfo>;
    // Built on the first call only; later calls return the same object.
    static const S schema = S()
                                .integer("Size", S::Attribute, &BorderInfo::Size)
                                .enumeration("Type", S::Element, &BorderInfo::Type, borderStyleFromString,
                                             borderStyleToString)
                                .boolean("Enable", S::Attribute, &BorderInfo::Enable)
                                .object("Color", &BorderInfo::Color);
    return schema;
}
