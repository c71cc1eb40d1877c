#pragma once

#include "Model/Converters/IParameterAddressPolicy.h"
#include "Model/Converters/IWidgetPropertiesConverter.h"

#include <memory>

// The services the model's dictionary conversions need from layers built on
// top of the model. The application installs them at start; tests install
// their own. All calls are thread-safe.
//
// Until something is installed the defaults convert nothing rather than
// pretend: the widget converter gives no dictionaries and no widgets (page
// conversions carry no widgets), and the address policy knows no device
// model, so every parameter address is dropped.
class ConverterServices
{
public:
    // Installs the converter; null puts the default back.
    static void installWidgetPropertiesConverter(std::shared_ptr<const IWidgetPropertiesConverter> converter);
    // Installs the policy; null puts the default back.
    static void installParameterAddressPolicy(std::shared_ptr<const IParameterAddressPolicy> policy);

    // The installed service, or the default; never null. The returned
    // pointer stays usable when another service is installed meanwhile.
    static std::shared_ptr<const IWidgetPropertiesConverter> widgetPropertiesConverter();
    static std::shared_ptr<const IParameterAddressPolicy> parameterAddressPolicy();
};
