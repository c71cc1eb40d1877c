/*
 * Gives the transport controls their XML layout, the text form of their gradation and access to
 * their background image.
 */
#include "Model/Designs/TransportControlsWidgetInfo.h"

#include "Model/Enumerations.h"

std::string TransportControlsWidgetInfo::getGradation() const
{
    return gradientToString(Gradation);
}

std::vector<ImageInfoRef*> TransportControlsWidgetInfo::imageReferences() const
{
    std::vector<ImageInfoRef*> images;
    // Both levels are tested, since reading Image through an empty Background would fail. The list
    // holds one entry or none.
    if (Background && Background->Image)
        images.push_back(Background->Image.get());
    return images;
}

const XmlSchema<TransportControlsWidgetInfo>& TransportControlsWidgetInfo::schema()
{
    using S = XmlSchema<TransportControlsWidgetInfo>;
    using T = TransportControlsWidgetInfo;
    static const S schema =
        S()
            .object("Background", &T::Background)
            .object("Buttons", &T::Buttons)
            .integer("CornerRadius", S::Attribute, &T::CornerRadius)
            .enumeration("Gradation", S::Element, &T::Gradation, gradientFromString, gradientToString)
            .object("Border", &T::Border);
    return schema;
}
