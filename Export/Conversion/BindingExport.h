#pragma once

#include "Export/Conversion/IExportQueries.h"
#include "Export/Panel/PanelParameter.h"

#include <cstdint>
#include <memory>

class WidgetInfo;

namespace QZTExport {

// The device binding of a project widget exported as the kind `panelType`:
// the device of its last assigned parameter slot, the addresses it sends to
// and receives from, and the value settings of its design. Raises
// ExportError for a value that cannot be converted (a preset-recall address
// of fewer than 8 characters, a direct-play interval that is no number).
std::unique_ptr<PanelParameter> exportBinding(std::int32_t panelType, const WidgetInfo& widget,
                                              const IExportQueries& queries);

} // namespace QZTExport
