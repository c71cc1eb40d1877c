#pragma once

#include "Model/PageGlobal.h"
#include "Model/SchemaRecord.h"
#include "Model/WidgetsInfo.h"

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
};
