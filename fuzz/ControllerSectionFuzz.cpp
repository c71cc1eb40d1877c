// The Controller section of a stored file: read, saved and read again.

#include "SectionRoundTrip.h"

#include "Model/Container/ProjectFileWriter.h"
#include "Model/PanelInfo.h"
#include "Model/PanelsInfo.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The serializer takes a list of controllers and an id, so the panel is copied into a
    // temporary one-entry list and named by its own ControllerId. The code is dropped; only the
    // returned success counts.
    const auto write = [](const PanelInfo& panel, ProjectFile::Bytes& out) {
        PanelsInfo panels;
        panels.panels.emplace_back(std::make_unique<PanelInfo>(panel));
        int code = -1;
        return ProjectFile::serializeControllerSection(2, panels, panel.ControllerId, out, code);
    };
    SectionRoundTrip::run<PanelInfo>(FuzzInput(data, size), write, true);
    return 0;
}
