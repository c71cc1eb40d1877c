// A style file's text (its master style and images): read, written and read
// again.

#include "SectionRoundTrip.h"

#include "Model/MasterStyleFileRoot.h"
#include "Model/XmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto write = [](const MasterStyleFileRoot& root, ProjectFile::Bytes& out) {
        BaseXML::Tree document;
        root.write(document);
        appendXmlText(document, out);
        return true;
    };
    SectionRoundTrip::run<MasterStyleFileRoot>(FuzzInput(data, size), write, false);
    return 0;
}
