#pragma once

#include "Model/BaseXML.h"

namespace QZTExport {

// The records of the touch-panel model read themselves through the same
// generic loop as the project model's records: readAttribute for every
// attribute, then readChild for every other child, and share its flag texts
// ("true" only for exactly "true").
using BaseXML = ::BaseXML;

} // namespace QZTExport
