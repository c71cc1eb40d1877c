#pragma once

#include "Export/Conversion/IExportQueries.h"

#include <cstdint>
#include <string>
#include <vector>

class ControllerFacade;
class ProjectConfig;
class QZCController;

namespace QZTExport {

// The export of one controller of the open project as a touch-panel file
// ("kqztk"): a fresh touch-panel model is built from the project, written as
// XML and scrambled. The project is only read: a portrait (3:4) controller
// is exported as 768 by 1024 without the project being changed.
//
// Both run on the caller's thread, which holds the project lock for the
// whole export.

// The scrambled file content in `bytes`; false (bytes untouched) without a
// configuration, for a controller id the project lacks, a controller
// without pages, a page order naming a page the controller lacks, or a
// value the file cannot carry.
bool exportPanelToBuffer(std::int32_t controllerId, const ProjectConfig* config, std::vector<unsigned char>& bytes,
                         std::int32_t formatVersion, const IExportQueries& queries);

// The same written to a file through the safe replace; false when the export
// or the write failed (an existing file is then left as it was).
bool exportPanelToFile(const std::string& path, const ProjectConfig* config, std::int32_t controllerId,
                       std::int32_t formatVersion, const IExportQueries& queries);

// Installs the export into the controller, which calls it for the
// touch-panel export and transfer of a controller.
void installTouchPanelExport(QZCController& controller);
// The same for the controller behind the facade: the user interface installs
// the export through the facade, which is all it sees of the controller.
void installTouchPanelExport(ControllerFacade& facade);

} // namespace QZTExport
