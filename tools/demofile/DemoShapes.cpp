#include "tools/demofile/DemoShapes.h"

#include "tools/demofile/DemoWidgets.h"

#include "Model/ColorInfo.h"
#include "Model/Designs/ShapeWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Enumerations.h"

#include <algorithm>
#include <climits>

void DemoShapes::frameControls(PageInfo& page)
{
    std::int32_t left = INT_MAX;
    std::int32_t top = INT_MAX;
    std::int32_t right = INT_MIN;
    std::int32_t bottom = INT_MIN;
    for (const auto& widget : page.Widgets->widgets) {
        if (widget->WidgetType == WIDGETTYPE_PAGECONTROLBUTTON)
            continue;
        left = std::min(left, widget->Left);
        top = std::min(top, widget->Top);
        right = std::max(right, widget->Left + widget->Width);
        bottom = std::max(bottom, widget->Top + widget->Height);
    }
    if (left > right)
        return;
    left = std::max(left - Margin, 0);
    top = std::max(top - Margin, 0);
    // Room for the captions under the lowest controls, above the page buttons.
    bottom = std::min(bottom + CaptionRoom, PageButtonsTop - Margin);
    auto frame = DemoWidgets::make(WIDGETTYPE_SHAPE, "Frame", {left, top, right + Margin - left, bottom - top}, 0);
    auto* design = frame->design<ShapeWidgetInfo>();
    design->CornerRadius = 14;
    *design->BackgroundColor->Color = ColorInfo(232, 234, 238);
    design->Border->Type = BORDERSTYLE_THINONWHITE;
    design->Border->Size = 3;
    *design->Border->Color = ColorInfo(120, 130, 145);
    design->Effect = EFFECT_SHADOW_BOTTOMRIGHT;
    design->Text.clear();
    // Beneath every other widget (the z-order stacks them, not the list).
    for (auto& widget : page.Widgets->widgets)
        widget->ZOrder += 1;
    page.Widgets->append(std::move(frame));
}
