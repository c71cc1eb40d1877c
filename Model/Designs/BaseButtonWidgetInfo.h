#pragma once

#include "Model/BackgroundInfo.h"
#include "Model/BorderInfo.h"
#include "Model/SchemaRecord.h"
#include "Model/Designs/OutlinedDesign.h"
#include "Model/WidgetTextInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// The appearance every button-like design shares: outline, border, the faces
// of the on and off states, captions and shadow. Not a widget type of its
// own; each button kind derives from it.
class BaseButtonWidgetInfo : public SchemaRecord<BaseButtonWidgetInfo, OutlinedDesign>
{
public:
    Owned<BackgroundInfo> On = makeOwned<BackgroundInfo>();
    Owned<BackgroundInfo> Off = makeOwned<BackgroundInfo>();
    Owned<WidgetTextInfo> Text = makeOwned<WidgetTextInfo>();
    std::int32_t Effect = 0; // EFFECT, none

    std::string getEffect() const;

    // Copies the shared appearance into another button design. Enumerated
    // values go through their names; a child record this design lacks leaves
    // the target's own in place.
    void copyBaseTo(BaseButtonWidgetInfo& target) const;

    // The images of the on and off faces.
    std::vector<ImageInfoRef*> imageReferences() const override;

    static const XmlSchema<BaseButtonWidgetInfo>& schema();
};
