#pragma once

#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

// One device parameter assigned to a widget, in parameter slot ParameterNo.
class WidgetParamInfoPerParam : public SchemaRecord<WidgetParamInfoPerParam>
{
public:
    WidgetParamInfoPerParam() = default;
    explicit WidgetParamInfoPerParam(std::int32_t parameterNo) : ParameterNo(parameterNo) {}

    std::int32_t ParameterNo = 0;
    std::uint32_t DeviceId = 0; // project device id; 0: none
    std::string ParameterId;
    std::string Address;
    std::string ComponentLabel;

    std::string getParameterId() const { return ParameterId; }
    std::string getAddress() const { return Address; }

    // A device, a parameter id or an address is set (a component label alone
    // does not count).
    bool isAssigned() const;

    static const XmlSchema<WidgetParamInfoPerParam>& schema();
};
