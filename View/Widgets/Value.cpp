/*
 * Builds the shared box first, then applies the initial properties to it.
 */
#include "View/Widgets/Value.h"

Value::Value(const DictionaryType& properties, bool operate)
    : ValueBox(properties, operate)
{
    applyInitialProperties(properties);
}
