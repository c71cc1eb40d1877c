/*
 * Stores a page button's action and target page, and can redirect the target from one page id to
 * another.
 */
#include "Model/Designs/PageControlButtonWidgetInfo.h"

#include "Model/Enumerations.h"

std::string PageControlButtonWidgetInfo::getPageControlAction() const
{
    return pageControlActionToString(PageControlAction);
}

void PageControlButtonWidgetInfo::replacePageJumpTarget(std::int32_t oldId, std::int32_t newId)
{
    // Comparing the texts instead of the numbers is what lets a value outside the table match a
    // page jump. With PageId 4, a call with (4, 9) leaves 9, while a call with (5, 9) changes
    // nothing.
    if (getPageControlAction() == pageControlActionToString(PAGECONTROLACTION_PAGEJUMP) && PageId == oldId)
        PageId = newId;
}

const XmlSchema<PageControlButtonWidgetInfo>& PageControlButtonWidgetInfo::schema()
{
    using S = XmlSchema<PageControlButtonWidgetInfo>;
    using D = PageControlButtonWidgetInfo;
    static const S schema = S()
                                .include(BaseButtonWidgetInfo::schema())
                                .boolean("Confirmation", S::Attribute, &D::Confirmation)
                                .text("ConfirmationText", S::Element, &D::ConfirmationText)
                                .enumeration("PageControlAction", S::Element, &D::PageControlAction,
                                             pageControlActionFromString, pageControlActionToString)
                                .integer("PageId", S::Element, &D::PageId);
    return schema;
}
