/*
 * Converts the section table between XML and its in-memory start and size values, and checks the
 * ranges it describes. Reading neither checks a range nor pairs a start with its size; it only
 * collects numbers. Code that uses a table must therefore call rangesFitWithin() after reading it,
 * and must compare the counts of the start and size lists before indexing them together.
 */
#include "Model/Container/FileInfo.h"

#include "Model/XmlValues.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <string>

namespace {

// Reads the named children of one table element: single values are set,
// list entries appended.
void readValue(const BaseXML::Tree& element, const char* name, std::int32_t& value)
{
    // When the name occurs more than once the last value wins; when it is missing the value stays
    // as it was.
    for (const auto& child : element) {
        if (child.first == name)
            value = parseIntOrThrow(child.second.data());
    }
}

// Starts and sizes go to separate lists and belong together only by position. An element that
// lacks one of the two makes the lists differ in length.
void readEntry(const BaseXML::Tree& element, const char* name, std::vector<std::int32_t>& list)
{
    for (const auto& child : element) {
        if (child.first == name)
            list.push_back(parseIntOrThrow(child.second.data()));
    }
}

void writePair(BaseXML::Tree& parent, const char* element, const char* startName, std::int32_t start,
               const char* sizeName, std::int32_t size)
{
    BaseXML::Tree& node = addElement(parent, element);
    addElement(node, startName, intToString(start));
    addElement(node, sizeName, intToString(size));
}

void writeList(BaseXML::Tree& parent, const char* element, const char* startName,
               const std::vector<std::int32_t>& starts, const char* sizeName, const std::vector<std::int32_t>& sizes)
{
    if (starts.size() != sizes.size())
        return;
    for (std::size_t i = 0; i < starts.size(); ++i)
        writePair(parent, element, startName, starts[i], sizeName, sizes[i]);
}

bool fits(std::int32_t start, std::int32_t size, std::uint32_t limit, bool mayBeEmpty)
{
    // The signs are tested first because the casts below would turn a negative number into a huge
    // unsigned one.
    if (start < 0 || size < 0 || (size == 0 && !mayBeEmpty))
        return false;
    // Added in 64 bits so that the sum cannot wrap: start 2147483647 with size 1 gives 2147483648,
    // which is then compared with the limit correctly.
    return static_cast<std::uint64_t>(start) + static_cast<std::uint64_t>(size) <= limit;
}

bool allFit(const std::vector<std::int32_t>& starts, const std::vector<std::int32_t>& sizes, std::uint32_t limit,
            bool mayBeEmpty)
{
    // Stops at the end of the shorter list. Unequal counts are not refused here; the Controller
    // and Page readers compare them before they use the lists.
    for (std::size_t i = 0; i < starts.size() && i < sizes.size(); ++i) {
        if (!fits(starts[i], sizes[i], limit, mayBeEmpty))
            return false;
    }
    return true;
}

} // namespace

void FileInfo::readChild(const Entry& child)
{
    const std::string& name = child.first;
    const Tree& element = child.second;
    if (name == "Config") {
        readValue(element, "ConfigStart", ConfigStart);
        readValue(element, "ConfigSize", ConfigSize);
    } else if (name == "Images") {
        readValue(element, "ImagesStart", ImagesStart);
        readValue(element, "ImagesSize", ImagesSize);
    } else if (name == "Devices") {
        readValue(element, "DevicesStart", DevicesStart);
        readValue(element, "DevicesSize", DevicesSize);
    } else if (name == "Controller") {
        // Controller, Pages and Page elements repeat, one for each entry, so their values are
        // appended. Reading into an object that already holds entries makes the lists longer
        // instead of replacing them.
        readEntry(element, "ControllerStart", ControllerStart);
        readEntry(element, "ControllerSize", ControllerSize);
    } else if (name == "Pages") {
        readEntry(element, "PagesStart", PagesStart);
        readEntry(element, "PagesSize", PagesSize);
    } else if (name == "Page") {
        readEntry(element, "PageStart", PageStart);
        readEntry(element, "PageSize", PageSize);
    }
}

void FileInfo::write(Tree& element) const
{
    writePair(element, "Config", "ConfigStart", ConfigStart, "ConfigSize", ConfigSize);
    writePair(element, "Images", "ImagesStart", ImagesStart, "ImagesSize", ImagesSize);
    writePair(element, "Devices", "DevicesStart", DevicesStart, "DevicesSize", DevicesSize);
    if (!ControllerStart.empty())
        writeList(element, "Controller", "ControllerStart", ControllerStart, "ControllerSize", ControllerSize);
    if (!PagesStart.empty())
        writeList(element, "Pages", "PagesStart", PagesStart, "PagesSize", PagesSize);
    writeList(element, "Page", "PageStart", PageStart, "PageSize", PageSize);
}

bool FileInfo::rangesFitWithin(std::uint32_t tableOffset) const
{
    // An empty or negative Config size is refused by the Config reader with
    // its own code.
    const bool inside = (ConfigSize <= 0 || fits(ConfigStart, ConfigSize, tableOffset, false))
                        && fits(ImagesStart, ImagesSize, tableOffset, true)
                        && fits(DevicesStart, DevicesSize, tableOffset, true)
                        && allFit(ControllerStart, ControllerSize, tableOffset, false)
                        && allFit(PagesStart, PagesSize, tableOffset, true)
                        && allFit(PageStart, PageSize, tableOffset, false);
    // The overlap test is the second step, so it sees only ranges already known to lie before the
    // table.
    return inside && sectionsDoNotOverlap();
}

bool FileInfo::sectionsDoNotOverlap() const
{
    // The run entries of controllers span their Page sections by design and
    // are left out.
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    // Empty sections are skipped, as they occupy no bytes and may share a start with another
    // section. Each range is kept as start and end, the end being the first byte after the
    // section.
    const auto add = [&ranges](std::int32_t start, std::int32_t size) {
        if (size > 0)
            ranges.emplace_back(start, std::int64_t(start) + size);
    };
    add(ConfigStart, ConfigSize);
    add(ImagesStart, ImagesSize);
    add(DevicesStart, DevicesSize);
    for (std::size_t i = 0; i < ControllerStart.size() && i < ControllerSize.size(); ++i)
        add(ControllerStart[i], ControllerSize[i]);
    for (std::size_t i = 0; i < PageStart.size() && i < PageSize.size(); ++i)
        add(PageStart[i], PageSize[i]);
    // Once the ranges are sorted by start, comparing neighbours is enough, because any overlap
    // also shows up between two adjacent ranges. Ranges 0 to 100 and 100 to 150 only touch and
    // pass; 0 to 100 and 99 to 120 fail since 99 is below 100. A section listed twice fails too.
    std::sort(ranges.begin(), ranges.end());
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].first < ranges[i - 1].second)
            return false;
    }
    return true;
}
