#pragma once

#include "Export/Panel/PanelColor.h"
#include "Export/Panel/PanelSchemaItems.h"
#include "Model/SchemaRecord.h"

namespace QZTExport {

// The base of the records that hold one colour and nothing else (the key of
// a transport design, the off part of a slit, the unlit state of an
// indicator): one element Color, written when present.
template <class T>
class PanelColorOnly : public SchemaRecord<T>
{
public:
    Owned<PanelColor> Color = makeOwned<PanelColor>();

    static const XmlSchema<T>& schema()
    {
        static const XmlSchema<T> schema = [] {
            XmlSchema<T> s;
            return childItem(s, "Color", static_cast<Owned<PanelColor> T::*>(&PanelColorOnly::Color));
        }();
        return schema;
    }
};

} // namespace QZTExport
