/*
 * Maps one page to XML, with its id and power-user flag as attributes and its title, background,
 * grid and widgets as child elements.
 */
#include "Export/Panel/PanelPage.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelPage>& PanelPage::schema()
{
    using S = XmlSchema<PanelPage>;
    static const S schema = [] {
        S s;
        s.integer("PageId", S::Attribute, &PanelPage::PageId)
            .boolean("PowerUser", S::Attribute, &PanelPage::PowerUser)
            .text("Title", S::Element, &PanelPage::Title);
        // childItem is a free function, not a member of the schema, so the chain of calls ends
        // above.
        childItem(s, "Background", &PanelPage::Background);
        childItem(s, "Grid", &PanelPage::Grid);
        return childItem(s, "Widgets", &PanelPage::Widgets);
    }();
    return schema;
}

} // namespace QZTExport
