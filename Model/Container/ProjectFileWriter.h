#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

class DevicesInfo;
class FileInfo;
class ImagesInfo;
class PagesInfo;
class PanelsInfo;
class ProjectConfig;

// Writing project files and controller files (the container layout is
// described in ProjectFileReader.h).
//
// Every serializer takes the caller kind (0 project file, codes 1xx; 1
// controller file, codes 2xx; 2 export to memory, no codes) and an error code
// that starts at -1, and returns false on failure. Each has three stages with
// their own codes: the model into a property tree, the tree into XML text,
// and, for scrambled sections, the scrambling; an allocation failure and any
// other failure are told apart.
namespace ProjectFile {

using Bytes = std::vector<unsigned char>;

// First code of each serializer (kind 0): +0/+1 tree out of memory/other,
// +2/+3 text, +4/+5 scrambling.
enum WriteErrorBase {
    KioskConfigSourceMissing = 106,
    ConfigWriteBase = 107,
    ImagesWriteBase = 113,
    DevicesWriteBase = 117,
    ControllerWriteBase = 121,
    PageWriteBase = 127,
    FileInfoWriteBase = 133,
};

bool serializeConfigSection(int callerKind, const ProjectConfig& config, Bytes& out, int& code);
bool serializeImagesSection(int callerKind, const ImagesInfo& images, Bytes& out, int& code);
bool serializeDevicesSection(int callerKind, const DevicesInfo& devices, Bytes& out, int& code);
// The Controller section of the first controller with the id (only the
// declaration line when there is none).
bool serializeControllerSection(int callerKind, const PanelsInfo& panels, std::int32_t controllerId, Bytes& out,
                                int& code);
// The Page section of the first page with the id (only the declaration line
// when there is none).
bool serializePageSection(int callerKind, const PagesInfo& pages, std::int32_t pageId, Bytes& out, int& code);
bool serializeFileInfoSection(int callerKind, const FileInfo& fileInfo, Bytes& out, int& code);

// The Config section of a controller file made from one controller of the
// project: network settings (unless `leaveOutNetwork`), pass codes,
// monitoring service and screen lock as the controller's settings choose.
bool serializeKioskConfigSection(int callerKind, const ProjectConfig& project, Bytes& out,
                                 std::int32_t controllerId, std::int32_t fileFormatVersion, bool leaveOutNetwork,
                                 int& code);
// The images and devices that one controller uses.
bool serializeImagesSectionForController(int callerKind, const ProjectConfig& project, Bytes& out,
                                         std::int32_t controllerId, int& code);
bool serializeDevicesSectionForController(int callerKind, const ProjectConfig& project, Bytes& out,
                                          std::int32_t controllerId, int& code);

// A whole project file: Config, Images, Devices, every Controller section,
// then every controller's run of Page sections, then the table. Controllers
// and pages follow their order lists; records that the lists miss follow in
// list order, and ids without a record are skipped, so nothing is lost.
bool assembleProjectFile(int callerKind, const ProjectConfig& project, Bytes& container, int& code);
// A controller file holding one controller of the project.
bool assembleControllerFile(int callerKind, const ProjectConfig& project, std::int32_t controllerId,
                            std::int32_t fileFormatVersion, bool leaveOutNetwork, Bytes& container, int& code);

// Replaces `path` safely (temporary file, then rename); the old file stays
// untouched on any failure.
bool writeProjectFile(const std::filesystem::path& path, const ProjectConfig& project, int& code);
bool writeControllerFile(const std::filesystem::path& path, const ProjectConfig& project, std::int32_t controllerId,
                         std::int32_t fileFormatVersion, bool leaveOutNetwork, int& code);
// A controller file into the caller's block; false when the block is missing
// or smaller than the container. `written` is the container's length.
bool writeControllerToMemory(const ProjectConfig& project, std::int32_t controllerId, std::int32_t fileFormatVersion,
                             bool leaveOutNetwork, unsigned char* block, std::size_t capacity, std::size_t& written);

} // namespace ProjectFile
