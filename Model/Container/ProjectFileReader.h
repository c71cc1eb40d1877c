#pragma once

#include "Model/Container/FileInfo.h"
#include "Model/Container/SectionErrorCode.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

class DevicesInfo;
class ImagesInfo;
class PanelsInfo;
class ProjectConfig;
class ProjectRoot;

// Reading project files (".qzcpj") and controller files (".kqzc").
//
// A container is a 16-byte little-endian header (length L and offset O of
// the section table), the sections, and the section table (FileInfo) as its
// last L bytes at 16 + O. Config, Controller and Page sections are stored
// scrambled, the others as plain XML.
//
// The stream readers take the caller kind (0 project file, 1 controller
// file, any other value: no codes) and an error code that starts at -1; on
// failure it is set to a code whose hundreds digit is 1 (kind 0) or 2
// (kind 1). The memory readers take the block and its length and report
// failure by their result only. No reader lets an exception escape, and no
// reader reads or allocates beyond the container's real size.
namespace ProjectFile {

// Error codes for caller kind 0; kind 1 adds 100.
enum ReadError {
    FileInfoOutOfMemory = 106,
    FileInfoInvalid = 107,
    ConfigMissing = 108,
    ConfigOutOfMemory = 109,
    ConfigInvalid = 110,
    ControllerTableMismatch = 111,
    ControllerOutOfMemory = 112,
    ControllerInvalid = 113,
    PageOutOfMemory = 114,
    PageInvalid = 115,
    VersionFileNotOpened = 116,
    VersionHeaderInvalid = 117,
    VersionConfigMissing = 118,
    VersionConfigUnreadable = 119,
    VersionOutOfMemory = 120,
    VersionInvalid = 121,
    ImagesInvalid = 122,
    DevicesInvalid = 123,
    PageTooManyWidgets = 124,
};

// The most widgets one page may hold; a file with a larger page is refused
// (PageTooManyWidgets), as the cost of building and showing a page grows
// with its widgets.
constexpr std::size_t maximumPageWidgets = 10000;

// L and O from the header; both 0 when the container is invalid (shorter
// than 16 bytes, L of 0, or a size other than O + L + 16).
void readHeader(std::istream& stream, std::uint32_t& tableLength, std::uint32_t& tableOffset);
void readHeaderFromMemory(const unsigned char* data, std::size_t length, std::uint32_t& tableLength,
                          std::uint32_t& tableOffset);

// Reads the section table and checks that every section lies inside the
// container (FileInfoInvalid otherwise).
bool readFileInfoSection(int callerKind, std::istream& stream, FileInfo& fileInfo, std::uint32_t tableLength,
                         std::uint32_t tableOffset, int& code);
bool readFileInfoSectionFromMemory(const unsigned char* data, std::size_t length, FileInfo& fileInfo,
                                   std::uint32_t tableLength, std::uint32_t tableOffset);

// The Config section; the controller order it holds is dropped (it is
// rebuilt from the Controller sections). A section that does not descramble,
// or whose document holds no element, is a failure, never an empty
// configuration.
bool readConfigSection(int callerKind, std::istream& stream, const FileInfo& fileInfo, ProjectConfig& config,
                       int& code);
bool readConfigSectionFromMemory(const unsigned char* data, std::size_t length, const FileInfo& fileInfo,
                                 ProjectConfig& config);

// The plain Images and Devices sections; an empty section changes nothing.
bool readImagesSection(int callerKind, std::istream& stream, const FileInfo& fileInfo, ImagesInfo& images, int& code);
bool readImagesSectionFromMemory(const unsigned char* data, std::size_t length, const FileInfo& fileInfo,
                                 ImagesInfo& images);
bool readDevicesSection(int callerKind, std::istream& stream, const FileInfo& fileInfo, DevicesInfo& devices,
                        int& code);
bool readDevicesSectionFromMemory(const unsigned char* data, std::size_t length, const FileInfo& fileInfo,
                                  DevicesInfo& devices);

// Every Controller section, appended in table order with its id appended to
// the controller order and to `controllerIds`; each controller's page order
// is rebuilt from its Page sections. A Controller or Page section whose
// document holds no element fails like a malformed one.
bool readControllerSections(int callerKind, std::istream& stream, const FileInfo& fileInfo, PanelsInfo& panels,
                            std::vector<std::int32_t>& controllerIds, int& code);
// Exactly one Controller section.
bool readControllerSectionsFromMemory(const unsigned char* data, std::size_t length, const FileInfo& fileInfo,
                                      PanelsInfo& panels, std::int32_t& controllerId);

// Attaches every Page section to its controller: the pages form one run per
// controller, in the order of `controllerIds`. A table whose lists do not
// match the controllers fails without a code.
bool readPageSections(int callerKind, std::istream& stream, const FileInfo& fileInfo, PanelsInfo& panels,
                      const std::vector<std::int32_t>& controllerIds, int& code);
// Every Page section, attached to the controller `controllerId`.
bool readPageSectionsFromMemory(const unsigned char* data, std::size_t length, const FileInfo& fileInfo,
                                PanelsInfo& panels, std::int32_t controllerId);

// The FileFormatVersion of a file's Config section; 0 on any failure.
std::int32_t readFileFormatVersion(int callerKind, const std::filesystem::path& path, int& code);

// The whole open: header, table, Config, Images, Devices, Controllers, Pages,
// into `root`'s configuration. An invalid header reports
// VersionHeaderInvalid. The caller checks the configuration's application
// and pass codes itself and discards `root` on failure. The memory form
// reads a controller file: exactly one controller with its pages.
bool readProject(int callerKind, std::istream& stream, ProjectRoot& root, int& code);
bool readProjectFromMemory(const unsigned char* data, std::size_t length, ProjectRoot& root);

} // namespace ProjectFile
