#pragma once

#include "Model/BaseXML.h"
#include "Model/Owned.h"
#include "Model/PageInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

// The pages of one controller, with their order and the home and fallback
// pages.
class PagesInfo : public BaseXML
{
public:
    std::vector<std::int32_t> PageOrder;
    std::int32_t HomePage = -1;     // PageId, -1: none
    std::vector<Owned<PageInfo>> pages;
    std::int32_t FallbackPage = -1; // PageId, -1: none

    void readChild(const Entry& child) override;

    // PageOrder, HomePage and FallbackPage (the Controller section form).
    void writeOrder(Tree& element) const;
    // The same with `pageOrder` in place of the held page order.
    void writeOrder(Tree& element, const std::vector<std::int32_t>& pageOrder) const;
    // The order, then every page in full.
    void write(Tree& element) const;
    // Adds a "Page" element for the first page with the id, filled in full;
    // writes nothing when no page has the id.
    void writePage(Tree& parent, std::int32_t pageId) const;
    std::unique_ptr<PagesInfo> clone() const;

    PageInfo* findPageInfo(std::int32_t pageId) const;
    std::vector<std::int32_t> getPageOrder() const { return PageOrder; }
    void removePageInfo(std::int32_t pageId);
    // Puts `page` in the place of the first page with the id (its PageId set
    // to the id) and returns null; when no page has the id, nothing changes
    // and the page is handed back to the caller.
    std::unique_ptr<PageInfo> replacePageInfo(std::unique_ptr<PageInfo> page, std::int32_t pageId);
};
