/*
 * Opens a container step by step: the header locates the section table, the table locates the
 * other sections, and each section is parsed straight into its model object. The public stream and
 * memory functions wrap the same internal readers, which see only a ContainerSource. The order of
 * the steps matters: Config clears the controller order that the Controller sections then rebuild,
 * and pages can be attached only once their controllers are in the list. A failure part way leaves
 * what was already read in the caller's objects.
 */
#include "Model/Container/ProjectFileReader.h"

#include "Model/Container/MemoryContainerSource.h"
#include "Model/Container/SectionErrorCode.h"
#include "Model/Container/StreamContainerSource.h"
#include "Model/DevicesInfo.h"
#include "Model/FileScrambler.h"
#include "Model/ImagesInfo.h"
#include "Model/ProjectRoot.h"
#include "Model/XmlNode.h"
#include "Model/XmlText.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

namespace ProjectFile {
namespace {

// Section starts are counted from the end of the header, so this is added to each of them before
// reading. Only the first 8 header bytes are interpreted.
constexpr std::uint64_t headerSize = 16;

// A section whose bytes are not in the container or do not descramble.
class UnreadableSection : public std::runtime_error
{
public:
    UnreadableSection() : std::runtime_error("section cannot be read") {}
};

// A Config, Controller or Page section whose document holds no element.
class EmptySection : public std::runtime_error
{
public:
    EmptySection() : std::runtime_error("section holds no element") {}
};

using ErrorCode = SectionErrorCode;

std::uint32_t readLittleEndian32(const unsigned char* bytes)
{
    // Put together byte by byte, so the result does not depend on the machine's byte order: 34 12
    // 00 00 (hex) gives 0x1234. The casts come before the shifts to keep the top byte out of a
    // signed int.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
           | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void readHeaderFrom(const ContainerSource& source, std::uint32_t& tableLength, std::uint32_t& tableOffset)
{
    // Cleared first, so that each early return leaves the zero length that callers test for.
    tableLength = 0;
    tableOffset = 0;
    unsigned char header[8] = {};
    if (source.size() < headerSize || !source.readAt(0, sizeof header, reinterpret_cast<char*>(header)))
        return;
    const std::uint32_t length = readLittleEndian32(header);
    const std::uint32_t offset = readLittleEndian32(header + 4);
    // The size has to match exactly, which refuses both a cut-off file and one with extra bytes at
    // the end. With offset 1000 and length 200 the container must have 1216 bytes. The sum is made
    // in 64 bits and cannot wrap.
    if (length == 0 || source.size() != std::uint64_t(offset) + length + headerSize)
        return;
    tableLength = length;
    tableOffset = offset;
}

// The text of a section in a buffer of its own, followed by a NUL byte: the
// stored bytes are read once and descrambled where they lie, and the parser
// then works in the same buffer.
struct SectionText
{
    std::unique_ptr<char[]> bytes;
    std::size_t length = 0;
};

SectionText sectionText(const ContainerSource& source, std::int64_t start, std::int64_t size, bool scrambled)
{
    // Negative values are refused before the casts, which would make them huge. This test also
    // comes before the allocation, so a false size in the table can never ask for more memory than
    // the container's own size.
    if (start < 0 || size < 0 || headerSize + std::uint64_t(start) + std::uint64_t(size) > source.size())
        throw UnreadableSection();
    SectionText text;
    const auto stored = static_cast<std::size_t>(size);
    // One byte more than is stored, so that the closing NUL still has room when the text is as
    // long as the stored bytes.
    text.bytes.reset(new char[stored + 1]);
    if (!source.readAt(headerSize + std::uint64_t(start), stored, text.bytes.get()))
        throw UnreadableSection();
    text.length = stored;
    if (scrambled && !descrambleInPlace(reinterpret_cast<unsigned char*>(text.bytes.get()), stored, text.length))
        throw UnreadableSection();
    // Placed by text.length and not by the stored size, because descrambling is given that length
    // to update.
    text.bytes[text.length] = '\0';
    return text;
}

// Reads the document's first element (its root; comments before it are
// passed over) into the object, straight from the parsed text. False when
// the document holds no element. `check`, when given, sees the parsed root
// first and may refuse it by throwing, before any record is built.
bool readSection(const ContainerSource& source, std::int64_t start, std::int64_t size, bool scrambled,
                 BaseXML& object, const std::function<void(const XmlNode&)>& check = {})
{
    // The parser works inside this local buffer, so neither the check nor the object may keep a
    // reference to a node after this call.
    SectionText text = sectionText(source, start, size, scrambled);
    return readXmlRootInPlace(text.bytes.get(), text.length, [&object, &check](const XmlNode& root) {
        if (check)
            check(root);
        object.read(root);
    });
}

// The "Widget" elements under the page's "Widgets" elements.
std::size_t widgetElementCount(const XmlNode& page)
{
    // Looks exactly two levels down. A page with two Widgets elements holding 3 and 4 Widget
    // elements counts 7; Widget elements at other depths are not counted.
    std::size_t count = 0;
    page.forEachChild([&count](const XmlNode& child) {
        if (child.name() != "Widgets")
            return;
        child.forEachChild([&count](const XmlNode& widget) {
            if (widget.name() == "Widget")
                ++count;
        });
    });
    return count;
}

bool readFileInfo(const ContainerSource& source, FileInfo& fileInfo, std::uint32_t tableLength,
                  std::uint32_t tableOffset, const ErrorCode& error)
{
    return error.run(FileInfoOutOfMemory, FileInfoInvalid, [&] {
        // The result is ignored: a table without an element leaves a fresh fileInfo at its zeros,
        // which pass the range check, and the Config reader then reports ConfigMissing. The
        // position parameters are 64 bits wide so that an unsigned offset above 2147483647 does
        // not turn negative.
        readSection(source, tableOffset, tableLength, false, fileInfo);
        // The limit is the table's own offset, so no accepted section can reach into the table.
        return fileInfo.rangesFitWithin(tableOffset);
    });
}

bool readConfig(const ContainerSource& source, const FileInfo& fileInfo, ProjectConfig& config,
                const ErrorCode& error)
{
    // Tested before anything is read, so that a missing section gets a code of its own instead of
    // ConfigInvalid.
    if (fileInfo.ConfigSize <= 0)
        return error.fail(ConfigMissing);
    return error.run(ConfigOutOfMemory, ConfigInvalid, [&] {
        if (!readSection(source, fileInfo.ConfigStart, fileInfo.ConfigSize, true, config))
            return false;
        // Has to happen before the controllers are read: appendController() adds each id again,
        // and an order kept from the file would then list them twice.
        if (config.Controllers)
            config.Controllers->ControllerOrder.clear();
        return true;
    });
}

// An Images or Devices section; an empty one changes nothing.
bool readPlainSection(const ContainerSource& source, std::int32_t start, std::int32_t size, BaseXML& object,
                      const ErrorCode& error, int failureCode)
{
    return error.run(failureCode, failureCode, [&] {
        // The result is ignored on purpose, as a document without an element is allowed here and
        // leaves the object as it was. For the same reason a size of 0 is not an error.
        readSection(source, start, size, false, object);
        return true;
    });
}

std::unique_ptr<PanelInfo> readController(const ContainerSource& source, std::int32_t start, std::int32_t size)
{
    auto panel = std::make_unique<PanelInfo>();
    if (!readSection(source, start, size, true, *panel))
        throw EmptySection();
    // Emptied for attachPage(), which adds the id of each page as it is attached.
    if (panel->Pages)
        panel->Pages->PageOrder.clear();
    return panel;
}

void appendController(PanelsInfo& panels, std::unique_ptr<PanelInfo> panel)
{
    // The id is taken before the move, which leaves the pointer null.
    panels.ControllerOrder.push_back(panel->ControllerId);
    panels.panels.emplace_back(std::move(panel));
}

bool readControllers(const ContainerSource& source, const FileInfo& fileInfo, PanelsInfo& panels,
                     std::vector<std::int32_t>& controllerIds, const ErrorCode& error)
{
    // The loop below indexes both lists with one counter, so their lengths must agree first.
    if (fileInfo.ControllerStart.size() != fileInfo.ControllerSize.size())
        return error.fail(ControllerTableMismatch);
    return error.run(ControllerOutOfMemory, ControllerInvalid, [&] {
        for (std::size_t i = 0; i < fileInfo.ControllerStart.size(); ++i) {
            auto panel = readController(source, fileInfo.ControllerStart[i], fileInfo.ControllerSize[i]);
            // Position i in this list is the controller of run i in the Pages table, which is how
            // readPages() finds the owner of a page. The id is copied before the panel is handed
            // over. If a later controller fails, the ones already appended stay in the list.
            controllerIds.push_back(panel->ControllerId);
            appendController(panels, std::move(panel));
        }
        return true;
    });
}

// The caller must make sure that panel.Pages is set. The page is attached only after it has been
// read completely, so a failing page leaves the panel unchanged.
void attachPage(const ContainerSource& source, const FileInfo& fileInfo, std::size_t index, PanelInfo& panel)
{
    auto page = std::make_unique<PageInfo>();
    // A page over the limit is refused from its parsed text, before its
    // widget records take memory (about ten times the text's size). Every
    // record comes from one of the elements counted, so no count of the
    // records is needed afterwards.
    const auto refuseOversizedPage = [](const XmlNode& root) {
        // A page with exactly 10000 widgets is accepted and one with 10001 is refused. The
        // exception carries its own code, which tells this case apart from a malformed page.
        if (widgetElementCount(root) > maximumPageWidgets)
            throw SectionRefused {PageTooManyWidgets};
    };
    if (!readSection(source, fileInfo.PageStart[index], fileInfo.PageSize[index], true, *page, refuseOversizedPage))
        throw EmptySection();
    panel.Pages->PageOrder.push_back(page->PageId);
    panel.Pages->pages.emplace_back(std::move(page));
}

// The controller that page `page` belongs to: the cursor moves past
// controllers whose run starts later at this page's start (they have no
// pages) and past ids that name no controller.
PanelInfo* ownerOfPage(const FileInfo& fileInfo, PanelsInfo& panels, const std::vector<std::int32_t>& ids,
                       std::size_t page, std::size_t& cursor)
{
    const std::size_t runs = fileInfo.PagesStart.size();
    while (cursor < runs) {
        // With runs starting at 100, 100 and 300 and pages at 100, 200 and 300, the first page
        // skips run 0 because run 1 starts at 100 too, and goes to controller 1. The page at 200
        // stays with controller 1, and the page at 300 moves the cursor to controller 2.
        const bool laterRunStartsHere = cursor + 1 < runs && fileInfo.PagesStart[cursor + 1] == fileInfo.PageStart[page];
        // Indexing the ids with the run cursor is valid because readPages() has checked that there
        // are as many ids as runs.
        PanelInfo* panel = panels.findPanelInfo(ids[cursor]);
        if (!laterRunStartsHere && panel && panel->Pages)
            return panel;
        ++cursor;
    }
    return nullptr;
}

bool readPages(const ContainerSource& source, const FileInfo& fileInfo, PanelsInfo& panels,
               const std::vector<std::int32_t>& controllerIds, const ErrorCode& error)
{
    const std::size_t runs = fileInfo.PagesStart.size();
    // The cursor indexes the runs and the ids together, and the page counter indexes PageStart and
    // PageSize together, so all these counts must agree before the loop starts.
    if (fileInfo.PagesSize.size() != runs || fileInfo.PageSize.size() != fileInfo.PageStart.size()
        || controllerIds.size() != runs)
        return false;
    return error.run(PageOutOfMemory, PageInvalid, [&] {
        // Kept across all pages and only ever moved forward, so the pages must be listed in the
        // same order as the runs.
        std::size_t cursor = 0;
        for (std::size_t page = 0; page < fileInfo.PageStart.size(); ++page) {
            PanelInfo* owner = ownerOfPage(fileInfo, panels, controllerIds, page, cursor);
            // The cursor has passed the last run, so no later page could find an owner either. The
            // remaining pages are left unread and the call still succeeds.
            if (!owner)
                break;
            attachPage(source, fileInfo, page, *owner);
        }
        return true;
    });
}

bool readAll(const ContainerSource& source, ProjectRoot& root, const ErrorCode& error)
{
    std::uint32_t tableLength = 0;
    std::uint32_t tableOffset = 0;
    readHeaderFrom(source, tableLength, tableOffset);
    if (tableLength == 0)
        return error.fail(VersionHeaderInvalid);
    FileInfo fileInfo;
    // A configuration that is already there is kept and filled in place; one is created only when
    // there is none.
    if (!root.Config)
        root.Config = makeOwned<ProjectConfig>();
    ProjectConfig& config = *root.Config;
    std::vector<std::int32_t> controllerIds;
    // The chain stops at the first reader that fails, so the code reported belongs to that step
    // and no later section is read. Controllers come before pages because they supply
    // controllerIds.
    return readFileInfo(source, fileInfo, tableLength, tableOffset, error)
           && readConfig(source, fileInfo, config, error)
           && readPlainSection(source, fileInfo.ImagesStart, fileInfo.ImagesSize, *config.Images, error, ImagesInvalid)
           && readPlainSection(source, fileInfo.DevicesStart, fileInfo.DevicesSize, *config.Devices, error,
                               DevicesInvalid)
           && readControllers(source, fileInfo, *config.Controllers, controllerIds, error)
           && readPages(source, fileInfo, *config.Controllers, controllerIds, error);
}

} // namespace

void readHeader(std::istream& stream, std::uint32_t& tableLength, std::uint32_t& tableOffset)
{
    readHeaderFrom(StreamContainerSource(stream), tableLength, tableOffset);
}

void readHeaderFromMemory(const unsigned char* data, std::size_t length, std::uint32_t& tableLength,
                          std::uint32_t& tableOffset)
{
    readHeaderFrom(MemoryContainerSource(data, length), tableLength, tableOffset);
}

bool readFileInfoSection(int callerKind, std::istream& stream, FileInfo& fileInfo, std::uint32_t tableLength,
                         std::uint32_t tableOffset, int& code)
{
    return readFileInfo(StreamContainerSource(stream), fileInfo, tableLength, tableOffset, ErrorCode(callerKind, &code));
}

bool readFileInfoSectionFromMemory(const unsigned char* data, std::size_t length, FileInfo& fileInfo,
                                   std::uint32_t tableLength, std::uint32_t tableOffset)
{
    return readFileInfo(MemoryContainerSource(data, length), fileInfo, tableLength, tableOffset, ErrorCode::none());
}

// The section's range is checked again against the container's real size before memory is
// allocated, even when the table was checked earlier.
bool readConfigSection(int callerKind, std::istream& stream, const FileInfo& fileInfo, ProjectConfig& config,
                       int& code)
{
    return readConfig(StreamContainerSource(stream), fileInfo, config, ErrorCode(callerKind, &code));
}

bool readConfigSectionFromMemory(const unsigned char* data, std::size_t length, const FileInfo& fileInfo,
                                 ProjectConfig& config)
{
    return readConfig(MemoryContainerSource(data, length), fileInfo, config, ErrorCode::none());
}

bool readImagesSection(int callerKind, std::istream& stream, const FileInfo& fileInfo, ImagesInfo& images, int& code)
{
    return readPlainSection(StreamContainerSource(stream), fileInfo.ImagesStart, fileInfo.ImagesSize, images,
                            ErrorCode(callerKind, &code), ImagesInvalid);
}

bool readImagesSectionFromMemory(const unsigned char* data, std::size_t length, const FileInfo& fileInfo,
                                 ImagesInfo& images)
{
    return readPlainSection(MemoryContainerSource(data, length), fileInfo.ImagesStart, fileInfo.ImagesSize, images,
                            ErrorCode::none(), ImagesInvalid);
}

bool readDevicesSection(int callerKind, std::istream& stream, const FileInfo& fileInfo, DevicesInfo& devices,
                        int& code)
{
    return readPlainSection(StreamContainerSource(stream), fileInfo.DevicesStart, fileInfo.DevicesSize, devices,
                            ErrorCode(callerKind, &code), DevicesInvalid);
}

bool readDevicesSectionFromMemory(const unsigned char* data, std::size_t length, const FileInfo& fileInfo,
                                  DevicesInfo& devices)
{
    return readPlainSection(MemoryContainerSource(data, length), fileInfo.DevicesStart, fileInfo.DevicesSize, devices,
                            ErrorCode::none(), DevicesInvalid);
}

// Ids are appended without clearing controllerIds first. Pass an empty list, since
// readPageSections() later requires as many ids as there are runs.
bool readControllerSections(int callerKind, std::istream& stream, const FileInfo& fileInfo, PanelsInfo& panels,
                            std::vector<std::int32_t>& controllerIds, int& code)
{
    return readControllers(StreamContainerSource(stream), fileInfo, panels, controllerIds, ErrorCode(callerKind, &code));
}

bool readControllerSectionsFromMemory(const unsigned char* data, std::size_t length, const FileInfo& fileInfo,
                                      PanelsInfo& panels, std::int32_t& controllerId)
{
    if (fileInfo.ControllerStart.size() != 1 || fileInfo.ControllerSize.size() != 1)
        return false;
    std::vector<std::int32_t> ids;
    if (!readControllers(MemoryContainerSource(data, length), fileInfo, panels, ids, ErrorCode::none()))
        return false;
    // There is exactly one id here, as the table has one entry and the read succeeded. On failure
    // controllerId keeps its old value.
    controllerId = ids.front();
    return true;
}

bool readPageSections(int callerKind, std::istream& stream, const FileInfo& fileInfo, PanelsInfo& panels,
                      const std::vector<std::int32_t>& controllerIds, int& code)
{
    return readPages(StreamContainerSource(stream), fileInfo, panels, controllerIds, ErrorCode(callerKind, &code));
}

bool readPageSectionsFromMemory(const unsigned char* data, std::size_t length, const FileInfo& fileInfo,
                                PanelsInfo& panels, std::int32_t controllerId)
{
    // With a single run every page has the same owner, so ownerOfPage() and its cursor are not
    // needed; only the counts are checked.
    if (fileInfo.PagesStart.size() != 1 || fileInfo.PagesSize.size() != 1
        || fileInfo.PageStart.size() != fileInfo.PageSize.size())
        return false;
    const MemoryContainerSource source(data, length);
    PanelInfo* panel = panels.findPanelInfo(controllerId);
    // Without such a controller, or without its Pages object, the pages are left unread and the
    // call still succeeds, as in readPages() when no owner is left.
    if (!panel || !panel->Pages)
        return true;
    return ErrorCode::none().run(PageOutOfMemory, PageInvalid, [&] {
        for (std::size_t page = 0; page < fileInfo.PageStart.size(); ++page)
            attachPage(source, fileInfo, page, *panel);
        return true;
    });
}

// Reads no more than the header, the table and the Config section, so the version can be learned
// without building controllers or pages.
std::int32_t readFileFormatVersion(int callerKind, const std::filesystem::path& path, int& code)
{
    const ErrorCode error(callerKind, &code);
    std::ifstream file(path, std::ios::binary);
    // The comma operator calls fail() for its effect on the code, drops its result and returns 0.
    if (!file)
        return error.fail(VersionFileNotOpened), 0;
    const StreamContainerSource source(file);
    std::uint32_t tableLength = 0;
    std::uint32_t tableOffset = 0;
    readHeaderFrom(source, tableLength, tableOffset);
    if (tableLength == 0)
        return error.fail(VersionHeaderInvalid), 0;
    FileInfo fileInfo;
    // The code has already been set by readFileInfo(), so only the 0 is returned.
    if (!readFileInfo(source, fileInfo, tableLength, tableOffset, error))
        return 0;
    if (fileInfo.ConfigSize <= 0)
        return error.fail(VersionConfigMissing), 0;

    // Stays 0 when the read below throws, so the version test after the handlers is met in that
    // case too. Its comparison of the code with -1 keeps a more exact code from being overwritten,
    // which is why the caller has to pass code in as -1.
    std::int32_t version = 0;
    try {
        // A temporary object: only its version is copied out before it is destroyed.
        ProjectConfig config;
        if (!readSection(source, fileInfo.ConfigStart, fileInfo.ConfigSize, true, config))
            throw EmptySection();
        version = config.FileFormatVersion;
    } catch (const UnreadableSection&) {
        // Handled before the general cases to give an unreadable section its own code. A Config
        // document without an element raises EmptySection instead, which ends in the last handler
        // as VersionInvalid.
        error.fail(VersionConfigUnreadable);
    } catch (const std::bad_alloc&) {
        error.fail(VersionOutOfMemory);
    } catch (...) {
        error.fail(VersionInvalid);
    }
    // Versions start at 1: a readable file that stores a lower one (or none)
    // was not written by this program's writers and is refused with a code,
    // so that the caller can say why it does not open.
    if (version < 1 && code == -1) {
        error.fail(VersionInvalid);
        return 0;
    }
    return version;
}

bool readProject(int callerKind, std::istream& stream, ProjectRoot& root, int& code)
{
    return readAll(StreamContainerSource(stream), root, ErrorCode(callerKind, &code));
}

bool readProjectFromMemory(const unsigned char* data, std::size_t length, ProjectRoot& root)
{
    // Goes through the public memory functions and not through readAll(), because this form
    // requires exactly one controller and hands every page to it by id.
    std::uint32_t tableLength = 0;
    std::uint32_t tableOffset = 0;
    readHeaderFromMemory(data, length, tableLength, tableOffset);
    FileInfo fileInfo;
    // A bad header and a bad table give the same false result; root has not been touched at this
    // point.
    if (tableLength == 0 || !readFileInfoSectionFromMemory(data, length, fileInfo, tableLength, tableOffset))
        return false;
    if (!root.Config)
        root.Config = makeOwned<ProjectConfig>();
    ProjectConfig& config = *root.Config;
    // Replaced by the Controller step below. The pages are read only after that step has
    // succeeded, so this starting value is never used to look up a controller.
    std::int32_t controllerId = -1;
    return readConfigSectionFromMemory(data, length, fileInfo, config)
           && readImagesSectionFromMemory(data, length, fileInfo, *config.Images)
           && readDevicesSectionFromMemory(data, length, fileInfo, *config.Devices)
           && readControllerSectionsFromMemory(data, length, fileInfo, *config.Controllers, controllerId)
           && readPageSectionsFromMemory(data, length, fileInfo, *config.Controllers, controllerId);
}

} // namespace ProjectFile
