#pragma once

#include "DeviceSpec/CParamChannelTable.h"
#include "DeviceSpec/CParamValueTable.h"
#include "DeviceSpec/CSpec.h"

#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace SpecTest {

// What a call writes to standard output (error reports, table failures).
template <typename Call>
std::string reportsOf(Call&& call)
{
    ::testing::internal::CaptureStdout();
    std::forward<Call>(call)();
    return ::testing::internal::GetCapturedStdout();
}

// What `call` writes to standard output without the header lines of the
// error reports' layout (application, version, process id, the
// "Description : " line): one line per description or other message. The
// layout itself is checked by the error report's own tests.
template <class Call>
std::string outputOf(Call&& call)
{
    std::istringstream reports(reportsOf(std::forward<Call>(call)));
    std::string kept;
    for (std::string line; std::getline(reports, line);) {
        const bool header = line.rfind("Application : ", 0) == 0 || line.rfind("Version : ", 0) == 0
                            || line.rfind("Process ID : ", 0) == 0 || line == "Description : ";
        if (!header)
            kept += line + "\n";
    }
    return kept;
}

// A value table with one ordinary entry, "Switch".
inline const char* const kValueTable = R"({"device": {"table": [
  {"name": "Switch", "format": {"type": "table"}, "means": "List",
   "viewpos_contact": [0, 1], "viewpos_physical": ["Off", "On"],
   "scale_a": [{"step": 0, "text": "Off"}]}
]}})";

// A channel table with one entry, "Stereo".
inline const char* const kChannelTable = R"({"device": {"table": [
  {"name": "Stereo", "table_size": 2, "count_name": ["L", "R"]}
]}})";

// A model file of the given category whose "device" section also holds
// `members` (JSON members, comma first when not empty).
inline std::string modelFile(const std::string& category, const std::string& classify = "",
                             const std::string& uiName = "", const std::string& members = "")
{
    return R"({"device": {"model": {"category": ")" + category + R"(", "classify": ")" + classify +
           R"(", "ui-model-name": ")" + uiName + "\"}" + members + "}}";
}

// A temporary device specification folder.
class SpecFolder
{
public:
    const std::filesystem::path& path() const { return m_folder.path(); }

    std::filesystem::path write(const std::string& name, const std::string& content) const
    {
        return m_folder.writeFile(name, content);
    }

    // Writes "<category>.value" and "<category>.channel" with the default
    // tables.
    void writeTables(const std::string& category) const
    {
        write(category + ".value", kValueTable);
        write(category + ".channel", kChannelTable);
    }

    template <typename Table>
    std::unique_ptr<Table> load(const std::string& name, const std::string& content) const
    {
        auto table = std::make_unique<Table>(write(name, content), 0);
        EXPECT_TRUE(table->load()) << content;
        return table;
    }

private:
    TemporaryFolder m_folder{"devicespec"};
};

} // namespace SpecTest
