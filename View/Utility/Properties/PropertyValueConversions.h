#pragma once

#include "Model/DictionaryType.h"

#include <QVariant>

#include <boost/any.hpp>

// Conversions between the values of property dictionaries and the variants
// of the property editor: image references and channel values travel as
// pairs of texts, colours as colours, booleans as "Yes" and "No".
namespace Common {

// An invalid variant for a value of another type than the key's.
QVariant propertyValueToVariant(DictionaryType::Key key, const boost::any& value);
// An empty value for a variant that the key's type cannot take.
boost::any variantToPropertyValue(DictionaryType::Key key, const QVariant& variant);

} // namespace Common
