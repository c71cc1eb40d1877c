// A touch-panel file's XML text, stored the way the program stores it
// (scrambled) and read both ways the program reads one: the whole document
// and only its format version and controller-wide settings. The raw input is
// also read as stored bytes, which must descramble or be refused. A document
// with a configuration that reads is written again and must read again to
// the same text; one without writes the declaration line alone, which no
// reader takes for a document.

#include "FuzzInput.h"

#include "Export/Panel/TouchPanelFile.h"
#include "Model/FileScrambler.h"

#include <string>
#include <vector>

namespace {

// The first line of every stored XML text.
const std::string declarationLine = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using QZTExport::TouchPanelFile;
    const std::vector<unsigned char> raw(data, data + size);
    TouchPanelFile::read(raw);
    const std::vector<unsigned char> stored = scrambleFileData(raw);
    TouchPanelFile::readMinimum(stored);
    std::string reason;
    const auto root = TouchPanelFile::read(stored, &reason);
    if (!root) {
        fuzzRequire(!reason.empty(), "a refused touch-panel file says why");
        return 0;
    }
    const std::string text = TouchPanelFile::xmlText(*root);
    if (!root->Config) {
        fuzzRequire(text == declarationLine, "a touch-panel root without configuration writes the declaration alone");
        fuzzRequire(TouchPanelFile::read(TouchPanelFile::fileBytes(*root)) == nullptr,
                    "the declaration alone is no touch-panel document");
        return 0;
    }
    const auto again = TouchPanelFile::read(TouchPanelFile::fileBytes(*root));
    fuzzRequire(again != nullptr, "a written touch-panel file reads again");
    fuzzRequire(again && TouchPanelFile::xmlText(*again) == text, "a written touch-panel file reads as written");
    return 0;
}
