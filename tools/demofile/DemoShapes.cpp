/*
 * Puts a rounded, shadowed panel behind a page's controls. It takes the smallest rectangle around
 * the widgets, widened for scale texts and captions that reach outside their records, then adds a
 * margin and keeps the result above the page buttons. The other widgets are raised one z-order
 * step so that the frame alone lies at 0. Call it once per page, after the last widget is added,
 * because a second call would measure the first frame too.
 */
#include "tools/demofile/DemoShapes.h"

#include "tools/demofile/DemoWidgets.h"

#include "Model/ColorInfo.h"
#include "Model/Designs/MeterWidgetInfo.h"
#include "Model/Designs/ShapeWidgetInfo.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Enumerations.h"

#include <algorithm>
#include <climits>

namespace {

// The scale of a standing slider or meter whose texts show, else none.
const ScaleInfo* standingScaleWithTexts(const WidgetInfo& widget)
{
    // Standing means higher than wide; a square widget counts as lying and gets no extra room.
    if (widget.Height <= widget.Width)
        return nullptr;
    const ScaleInfo* scale = nullptr;
    if (widget.WidgetType == WIDGETTYPE_SLIDER)
        scale = widget.design<SliderWidgetInfo>()->Scale.get();
    else if (widget.WidgetType == WIDGETTYPE_METER)
        scale = widget.design<MeterWidgetInfo>()->Scale.get();
    // Hidden texts need no room, so such a scale is treated like none.
    return scale && scale->ValueVisible ? scale : nullptr;
}

} // namespace

void DemoShapes::frameControls(PageInfo& page)
{
    // The limits start inside out, so the first widget measured replaces all four.
    std::int32_t left = INT_MAX;
    std::int32_t top = INT_MAX;
    std::int32_t right = INT_MIN;
    std::int32_t bottom = INT_MIN;
    for (const auto& widget : page.Widgets->widgets) {
        // Page buttons stay outside the frame; counting them would stretch it down over their row.
        if (widget->WidgetType == WIDGETTYPE_PAGECONTROLBUTTON)
            continue;
        std::int32_t before = 0;
        std::int32_t after = 0;
        if (const ScaleInfo* scale = standingScaleWithTexts(*widget)) {
            if (scale->Position == SCALEPOSITION_LEFT)
                before = ScaleTextRoom;
            else if (scale->Position == SCALEPOSITION_RIGHT || scale->Position == SCALEPOSITION_BOTH)
                after = ScaleTextRoom;
        }
        left = std::min(left, widget->Left - before);
        top = std::min(top, widget->Top);
        right = std::max(right, widget->Left + widget->Width + after);
        // A caption set apart by a margin sits that much lower.
        const std::int32_t captionMargin = widget->Label ? std::max(widget->Label->Margin, 0) : 0;
        // The mixer's fader, at top 40 with height 560 and a caption margin of 28, reaches down to
        // 628.
        bottom = std::max(bottom, widget->Top + widget->Height + captionMargin);
    }
    // Still inside out: the page has no widget other than page buttons, so there is nothing to
    // frame.
    if (left > right)
        return;
    // Clamped before the size is worked out below, so a frame cut off at the page edge loses width
    // there and its right side stays put.
    left = std::max(left - Margin, 0);
    top = std::max(top - Margin, 0);
    // Room for the captions under the lowest controls, above the page buttons.
    bottom = std::min(bottom + CaptionRoom, PageButtonsTop - Margin);
    // The right margin is added here, while `bottom` already holds its final value.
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
    // Appended after the loop, or the frame would be raised along with the rest.
    page.Widgets->append(std::move(frame));
}
