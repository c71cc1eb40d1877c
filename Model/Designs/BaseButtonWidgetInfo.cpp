/*
 * Gives button designs their common part: an item table that their own tables include, a copy of
 * the look from one design to another, and the list of face images. The effect is held as a number
 * and goes through its name when it is read out or copied.
 */
#include "Model/Designs/BaseButtonWidgetInfo.h"

#include "Model/Enumerations.h"

namespace {

// Replaces the target's record with a copy of the source's, if there is one.
template <class R>
void copyIfHeld(const Owned<R>& source, Owned<R>& target)
{
    if (source)
        target = source;
}

void addFaceImage(const Owned<BackgroundInfo>& face, std::vector<ImageInfoRef*>& images)
{
    // The pointer still belongs to the face, so it must not be deleted or kept after the face's
    // image is replaced.
    if (face && face->Image)
        images.push_back(face->Image.get());
}

} // namespace

std::string BaseButtonWidgetInfo::getEffect() const
{
    return effectToString(Effect);
}

void BaseButtonWidgetInfo::copyBaseTo(BaseButtonWidgetInfo& target) const
{
    // Only outline and shared button fields are assigned; what a derived design adds, such as
    // ConfirmationText, stays as the target had it.
    target.ShapeType = shapeFromString(getShapeType());
    target.ShapePolygonPoints = ShapePolygonPoints;
    copyIfHeld(Border, target.Border);
    target.CornerRadius = CornerRadius;
    target.Gradation = gradientFromString(getGradation());
    copyIfHeld(On, target.On);
    copyIfHeld(Off, target.Off);
    copyIfHeld(Text, target.Text);
    target.Effect = effectFromString(getEffect());
}

std::vector<ImageInfoRef*> BaseButtonWidgetInfo::imageReferences() const
{
    std::vector<ImageInfoRef*> images;
    // On comes before Off, but a face without an image leaves no gap: with only Off holding one,
    // it is entry 0.
    addFaceImage(On, images);
    addFaceImage(Off, images);
    return images;
}

const XmlSchema<BaseButtonWidgetInfo>& BaseButtonWidgetInfo::schema()
{
    using S = XmlSchema<BaseButtonWidgetInfo>;
    using B = BaseButtonWidgetInfo;
    static const S schema = S()
                                .include(OutlinedDesign::schema())
                                .enumeration("Effect", S::Element, &B::Effect, effectFromString, effectToString)
                                .object("On", &B::On)
                                .object("Off", &B::Off)
                                .object("Text", &B::Text);
    return schema;
}
