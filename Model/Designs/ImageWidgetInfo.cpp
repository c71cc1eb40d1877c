/*
 * Names the enumerated settings of an image design, reports its background image and builds its
 * item table. The table is put together from the outline items, Effect and a separate content
 * table, so that another design can place Effect elsewhere.
 */
#include "Model/Designs/ImageWidgetInfo.h"

#include "Model/Enumerations.h"

std::string ImageWidgetInfo::getEffect() const
{
    return effectToString(Effect);
}

std::string ImageWidgetInfo::getVerticalAlignment() const
{
    // Center is 0 here but 1 in the horizontal alignment, so the two numbers are not
    // interchangeable.
    return vAlignmentToString(VerticalAlignment);
}

std::string ImageWidgetInfo::getHorizontalAlignment() const
{
    return hAlignmentToString(HorizontalAlignment);
}

std::string ImageWidgetInfo::getDirection() const
{
    return directionToString(Direction);
}

std::vector<ImageInfoRef*> ImageWidgetInfo::imageReferences() const
{
    std::vector<ImageInfoRef*> images;
    // Both the background record and its image may be absent, which gives an empty list; otherwise
    // there is one entry, still owned by the background.
    if (BackgroundColor && BackgroundColor->Image)
        images.push_back(BackgroundColor->Image.get());
    return images;
}

const XmlSchema<ImageWidgetInfo>& ImageWidgetInfo::contentItems()
{
    using S = XmlSchema<ImageWidgetInfo>;
    using T = ImageWidgetInfo;
    // Effect is left out on purpose: listing it here as well would make schema() hold it twice.
    static const S schema =
        S()
            .object("BackgroundColor", &T::BackgroundColor)
            .text("FontDescription", S::Element, &T::FontDescription)
            .boolean("TextVisible", S::Attribute, &T::TextVisible)
            .text("Text", S::Element, &T::Text)
            .object("TextColor", &T::TextColor)
            .enumeration("VerticalAlignment", S::Element, &T::VerticalAlignment, vAlignmentFromString,
                         vAlignmentToString)
            .enumeration("HorizontalAlignment", S::Element, &T::HorizontalAlignment, hAlignmentFromString,
                         hAlignmentToString)
            .enumeration("Direction", S::Element, &T::Direction, directionFromString, directionToString);
    return schema;
}

const XmlSchema<ImageWidgetInfo>& ImageWidgetInfo::schema()
{
    using S = XmlSchema<ImageWidgetInfo>;
    // The order of these calls is the write order: outline, Effect, then BackgroundColor through
    // to Direction. Moving Effect after contentItems() would change the stored form.
    static const S schema = S()
                                .include(OutlinedDesign::schema())
                                .enumeration("Effect", S::Element, &ImageWidgetInfo::Effect, effectFromString,
                                             effectToString)
                                .include(contentItems());
    return schema;
}
