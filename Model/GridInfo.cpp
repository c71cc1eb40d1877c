/*
 * Maps the grid's settings to XML, two as attributes and the colour as a nested object, through
 * one shared schema.
 */
#include "Model/GridInfo.h"

const XmlSchema<GridInfo>& GridInfo::schema()
{
    using S = XmlSchema<GridInfo>;
    static const S schema = S()
                                .boolean("Snap", S::Attribute, &GridInfo::Snap)
                                .integer("CellWidth", S::Attribute, &GridInfo::CellWidth)
                                .object("Color", &GridInfo::Color);
    return schema;
}
