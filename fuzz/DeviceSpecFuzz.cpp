// A device specification folder: a model file, its category's value and
// channel tables and a property file, loaded the way the program loads the
// folder and then asked every question the controller asks of it.
//
// Input: the four files' texts separated by lines "%%" (model file "M.json"
// of category "DZ", "DZ.value", "DZ.channel", "property/p.prop"); a file
// left out is missing from the folder.

#include "FuzzInput.h"
#include "SpecQueries.h"

#include "DeviceSpec/CSpecManager.h"
#include "DeviceSpec/ErrorReport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One folder for the whole run, removed when the program ends.
class SpecFolder
{
public:
    SpecFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "kiosk_fuzz_spec_XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
        fs::create_directory(m_path / "property");
        Device::ErrorReport::setSystemLogEnabled(false);
    }
    ~SpecFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }

    void place(const char* name, const std::vector<std::string_view>& parts, std::size_t index) const
    {
        const fs::path file = m_path / name;
        if (index >= parts.size()) {
            std::error_code ignored;
            fs::remove(file, ignored);
            return;
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << parts[index];
    }

    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const SpecFolder folder;
    const std::vector<std::string_view> parts = FuzzInput::split(FuzzInput(data, size).text(), "\n%%\n");
    folder.place("M.json", parts, 0);
    folder.place("DZ.value", parts, 1);
    folder.place("DZ.channel", parts, 2);
    folder.place("property/p.prop", parts, 3);
    Device::CSpecManager manager(folder.path());
    if (!manager.loadAll())
        return 0;
    SpecQueries(*manager.getExtract(), "M").everyNode(64);
    return 0;
}
