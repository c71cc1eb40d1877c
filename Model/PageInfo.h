#pragma once

#include "Model/PageGlobal.h"
#include "Model/SchemaRecord.h"
#include "Model/WidgetsInfo.h"
#include "Model/XmlText.h"

#include <cstdint>
#include <string>

// One page of a controller.
class PageInfo : public SchemaRecord<PageInfo>
{
public:
    std::int32_t PageId = -1;
    std::string Title;
    Owned<PageGlobal> Global = makeOwned<PageGlobal>();
    Owned<WidgetsInfo> Widgets = makeOwned<WidgetsInfo>();
    bool PowerUserCodeEnable = false;

    std::string getTitle() const { return Title; }

    static const XmlSchema<PageInfo>& schema();

    // Writes the page like write, except that its widgets are left to the
    // text writer: the Widgets element is written empty and `widgets` is set
    // to make its Widget elements one at a time (see StreamedChildren).
    // `widgets` refers to this page and to `element` and lives no longer.
    void writeStreamed(Tree& element, StreamedChildren& widgets) const;
};
