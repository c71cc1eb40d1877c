// A parameter key text as widget parameters store it: split into its fields
// and written back (which must give the same key), then used for every
// question the controller asks of the demo device specification.

#include "FuzzInput.h"
#include "SpecQueries.h"

#include "DeviceSpec/CSpecManager.h"
#include "DeviceSpec/ErrorReport.h"
#include "DeviceSpec/InternalParamKey.h"
#include "DeviceSpec/ParamKeyText.h"

#include <string>

namespace {

using Device::ParamKeyText;

const Device::CSpecManager& demoSpecification()
{
    static Device::CSpecManager manager(KIOSK_SOURCE_ROOT "/resources/device/spec");
    static const bool loaded = (Device::ErrorReport::setSystemLogEnabled(false), manager.loadAll());
    fuzzRequire(loaded, "the demo specification loads");
    return manager;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = FuzzInput(data, size).copy();
    const ParamKeyText::Fields fields = ParamKeyText::split(text);
    const Device::InternalParamKey key = ParamKeyText::readInternal(fields);
    ParamKeyText::readPublic(fields);
    const std::string written = ParamKeyText::format(key);
    fuzzRequire(ParamKeyText::readInternal(ParamKeyText::split(written)) == key, "a written key reads back the same");
    SpecQueries queries(*demoSpecification().getExtract(), "DZM-16");
    queries.key(text);
    queries.aboutNode(key.identifier);
    return 0;
}
