/*
 * Ties the widget list to repeated Widget elements through one schema, built on the first call and
 * shared afterwards.
 */
#include "Export/Panel/PanelWidgets.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelWidgets>& PanelWidgets::schema()
{
    using S = XmlSchema<PanelWidgets>;
    static const S schema = [] {
        S s;
        return recordListItem(s, "Widget", &PanelWidgets::widgets);
    }();
    return schema;
}

} // namespace QZTExport
