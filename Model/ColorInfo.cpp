/*
 * Maps the four colour components to integer attributes of one XML element, through a schema built
 * on first use and then shared.
 */
#include "Model/ColorInfo.h"

const XmlSchema<ColorInfo>& ColorInfo::schema()
{
    using S = XmlSchema<ColorInfo>;
    static const S schema = S()
                                .integer("Red", S::Attribute, &ColorInfo::Red)
                                .integer("Green", S::Attribute, &ColorInfo::Green)
                                .integer("Blue", S::Attribute, &ColorInfo::Blue)
                                .integer("Alpha", S::Attribute, &ColorInfo::Alpha);
    return schema;
}
