/*
 * Builds controller files in memory or on disk from a ProjectConfig and reads them back, so that
 * tests can compare what a file holds before and after the controller has handled it. There are
 * two ways to compare: plainSections undoes the scrambling and gives the text of the sections,
 * while bindingsOf flattens the loaded project into a list of assigned parameter slots. The
 * helpers check their steps with EXPECT, so a failed step marks the running test as failed but
 * still returns a value to the caller.
 */
#pragma once

#include "Model/Container/FileInfo.h"
#include "Model/Container/ProjectFileReader.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/Container/SectionErrorCode.h"
#include "Model/FileScrambler.h"
#include "Model/ProjectRoot.h"
#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

// Controller files made with the project's own container writer, and the
// bindings of a project for comparing them.
namespace ProjectFiles {

// The whole project as a kiosk controller file: every controller and page.
inline std::string kioskFileBytes(const ProjectConfig& config)
{
    ProjectFile::Bytes bytes;
    // Starts at -1 so that the failure message shows whether the writer set a code at all.
    int code = -1;
    EXPECT_TRUE(ProjectFile::assembleProjectFile(ProjectFile::ControllerFileCaller, config, bytes, code)) << code;
    return std::string(bytes.begin(), bytes.end());
}

inline std::filesystem::path writeKioskFile(const TemporaryFolder& folder, const std::string& name,
                                            const ProjectConfig& config)
{
    return folder.writeFile(name, kioskFileBytes(config));
}

// Reads a controller file as the kiosk does, without any repair.
inline std::unique_ptr<ProjectRoot> readKioskFile(const std::filesystem::path& path)
{
    auto root = std::make_unique<ProjectRoot>();
    std::ifstream file(path, std::ios::binary);
    int code = -1;
    EXPECT_TRUE(ProjectFile::readProject(ProjectFile::ControllerFileCaller, file, *root, code)) << code;
    return root;
}

// The plain text of every section of a container, in table order (the
// table itself first). Stored scrambling differs from write to write; this
// is what a file holds.
inline std::vector<std::string> plainSections(const std::string& container)
{
    // Positions in the container count from byte 16, just behind the header, so 16 is added to the
    // table's offset and to each section start. A section with start 0 begins at byte 16 of the
    // container.
    const auto* data = reinterpret_cast<const unsigned char*>(container.data());
    std::uint32_t length = 0;
    std::uint32_t offset = 0;
    ProjectFile::readHeaderFromMemory(data, container.size(), length, offset);
    FileInfo table;
    EXPECT_TRUE(ProjectFile::readFileInfoSectionFromMemory(data, container.size(), table, length, offset));
    // Without a length, substr runs to the end of the container, so this entry holds the bytes
    // from the table's offset onwards, copied as they are stored.
    std::vector<std::string> texts{container.substr(16 + offset)};
    const auto section = [&](std::int32_t start, std::int32_t size, bool scrambled) {
        const auto* bytes = data + 16 + start;
        if (!scrambled)
            return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
        // descrambleFileData hands back a new array that belongs to the caller. The text is copied
        // out of it before delete[] releases it.
        unsigned char* plain = nullptr;
        std::size_t plainLength = 0;
        EXPECT_TRUE(descrambleFileData(bytes, static_cast<std::size_t>(size), plain, plainLength));
        const std::string text(reinterpret_cast<const char*>(plain), plainLength);
        delete[] plain;
        return text;
    };
    // The flag has to match how the writer stores the section: configuration, controllers and
    // pages are scrambled, images and devices are not.
    texts.push_back(section(table.ConfigStart, table.ConfigSize, true));
    texts.push_back(section(table.ImagesStart, table.ImagesSize, false));
    texts.push_back(section(table.DevicesStart, table.DevicesSize, false));
    // Start and size lie in parallel lists, so one index must be used for both.
    for (std::size_t i = 0; i < table.ControllerStart.size(); ++i)
        texts.push_back(section(table.ControllerStart[i], table.ControllerSize[i], true));
    for (std::size_t i = 0; i < table.PageStart.size(); ++i)
        texts.push_back(section(table.PageStart[i], table.PageSize[i], true));
    return texts;
}

inline std::vector<std::string> plainSectionsOfFile(const std::filesystem::path& path)
{
    return plainSections(TemporaryFolder::readFile(path));
}

// One assigned widget parameter slot and where it is.
struct Binding
{
    std::int32_t panelId;
    std::int32_t pageId;
    // Widget and slot are zero-based positions in their lists, not ids, so removing or reordering
    // widgets changes the bindings behind them.
    std::size_t widget;
    std::size_t slot;
    std::uint32_t deviceId;
    std::string parameterId;
    std::string address;

    bool operator==(const Binding& other) const
    {
        // A field added to Binding must be added to both tuples, or two bindings that differ only
        // there compare equal.
        return std::tie(panelId, pageId, widget, slot, deviceId, parameterId, address)
               == std::tie(other.panelId, other.pageId, other.widget, other.slot, other.deviceId, other.parameterId,
                           other.address);
    }
};

// GoogleTest finds this operator through the namespace of Binding and uses it in failure messages.
// Device ids come out in decimal: 0x7F000002 prints as 2130706434.
inline std::ostream& operator<<(std::ostream& out, const Binding& binding)
{
    return out << binding.panelId << "/" << binding.pageId << "/" << binding.widget << "/" << binding.slot << ": "
               << binding.deviceId << " " << binding.parameterId << " " << binding.address;
}

// Walks panels, pages, widgets and slots in the order they are stored, not by ControllerOrder or
// PageOrder. Lists are compared element by element, so the same bindings in another order count as
// different.
inline std::vector<Binding> bindingsOf(const ProjectConfig& config)
{
    std::vector<Binding> bindings;
    for (const auto& panel : config.Controllers->panels) {
        for (const auto& page : panel->Pages->pages) {
            const auto& widgets = page->Widgets->widgets;
            for (std::size_t w = 0; w < widgets.size(); ++w) {
                // A widget without a parameter block adds nothing, but its position still counts
                // for the widgets after it.
                for (std::size_t s = 0; widgets[w]->Parameter && s < WidgetParamInfo::SlotCount; ++s) {
                    const WidgetParamInfoPerParam& slot = widgets[w]->Parameter->slot(s);
                    if (slot.isAssigned())
                        bindings.push_back({panel->ControllerId, page->PageId, w, s, slot.DeviceId,
                                            slot.ParameterId, slot.Address});
                }
            }
        }
    }
    return bindings;
}

} // namespace ProjectFiles
