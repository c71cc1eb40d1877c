#pragma once

#include "View/Widgets/Image.h"

// The decorative shape of a page: a rectangle with optionally rounded
// corners, an ellipse or a polygon, with its fill, border, inner text and
// optional drop shadow. It draws and behaves exactly as the image surface
// it is built on (no parameter, no control, no status icon, no input); it
// differs only in its kind, whose style name is the shape kind. GUI thread.
class Shape : public Image
{
public:
    Shape(const DictionaryType& properties, bool operate);
};
