/*
 * Answers the property editor's request for models from this factory's own cache, passing it the
 * mode description, which is a default-constructed one unless a kind overrides it.
 */
#include "View/Widgets/IWidgetFactory.h"

ModelProperties* IWidgetFactory::createPropertyModels(int controllerType, const DictionaryType& properties,
                                                      const PropertySelection& selection)
{
    return m_propertyModels.models(*this, controllerType, selection, properties, propertyModelModes(controllerType));
}

PropertyModelModes IWidgetFactory::propertyModelModes(int /*controllerType*/) const
{
    return PropertyModelModes();
}
