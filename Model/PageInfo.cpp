#include "Model/PageInfo.h"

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
