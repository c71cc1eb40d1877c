#pragma once

#include "Model/Owned.h"
#include "Model/SchemaRecord.h"
#include "Model/WidgetsInfo.h"

// A master style: one default widget per widget type, as designed in the
// style. The same record serves the project's settings and a style file.
class MasterStyleInfo : public SchemaRecord<MasterStyleInfo>
{
public:
    // clone() gives a new empty list to a copy of a style that has none.
    Owned<WidgetsInfo> Widgets = makeOwned<WidgetsInfo>();

    static const XmlSchema<MasterStyleInfo>& schema();
};
