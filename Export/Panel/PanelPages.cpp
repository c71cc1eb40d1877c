/*
 * Finds and replaces pages by index or id, and maps the page list, its order and the two special
 * pages to XML. The order is a list of ids kept apart from the pages themselves, so neither lookup
 * nor replacement consults or changes it.
 */
#include "Export/Panel/PanelPages.h"

#include "Export/Panel/PanelSchemaItems.h"
#include "Export/Panel/PanelValues.h"

#include <algorithm>

namespace QZTExport {

namespace {

using S = XmlSchema<PanelPages>;

// An element holding one attribute PageId: the home or fallback page.
S& pageReferenceItem(S& schema, const char* name, std::int32_t PanelPages::*field)
{
    // The member pointer lets one item serve both HomePage and FallbackPage. An element without a
    // PageId attribute leaves the field as it was, -1 in a new record.
    return schema.add(
        name, S::Element,
        [field](PanelPages& pages, const S::Tree& node) {
            forEachAttribute(node, [&](const std::string& attribute, const std::string& value) {
                if (attribute == "PageId")
                    pages.*field = parseIntOrThrow(value);
            });
        },
        [name, field](const PanelPages& pages, S::Tree& element) {
            addAttribute(addElement(element, name), "PageId", intToString(pages.*field));
        });
}

} // namespace

PanelPage* PanelPages::getPageByIndex(int index) const
{
    // The sign is tested first because a negative index cast to size_t would turn into a huge
    // number. With 3 pages, 0 to 2 pass and 3 gives null.
    if (index < 0 || static_cast<std::size_t>(index) >= pages.size())
        return nullptr;
    return pages[static_cast<std::size_t>(index)].get();
}

std::unique_ptr<PanelPage> PanelPages::setPage(std::unique_ptr<PanelPage> page, std::int32_t pageId)
{
    // Empty entries are skipped, and if an id occurs twice only the first page with it is
    // replaced.
    const auto held = std::find_if(pages.begin(), pages.end(),
                                   [pageId](const Owned<PanelPage>& entry) { return entry && entry->PageId == pageId; });
    if (held == pages.end())
        return page;
    // Set only once a match is found, so a page handed back keeps its own id. The page must not be
    // null here.
    page->PageId = pageId;
    // A pointer to the old page, as getPageByIndex returns, dangles after this.
    held->reset(std::move(page));
    return nullptr;
}

const XmlSchema<PanelPages>& PanelPages::schema()
{
    static const S schema = [] {
        S s;
        s.add(
            "PageOrder", S::Element,
            [](PanelPages& pages, const S::Tree& node) { appendIdList(node.data(), pages.PageOrder); },
            [](const PanelPages& pages, S::Tree& element) { addElement(element, "PageOrder", joinIdList(pages.PageOrder)); });
        pageReferenceItem(s, "HomePage", &PanelPages::HomePage);
        pageReferenceItem(s, "FallbackPage", &PanelPages::FallbackPage);
        return recordListItem(s, "Page", &PanelPages::pages);
    }();
    return schema;
}

} // namespace QZTExport
