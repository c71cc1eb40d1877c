/*
 * Hands the properties and the operate flag unchanged to Image.
 */
#include "View/Widgets/Shape.h"

Shape::Shape(const DictionaryType& properties, bool operate)
    : Image(properties, operate)
{
}
