#pragma once

#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

#include <cstdint>
#include <string>

// The design of a button that plays or pauses a song or folder of a
// player's storage card in one press.
class DirectPlayButtonWidgetInfo
    : public DesignRecord<DirectPlayButtonWidgetInfo, BaseButtonWidgetInfo, WIDGETTYPE_DIRECTPLAYBUTTON>
{
public:
    bool Confirmation = false;
    std::string ConfirmationText;
    std::int32_t SdOneshotPlayBehavior = 0;        // DIRECTPLAYBEHAVIOR, play
    std::int32_t SdOneshotTargetAttributeType = 0; // DIRECTPLAYTARGET, one song
    std::int32_t SdOneshotPlayMode = 0;            // DIRECTPLAYMODE, song normal
    bool SdOneshotTopPlay = false;
    std::string SdOneshotIntervalSec = "3.0";
    std::string SdOneshotTargetName;

    std::string getSdOneshotPlayBehavior() const;
    std::string getSdOneshotTargetAttributeType() const;
    std::string getSdOneshotPlayMode() const;
    std::string getSdOneshotIntervalSec() const { return SdOneshotIntervalSec; }
    std::string getSdOneshotTargetName() const { return SdOneshotTargetName; }

    static const XmlSchema<DirectPlayButtonWidgetInfo>& schema();
};
