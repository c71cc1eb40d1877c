/*
 * Holds the two process-wide services in file-level pointers guarded by one mutex. Installing
 * replaces a pointer, and a getter returns its own shared_ptr copy, so the caller can go on using
 * the service after the lock is released.
 */
#include "Model/Converters/ConverterServices.h"

#include "Model/Converters/DefaultParameterAddressPolicy.h"
#include "Model/Converters/NoWidgetPropertiesConverter.h"

#include <mutex>
#include <utility>

namespace {

std::mutex servicesMutex;
std::shared_ptr<const IWidgetPropertiesConverter> installedConverter;
std::shared_ptr<const IParameterAddressPolicy> installedPolicy;

template <class Default, class Service>
std::shared_ptr<const Service> installedOrDefault(const std::shared_ptr<const Service>& installed)
{
    // Built once for each Default type, on the first call, and shared from then on. This function
    // takes no lock itself: its callers hold servicesMutex while `installed` is read.
    static const auto fallback = std::make_shared<const Default>();
    if (installed)
        return installed;
    return fallback;
}

} // namespace

void ConverterServices::installWidgetPropertiesConverter(std::shared_ptr<const IWidgetPropertiesConverter> converter)
{
    const std::lock_guard<std::mutex> lock(servicesMutex);
    // The replaced converter is destroyed here if nobody else holds it. The lock is still held
    // then, so its destructor must not call ConverterServices.
    installedConverter = std::move(converter);
}

void ConverterServices::installParameterAddressPolicy(std::shared_ptr<const IParameterAddressPolicy> policy)
{
    const std::lock_guard<std::mutex> lock(servicesMutex);
    installedPolicy = std::move(policy);
}

std::shared_ptr<const IWidgetPropertiesConverter> ConverterServices::widgetPropertiesConverter()
{
    const std::lock_guard<std::mutex> lock(servicesMutex);
    return installedOrDefault<NoWidgetPropertiesConverter>(installedConverter);
}

std::shared_ptr<const IParameterAddressPolicy> ConverterServices::parameterAddressPolicy()
{
    const std::lock_guard<std::mutex> lock(servicesMutex);
    return installedOrDefault<DefaultParameterAddressPolicy>(installedPolicy);
}
