// The Config section of a stored file: read, saved and read again.

#include "SectionRoundTrip.h"

#include "Model/ProjectConfig.h"
#include "Model/Container/ProjectFileWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SectionRoundTrip::run<ProjectConfig>(FuzzInput(data, size),
                                   SectionRoundTrip::serializer<ProjectConfig>(&ProjectFile::serializeConfigSection), true);
    return 0;
}
