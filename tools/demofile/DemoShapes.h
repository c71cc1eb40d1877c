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

    static void frameControls(PageInfo& page);
};
