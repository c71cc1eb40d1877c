/*
 * Maps a controller's redraw events to XML, one element per event in list order; reading adds to
 * the events already held.
 */
#include "Export/Panel/PanelRedrawEvents.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelRedrawEvents>& PanelRedrawEvents::schema()
{
    using S = XmlSchema<PanelRedrawEvents>;
    static const S schema = [] {
        S s;
        return recordListItem(s, "RedrawEvent", &PanelRedrawEvents::events);
    }();
    return schema;
}

} // namespace QZTExport
