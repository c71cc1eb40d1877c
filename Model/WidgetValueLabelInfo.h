#pragma once

#include "Model/WidgetLabelInfo.h"

// The label that shows a widget's value; the same fields and XML as a
// caption.
class WidgetValueLabelInfo : public SchemaRecord<WidgetValueLabelInfo, WidgetLabelInfo>
{
public:
    static const XmlSchema<WidgetValueLabelInfo>& schema();
};
