#include "Model/Designs/IndicationThresholdInfo.h"

#include "Model/Enumerations.h"

const XmlSchema<IndicationThresholdInfo>& IndicationThresholdInfo::schema()
{
    // No attributes are listed, so every attribute of the element is ignored.
    using S = XmlSchema<IndicationThresholdInfo>;
    static const S schema = S()
                                .text("Threshold", S::Element, &IndicationThresholdInfo::Threshold)
                                .enumeration("Logic", S::Element, &IndicationThresholdInfo::Logic,
                                             indicatorLogicFromString, indicatorLogicToString);
    return schema;
}
