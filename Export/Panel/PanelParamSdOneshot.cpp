/*
 * Maps a direct-play target to XML, with the codes, flag and interval as attributes and the target
 * name as an element.
 */
#include "Export/Panel/PanelParamSdOneshot.h"

namespace QZTExport {

const XmlSchema<PanelParamSdOneshot>& PanelParamSdOneshot::schema()
{
    using S = XmlSchema<PanelParamSdOneshot>;
    using R = PanelParamSdOneshot;
    // The quoted names are the file's vocabulary: they must stay when a field is renamed, or
    // existing files lose that value on reading.
    static const S schema = S().integer("SdOneshotTargetAttributeType", S::Attribute, &R::SdOneshotTargetAttributeType)
                                .integer("SdOneshotPlayMode", S::Attribute, &R::SdOneshotPlayMode)
                                .boolean("SdOneshotTopPlay", S::Attribute, &R::SdOneshotTopPlay)
                                .integer("SdOneshotIntervalMilliSec", S::Attribute, &R::SdOneshotIntervalMilliSec)
                                .text("SdOneshotTargetName", S::Element, &R::SdOneshotTargetName);
    return schema;
}

} // namespace QZTExport
