// The Devices section of a stored file: read, saved and read again.

#include "SectionRoundTrip.h"

#include "Model/DevicesInfo.h"
#include "Model/Container/ProjectFileWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SectionRoundTrip::run<DevicesInfo>(FuzzInput(data, size),
                                   SectionRoundTrip::serializer<DevicesInfo>(&ProjectFile::serializeDevicesSection), false);
    return 0;
}
