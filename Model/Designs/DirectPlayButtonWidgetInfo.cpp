/*
 * Names the three enumerated play settings and lists the items that a direct-play button adds to
 * the shared button ones. The settings are held as numbers, and the getters use the same naming
 * functions as the item table.
 */
#include "Model/Designs/DirectPlayButtonWidgetInfo.h"

#include "Model/Enumerations.h"

std::string DirectPlayButtonWidgetInfo::getSdOneshotPlayBehavior() const
{
    // A new design holds 0 here, so the getter gives the name for play.
    return directPlayBehaviorToString(SdOneshotPlayBehavior);
}

std::string DirectPlayButtonWidgetInfo::getSdOneshotTargetAttributeType() const
{
    return directPlayTargetToString(SdOneshotTargetAttributeType);
}

std::string DirectPlayButtonWidgetInfo::getSdOneshotPlayMode() const
{
    return directPlayModeToString(SdOneshotPlayMode);
}

const XmlSchema<DirectPlayButtonWidgetInfo>& DirectPlayButtonWidgetInfo::schema()
{
    using S = XmlSchema<DirectPlayButtonWidgetInfo>;
    using D = DirectPlayButtonWidgetInfo;
    // Each enumeration takes a from-name and a to-name function, which must belong to the same
    // enumeration. The interval is listed as text, so its default stays "3.0" and is not turned
    // into a number here.
    static const S schema =
        S()
            .include(BaseButtonWidgetInfo::schema())
            .boolean("Confirmation", S::Attribute, &D::Confirmation)
            .text("ConfirmationText", S::Element, &D::ConfirmationText)
            .enumeration("SdOneshotPlayBehavior", S::Element, &D::SdOneshotPlayBehavior,
                         directPlayBehaviorFromString, directPlayBehaviorToString)
            .enumeration("SdOneshotTargetAttributeType", S::Element, &D::SdOneshotTargetAttributeType,
                         directPlayTargetFromString, directPlayTargetToString)
            .enumeration("SdOneshotPlayMode", S::Element, &D::SdOneshotPlayMode, directPlayModeFromString,
                         directPlayModeToString)
            .boolean("SdOneshotTopPlay", S::Attribute, &D::SdOneshotTopPlay)
            .text("SdOneshotIntervalSec", S::Element, &D::SdOneshotIntervalSec)
            .text("SdOneshotTargetName", S::Element, &D::SdOneshotTargetName);
    return schema;
}
