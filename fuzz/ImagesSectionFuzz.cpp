// The Images section of a stored file: read, saved and read again.

#include "SectionRoundTrip.h"

#include "Model/ImagesInfo.h"
#include "Model/Container/ProjectFileWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SectionRoundTrip::run<ImagesInfo>(FuzzInput(data, size),
                                   SectionRoundTrip::serializer<ImagesInfo>(&ProjectFile::serializeImagesSection), false);
    return 0;
}
