// The section table of a stored file: read, saved and read again, and its
// sections checked against container sizes around the ones it names.

#include "SectionRoundTrip.h"

#include "Model/Container/FileInfo.h"
#include "Model/Container/ProjectFileWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    SectionRoundTrip::run<FileInfo>(input, SectionRoundTrip::serializer<FileInfo>(&ProjectFile::serializeFileInfoSection),
                                    false);
    FileInfo table;
    if (!SectionRoundTrip::read(input.text(), table))
        return 0;
    for (const std::uint32_t tableOffset :
         {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, static_cast<std::uint32_t>(table.ConfigStart),
          static_cast<std::uint32_t>(table.ConfigStart) + static_cast<std::uint32_t>(table.ConfigSize)})
        table.rangesFitWithin(tableOffset);
    return 0;
}
