#include "Model/WidgetParamInfoPerParam.h"

bool WidgetParamInfoPerParam::isAssigned() const
{
    return DeviceId != 0 || !ParameterId.empty() || !Address.empty();
}

const XmlSchema<WidgetParamInfoPerParam>& WidgetParamInfoPerParam::schema()
{
    // Device ids are unsigned: a device at a manual IP address has the
    // address itself as its id, which often lies above 2^31.
    using S = XmlSchema<WidgetParamInfoPerParam>;
    static const S schema = S()
                                .integer("ParameterNo", S::Element, &WidgetParamInfoPerParam::ParameterNo)
                                .unsignedInteger("DeviceId", S::Element, &WidgetParamInfoPerParam::DeviceId)
                                .text("ParameterId", S::Element, &WidgetParamInfoPerParam::ParameterId)
                                .text("Address", S::Element, &WidgetParamInfoPerParam::Address)
                                .text("ComponentLabel", S::Element, &WidgetParamInfoPerParam::ComponentLabel);
    return schema;
}
