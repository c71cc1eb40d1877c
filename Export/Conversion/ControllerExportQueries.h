#pragma once

#include "Export/Conversion/IExportQueries.h"

class QZCController;

namespace QZTExport {

// The export's questions answered by the controller (on the controller's
// thread, inside the controller call that runs the export).
class ControllerExportQueries : public IExportQueries
{
public:
    explicit ControllerExportQueries(const QZCController& controller) : controller_(controller) {}

    std::string deviceModelText(std::uint32_t deviceId) const override;
    std::string parameterName(const std::string& model, const std::string& parameterId) const override;
    bool isInvertedOnOffTable(const std::string& model, const std::string& parameterId) const override;
    std::string commandAddress(const std::string& model, const std::string& parameterId) const override;
    std::string directPlayBehaviorCommand(const std::string& behaviorId) const override;

private:
    const QZCController& controller_;
};

} // namespace QZTExport
