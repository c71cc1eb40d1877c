/*
 * Forwards each export query to the controller and returns its answer unchanged, adding no caching
 * or checks of its own. The controller is held by reference, so it must outlive this object.
 */
#include "Export/Conversion/ControllerExportQueries.h"

#include "Controller/QZCController.h"

namespace QZTExport {

std::string ControllerExportQueries::deviceModelText(std::uint32_t deviceId) const
{
    return controller_.getDeviceModelText(deviceId);
}

std::string ControllerExportQueries::parameterName(const std::string& model, const std::string& parameterId) const
{
    return controller_.getParameterName(model, parameterId);
}

bool ControllerExportQueries::isInvertedOnOffTable(const std::string& model, const std::string& parameterId) const
{
    return controller_.isInvertedOnOffTable(model, parameterId);
}

std::string ControllerExportQueries::commandAddress(const std::string& model, const std::string& parameterId) const
{
    return controller_.getCommandAddress(model, parameterId);
}

std::string ControllerExportQueries::directPlayBehaviorCommand(const std::string& behaviorId) const
{
    // Called on the class, not on controller_, so the answer does not depend on which controller
    // was passed in.
    return QZCController::getDirectPlayBehaviorCommand(behaviorId);
}

} // namespace QZTExport
