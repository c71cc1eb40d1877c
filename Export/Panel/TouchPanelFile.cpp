/*
 * Turns a panel document into scrambled XML bytes and back. Writing fills a tree from the root,
 * renders it as text and scrambles the finished buffer in place; reading undoes those steps in
 * reverse order, with one template serving both the full and the minimum root. Fetching the bytes
 * from disk is a separate step whose result is passed to a reader.
 */
#include "Export/Panel/TouchPanelFile.h"

#include "Model/FileScrambler.h"
#include "Model/XmlText.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace QZTExport {

namespace {

// Descrambles and parses the content, then lets `reader` read the Root
// element; false with the reason when any step fails.
template <class Root>
std::unique_ptr<Root> readWith(const std::vector<unsigned char>& bytes, std::string* error)
{
    // The spelled-out return type lets nullptr become an empty pointer, so each failing step can
    // return this call directly.
    const auto fail = [error](const std::string& reason) -> std::unique_ptr<Root> {
        if (error)
            *error = reason;
        return nullptr;
    };
    try {
        const std::optional<std::vector<unsigned char>> plain = descrambleFileData(bytes);
        if (!plain)
            return fail("not a scrambled touch-panel file");
        const BaseXML::Tree document =
            readXmlText(std::string(plain->begin(), plain->end()));
        const auto root = document.find("Root");
        if (root == document.not_found())
            return fail("no Root element");
        // Held by a smart pointer from the start, so a value refused halfway through the read
        // frees the partly filled record.
        auto record = std::make_unique<Root>();
        record->read(root->second);
        return record;
    } catch (const std::exception& exception) {
        return fail(exception.what());
    }
}

} // namespace

std::string TouchPanelFile::xmlText(const PanelRoot& root)
{
    BaseXML::Tree document;
    root.writeRoot(document);
    std::vector<unsigned char> text;
    // Tabs and line feeds go out as references because XML parsers turn literal ones inside
    // attribute values into spaces.
    appendXmlText(document, text, XmlTextBreaks::Referenced);
    return std::string(text.begin(), text.end());
}

std::vector<unsigned char> TouchPanelFile::fileBytes(const PanelRoot& root)
{
    BaseXML::Tree document;
    root.writeRoot(document);
    std::vector<unsigned char> bytes;
    appendXmlText(document, bytes, XmlTextBreaks::Referenced);
    scrambleInPlace(bytes, 0);
    return bytes;
}

std::unique_ptr<PanelRoot> TouchPanelFile::read(const std::vector<unsigned char>& bytes, std::string* error)
{
    return readWith<PanelRoot>(bytes, error);
}

std::unique_ptr<PanelMinimumRoot> TouchPanelFile::readMinimum(const std::vector<unsigned char>& bytes,
                                                              std::string* error)
{
    return readWith<PanelMinimumRoot>(bytes, error);
}

std::vector<unsigned char> TouchPanelFile::load(const std::filesystem::path& path, std::string* error)
{
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    // The size is checked before any byte is read, so an oversized file never reaches memory. A
    // file of exactly kMaxFileSize still passes.
    if (code || size > kMaxFileSize) {
        if (error)
            *error = code ? code.message() : "file too large";
        return {};
    }
    std::ifstream stream(path, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    // A file that could not be opened has its fail bit set without the end bit and is reported
    // here. An empty file passes and gives an empty result with *error untouched.
    if (!stream.good() && !stream.eof()) {
        if (error)
            *error = "read error";
        return {};
    }
    return bytes;
}

} // namespace QZTExport
