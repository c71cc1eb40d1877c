/*
 * Holds the pages of a controller, with their order kept as a separate list of ids beside the page
 * records. Reading takes child elements one at a time by name and adds each page to those already
 * held. Writing puts the order and the home and fallback references ahead of the pages.
 */
#include "Model/PagesInfo.h"

#include "Model/RecordList.h"
#include "Model/XmlValues.h"

namespace {

std::int32_t pageIdOf(const PageInfo& page)
{
    return page.PageId;
}

// The PageId attribute of a HomePage or FallbackPage element.
void readPageReference(const BaseXML::Tree& element, std::int32_t& pageId)
{
    // An element without attributes, or without a PageId among them, leaves the id as it was,
    // which is -1 in a new list.
    const auto attributes = element.find("<xmlattr>");
    if (attributes == element.not_found())
        return;
    for (const auto& attribute : attributes->second) {
        if (attribute.first == "PageId")
            pageId = parseIntOrThrow(attribute.second.data());
    }
}

void writePageReference(BaseXML::Tree& parent, const char* name, std::int32_t pageId)
{
    addAttribute(addElement(parent, name), "PageId", intToString(pageId));
}

} // namespace

void PagesInfo::readChild(const Entry& child)
{
    // Elements with other names are ignored.
    const std::string& name = child.first;
    if (name == "PageOrder") {
        appendIdList(child.second.data(), PageOrder);
    } else if (name == "Page") {
        auto page = std::make_unique<PageInfo>();
        page->read(child.second);
        pages.emplace_back(std::move(page));
    } else if (name == "HomePage") {
        readPageReference(child.second, HomePage);
    } else if (name == "FallbackPage") {
        readPageReference(child.second, FallbackPage);
    }
}

void PagesInfo::writeOrder(Tree& element) const
{
    writeOrder(element, PageOrder);
}

void PagesInfo::writeOrder(Tree& element, const std::vector<std::int32_t>& pageOrder) const
{
    addElement(element, "PageOrder", joinIdList(pageOrder));
    writePageReference(element, "HomePage", HomePage);
    writePageReference(element, "FallbackPage", FallbackPage);
}

void PagesInfo::write(Tree& element) const
{
    writeOrder(element);
    for (const auto& page : pages) {
        if (page)
            page->write(addElement(element, "Page"));
    }
}

void PagesInfo::writePage(Tree& parent, std::int32_t pageId) const
{
    if (const PageInfo* page = findPageInfo(pageId))
        page->write(addElement(parent, "Page"));
}

std::unique_ptr<PagesInfo> PagesInfo::clone() const
{
    // The copy constructor clones each page through Owned, so the two lists share no page records.
    return std::make_unique<PagesInfo>(*this);
}

PageInfo* PagesInfo::findPageInfo(std::int32_t pageId) const
{
    return findRecordById(pages, pageId, pageIdOf);
}

void PagesInfo::removePageInfo(std::int32_t pageId)
{
    // The id lives in both the records and PageOrder, so both are handed over. HomePage and
    // FallbackPage are not passed and keep their values.
    removeRecordById(pages, PageOrder, pageId, pageIdOf);
}

std::unique_ptr<PageInfo> PagesInfo::replacePageInfo(std::unique_ptr<PageInfo> page, std::int32_t pageId)
{
    if (!page)
        return nullptr;
    // Set before the search, so a page handed back for want of a match carries the new id too.
    page->PageId = pageId;
    for (auto& held : pages) {
        if (held && held->PageId == pageId) {
            // `page` may be the very record held here. Moving it in would delete the object that
            // `held` goes on pointing to, so in that case the extra ownership is just dropped.
            // Otherwise the new page takes the old one's place: with ids 3, 5, 8, replacing 5
            // keeps that sequence.
            if (held.get() != page.get())
                held.reset(std::move(page));
            else
                page.release(); // already in place; the list keeps owning it
            return nullptr;
        }
    }
    return page;
}
