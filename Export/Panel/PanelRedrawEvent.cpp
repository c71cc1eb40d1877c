/*
 * Maps a redraw event to XML, with its page ids as repeated elements and the default page after
 * them.
 */
#include "Export/Panel/PanelRedrawEvent.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelRedrawEvent>& PanelRedrawEvent::schema()
{
    using S = XmlSchema<PanelRedrawEvent>;
    static const S schema = [] {
        S s;
        s.text("Type", S::Attribute, &PanelRedrawEvent::Type)
            .integer("RedrawEventId", S::Attribute, &PanelRedrawEvent::RedrawEventId)
            .add(
                "PageId", S::Element,
                [](PanelRedrawEvent& event, const S::Tree& node) { event.PageId.push_back(parseIntOrThrow(node.data())); },
                [](const PanelRedrawEvent& event, S::Tree& element) {
                    // Ids 4 and 7 give two PageId elements, an empty list gives none. Reading
                    // appends one id per element, so a second read into the same record adds to
                    // the list.
                    for (const std::int32_t id : event.PageId)
                        addElement(element, "PageId", intToString(id));
                });
        return s.integer("DefaultPageId", S::Element, &PanelRedrawEvent::DefaultPageId);
    }();
    return schema;
}

} // namespace QZTExport
