#pragma once

#include "Export/Panel/PanelPage.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QZTExport {

// The pages of a touch-panel controller with their order and the home and
// fallback pages (-1: none).
class PanelPages : public SchemaRecord<PanelPages>
{
public:
    std::vector<std::int32_t> PageOrder;
    std::vector<Owned<PanelPage>> pages;
    std::int32_t HomePage = -1;
    std::int32_t FallbackPage = -1;

    // The page at the index; null for a negative index or one not below the
    // page count.
    PanelPage* getPageByIndex(int index) const;
    // Gives the page the id and puts it in place of the held page with that
    // id, which is destroyed; the page is handed back (nothing appended) when
    // no page has the id.
    std::unique_ptr<PanelPage> setPage(std::unique_ptr<PanelPage> page, std::int32_t pageId);

    // PageOrder (the ids joined by ","; empty for an empty order), HomePage
    // and FallbackPage (attribute PageId), one Page per page. Reading appends
    // the ids of every PageOrder element; an empty PageOrder adds none.
    void writePages(Tree& node) const { write(node); }

    static const XmlSchema<PanelPages>& schema();
};

} // namespace QZTExport
