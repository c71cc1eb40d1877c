#pragma once

#include "Model/BaseXML.h"

#include <cstdint>
#include <memory>
#include <vector>

// The table of sections at the end of a project or controller file: where
// each section starts (counted from byte 16 of the file) and how many stored
// bytes it has.
class FileInfo : public BaseXML
{
public:
    std::int32_t ConfigStart = 0;
    std::int32_t ConfigSize = 0;
    std::int32_t ImagesStart = 0;
    std::int32_t ImagesSize = 0;
    std::int32_t DevicesStart = 0;
    std::int32_t DevicesSize = 0;
    std::vector<std::int32_t> ControllerStart; // one per Controller section
    std::vector<std::int32_t> ControllerSize;
    std::vector<std::int32_t> PagesStart; // one per controller: its run of pages
    std::vector<std::int32_t> PagesSize;
    std::vector<std::int32_t> PageStart; // one per Page section
    std::vector<std::int32_t> PageSize;

    void readChild(const Entry& child) override;
    // Lists whose start and size counts differ are left out of the text.
    void write(Tree& element) const;

    std::vector<std::int32_t> getControllerStarts() const { return ControllerStart; }
    std::vector<std::int32_t> getControllerSizes() const { return ControllerSize; }
    std::vector<std::int32_t> getPagesStarts() const { return PagesStart; }
    std::vector<std::int32_t> getPagesSizes() const { return PagesSize; }
    std::vector<std::int32_t> getPageStarts() const { return PageStart; }
    std::vector<std::int32_t> getPageSizes() const { return PageSize; }

    // True when every section lies inside the first `tableOffset` bytes after
    // the header (0 <= start, 0 <= size, start + size <= tableOffset; the
    // Controller and Page sections not empty) and no two sections overlap.
    bool rangesFitWithin(std::uint32_t tableOffset) const;

private:
    bool sectionsDoNotOverlap() const;
};
