#pragma once

#include "Model/DevicesInfo.h"
#include "Model/ImagesInfo.h"
#include "Model/PanelsInfo.h"
#include "Model/ProjectGlobal.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>
#include <vector>

// The project: its format version, its settings, controllers, images and
// devices.
class ProjectConfig : public SchemaRecord<ProjectConfig>
{
public:
    std::int32_t FileFormatVersion = 0;
    std::string Application; // resource id of the application the file is made for
    Owned<ProjectGlobal> Global = makeOwned<ProjectGlobal>();
    Owned<PanelsInfo> Controllers = makeOwned<PanelsInfo>();
    Owned<ImagesInfo> Images = makeOwned<ImagesInfo>();
    Owned<DevicesInfo> Devices = makeOwned<DevicesInfo>();

    // Adds a "Config" element holding the Config section: version,
    // application, settings and the controller order, without controllers,
    // images or devices (those have sections of their own).
    void writeHeader(Tree& parent) const;
    // The same with `controllerOrder` in place of the held controller order.
    void writeHeader(Tree& parent, const std::vector<std::int32_t>& controllerOrder) const;

    // Resets every reference to the settings image `imageId` (not -1) in the
    // screen locks, page backgrounds and widget designs of the project; the
    // master style's widgets are left alone.
    void detachImageIdFromAllSettingsImages(std::int32_t imageId);

    static const XmlSchema<ProjectConfig>& schema();
};
