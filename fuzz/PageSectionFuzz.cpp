// A Page section of a stored file: read, saved and read again.

#include "SectionRoundTrip.h"

#include "Model/Container/ProjectFileWriter.h"
#include "Model/PageInfo.h"
#include "Model/PagesInfo.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto write = [](const PageInfo& page, ProjectFile::Bytes& out) {
        PagesInfo pages;
        pages.pages.emplace_back(std::make_unique<PageInfo>(page));
        int code = -1;
        return ProjectFile::serializePageSection(2, pages, page.PageId, out, code);
    };
    SectionRoundTrip::run<PageInfo>(FuzzInput(data, size), write, true);
    return 0;
}
