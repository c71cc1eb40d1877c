#pragma once

#include "Model/BackgroundInfo.h"
#include "Model/BorderInfo.h"
#include "Model/ColorInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Designs/OutlinedDesign.h"

#include <cstdint>
#include <string>
#include <vector>

// The design of an image widget: an outline filled with a background colour
// and image, with an optional caption text. The shape widget's design holds
// the same fields (ShapeWidgetInfo).
class ImageWidgetInfo : public DesignRecord<ImageWidgetInfo, OutlinedDesign, WIDGETTYPE_IMAGE>
{
public:
    Owned<BackgroundInfo> BackgroundColor = makeOwned<BackgroundInfo>();
    std::string FontDescription;
    bool TextVisible = true;
    std::string Text;
    Owned<ColorInfo> TextColor = makeOwned<ColorInfo>();
    std::int32_t VerticalAlignment = 0;   // VALIGNMENT, center
    std::int32_t HorizontalAlignment = 1; // HALIGNMENT, center
    std::int32_t Direction = 0;           // DIRECTION, 0 degrees
    std::int32_t Effect = 0;              // EFFECT, none

    std::string getEffect() const;
    std::string getVerticalAlignment() const;
    std::string getHorizontalAlignment() const;
    std::string getDirection() const;
    std::string getFontDescription() const { return FontDescription; }
    std::string getText() const { return Text; }

    // The image of the background.
    std::vector<ImageInfoRef*> imageReferences() const override;

    // Effect is written between the gradation and the background.
    static const XmlSchema<ImageWidgetInfo>& schema();

protected:
    // The items written after the outline and Effect (background, font and
    // text, alignments, direction); the shape design writes Effect after
    // them instead.
    static const XmlSchema<ImageWidgetInfo>& contentItems();
};
