#pragma once

#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

#include <cstdint>
#include <string>

// The design of a button that changes the page shown: a jump to the page
// PageId, or going home, closing or logging off (which ignore PageId).
class PageControlButtonWidgetInfo
    : public DesignRecord<PageControlButtonWidgetInfo, BaseButtonWidgetInfo, WIDGETTYPE_PAGECONTROLBUTTON>
{
public:
    bool Confirmation = false;
    std::string ConfirmationText;
    std::int32_t PageControlAction = 0; // PAGECONTROLACTION, page jump
    std::int32_t PageId = 0;

    std::string getPageControlAction() const;

    // Points a page jump to page `oldId` at page `newId` instead. An action
    // value outside the table is stored as a page jump, so it counts as one.
    void replacePageJumpTarget(std::int32_t oldId, std::int32_t newId) override;

    static const XmlSchema<PageControlButtonWidgetInfo>& schema();
};
