// A remote-control list document, read into its records, and every entry
// asked for its component and link.

#include "SectionRoundTrip.h"

#include "Model/RemoteLists/RcslData.h"
#include "Model/RemoteLists/RcslRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RcslRoot root;
    if (!SectionRoundTrip::read(FuzzInput(data, size).text(), root))
        return 0;
    volatile std::size_t sink = static_cast<std::size_t>(root.getDeviceUnitId());
    for (const auto& entry : root.Data) {
        sink = sink + entry->getComponentType().size() + entry->getComponentNameFirstPart().size()
               + entry->getComponentNameSecondPart().size() + entry->getLinkName().size()
               + static_cast<std::size_t>(entry->getParameterType() + entry->getLinkType());
    }
    return 0;
}
