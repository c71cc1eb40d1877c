#pragma once

#include "Export/Panel/PanelMinimumRoot.h"
#include "Export/Panel/PanelRoot.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace QZTExport {

// The stored form of a touch-panel file ("kqztk"): the document as UTF-8 XML
// (declaration, a line feed, then the whole tree on one line; tabs and line
// feeds of values written as "&#9;" and "&#10;"), scrambled as one buffer.
class TouchPanelFile
{
public:
    // The largest file the readers take.
    static constexpr std::size_t kMaxFileSize = std::size_t(512) * 1024 * 1024;

    // The XML text of a document (just the declaration line for a root
    // without configuration).
    static std::string xmlText(const PanelRoot& root);
    // The file content: the XML text scrambled. Throws std::bad_alloc when
    // memory runs out.
    static std::vector<unsigned char> fileBytes(const PanelRoot& root);

    // Reads a document from the file content: descrambles it, parses the XML
    // and reads the Root element. Null, with the reason in *error when
    // given, for content that does not descramble, does not parse, lacks a
    // Root element, or holds a value the readers refuse.
    static std::unique_ptr<PanelRoot> read(const std::vector<unsigned char>& bytes, std::string* error = nullptr);
    // The same with only the format version and controller-wide settings.
    static std::unique_ptr<PanelMinimumRoot> readMinimum(const std::vector<unsigned char>& bytes,
                                                         std::string* error = nullptr);
    // The content of a stored file, refused beyond kMaxFileSize; empty with
    // the reason in *error when it cannot be read.
    static std::vector<unsigned char> load(const std::filesystem::path& path, std::string* error = nullptr);
};

} // namespace QZTExport
