/*
 * Maps a page to XML and can also write it with the widgets left out of the tree, to be produced
 * later through a callback.
 */
#include "Model/PageInfo.h"

#include "Model/XmlValues.h"

const XmlSchema<PageInfo>& PageInfo::schema()
{
    using S = XmlSchema<PageInfo>;
    static const S schema = S()
                                .integer("PageId", S::Attribute, &PageInfo::PageId)
                                .text("Title", S::Element, &PageInfo::Title)
                                .object("Global", &PageInfo::Global)
                                .object("Widgets", &PageInfo::Widgets)
                                .boolean("PowerUserCodeEnable", S::Attribute, &PageInfo::PowerUserCodeEnable);
    return schema;
}

void PageInfo::writeStreamed(Tree& element, StreamedChildren& widgets) const
{
    for (const auto& item : schema().items()) {
        // Without widgets the other branch runs and `widgets` stays as the caller passed it.
        if (item.name == "Widgets" && Widgets) {
            widgets.parent = &addElement(element, item.name);
            // Captures the page itself, not a copy, so widget changes made before the callback
            // runs show up in the output.
            widgets.make = [this](const StreamedChildren::Write& write) { Widgets->writeEach(write); };
        } else if (item.write) {
            item.write(*this, element);
        }
    }
}
