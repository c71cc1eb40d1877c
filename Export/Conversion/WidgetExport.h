#pragma once

#include "Export/Conversion/IExportQueries.h"
#include "Export/Panel/PanelWidget.h"

#include <memory>

class WidgetInfo;

namespace QZTExport {

// One project widget as a touch-panel widget: its kind, design, text and
// device binding, and its geometry as it is. Null for a project widget kind
// the tablet app does not have (dial, line, direct-set button, line edit,
// system monitor, ...). Raises ExportError for a value that cannot be
// converted.
std::unique_ptr<PanelWidget> exportWidget(const WidgetInfo& widget, const IExportQueries& queries);

// The kind of a recall button: 3 for "Preset" of a QRV3, QRV5-D or QJW7-D,
// 20 for "Preset Store", 4 otherwise (slot 0's device and parameter).
std::int32_t recallWidgetType(const WidgetInfo& widget, const IExportQueries& queries);

} // namespace QZTExport
