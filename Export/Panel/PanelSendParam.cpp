/*
 * Sets up, reads out and describes for XML the sending half of a device binding, whose plain
 * numbers are attributes while addresses and direct-play settings are child elements.
 */
#include "Export/Panel/PanelSendParam.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

void PanelSendParam::reset()
{
    // The constructor calls this too, so these values override the member initialisers in the
    // header; change both together.
    Upper = 100;
    Lower = 0;
    Step = 10;
    StartPos = 0;
    SplitPos = 50;
    Param.clear();
    UserAgentType = 0;
    IndicatorMode = 0;
    SdOneshot.reset();
}

std::string PanelSendParam::getParam(std::size_t index) const
{
    // Only an empty list is special: with one entry, index 0 returns it and index 1 makes at()
    // throw std::out_of_range.
    return Param.empty() ? std::string() : Param.at(index);
}

const XmlSchema<PanelSendParam>& PanelSendParam::schema()
{
    using S = XmlSchema<PanelSendParam>;
    using R = PanelSendParam;
    static const S schema = [] {
        S s;
        s.integer("Upper", S::Attribute, &R::Upper)
            .integer("Lower", S::Attribute, &R::Lower)
            .integer("StartPos", S::Attribute, &R::StartPos)
            .integer("Step", S::Attribute, &R::Step)
            .integer("SplitPos", S::Attribute, &R::SplitPos)
            .integer("UserAgentType", S::Attribute, &R::UserAgentType)
            .integer("IndicatorMode", S::Attribute, &R::IndicatorMode);
        textListItem(s, "Param", &R::Param);
        return childItem(s, "SdOneshot", &R::SdOneshot);
    }();
    return schema;
}

} // namespace QZTExport
