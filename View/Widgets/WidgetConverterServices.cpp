/*
 * Builds one converter and one address policy and passes both to the model's converters as shared
 * pointers to const.
 */
#include "View/Widgets/WidgetConverterServices.h"

#include "Model/Converters/ConverterServices.h"
#include "View/Widgets/ControllerParameterAddressPolicy.h"
#include "View/Widgets/WidgetPropertiesConverter.h"

#include <memory>

void WidgetConverterServices::install()
{
    ConverterServices::installWidgetPropertiesConverter(std::make_shared<const WidgetPropertiesConverter>());
    ConverterServices::installParameterAddressPolicy(std::make_shared<const ControllerParameterAddressPolicy>());
}
