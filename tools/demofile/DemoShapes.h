#pragma once

#include "Model/PageInfo.h"

// The frames of the demo pages: a rounded panel with a border and a drop
// shadow beneath the controls of a page (every widget but the page
// buttons), below every other widget.
class DemoShapes
{
public:
    // The frame's margin around the controls.
    static constexpr std::int32_t Margin = 10;
    // Below the controls the frame also holds their captions (further down
    // by a caption's own margin), but stops short of the row of page
    // buttons.
    static constexpr std::int32_t CaptionRoom = 36;
    static constexpr std::int32_t PageButtonsTop = 660;
    // A standing slider or meter paints its scale's texts beside itself,
    // outside its own width, on the side its scale takes; the frame holds
    // that band too.
    static constexpr std::int32_t ScaleTextRoom = 40;

    static void frameControls(PageInfo& page);
};
