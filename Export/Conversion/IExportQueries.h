#pragma once

#include <cstdint>
#include <string>

namespace QZTExport {

// What the export asks of the controller about devices and their
// parameters (device specifications); the answers are empty texts and false
// where the controller knows nothing.
class IExportQueries
{
public:
    virtual ~IExportQueries() = default;

    // The model name of the project device with the id.
    virtual std::string deviceModelText(std::uint32_t deviceId) const = 0;
    virtual std::string parameterName(const std::string& model, const std::string& parameterId) const = 0;
    virtual bool isInvertedOnOffTable(const std::string& model, const std::string& parameterId) const = 0;
    // The protocol address of the parameter.
    virtual std::string commandAddress(const std::string& model, const std::string& parameterId) const = 0;
    // The command of a direct-play behaviour (play or pause).
    virtual std::string directPlayBehaviorCommand(const std::string& behaviorId) const = 0;
};

} // namespace QZTExport
