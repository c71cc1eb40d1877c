/*
 * Gives the play-information panel its XML layout, the text form of its gradation and access to
 * its background image.
 */
#include "Model/Designs/PlayInfoWidgetInfo.h"

#include "Model/Enumerations.h"

std::string PlayInfoWidgetInfo::getGradation() const
{
    return gradientToString(Gradation);
}

std::vector<ImageInfoRef*> PlayInfoWidgetInfo::imageReferences() const
{
    std::vector<ImageInfoRef*> images;
    // The background is checked before its image, so a panel without either returns an empty list.
    // The pointer handed out still refers to the object held by Background.
    if (Background && Background->Image)
        images.push_back(Background->Image.get());
    return images;
}

const XmlSchema<PlayInfoWidgetInfo>& PlayInfoWidgetInfo::schema()
{
    using S = XmlSchema<PlayInfoWidgetInfo>;
    using T = PlayInfoWidgetInfo;
    static const S schema =
        S()
            .object("Border", &T::Border)
            .integer("CornerRadius", S::Attribute, &T::CornerRadius)
            .enumeration("Gradation", S::Element, &T::Gradation, gradientFromString, gradientToString)
            .object("Background", &T::Background)
            .text("FontDescription", S::Element, &T::FontDescription)
            .object("TextColor", &T::TextColor);
    return schema;
}
