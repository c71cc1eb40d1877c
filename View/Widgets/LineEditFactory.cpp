/*
 * Supplies the line edit's defaults and editor choices, and converts between its property
 * dictionary and its WidgetInfo record. Reading lays the record over the defaults, while writing
 * builds a new record from the dictionary. Both directions share the value box's field helpers and
 * handle the read-only flag here, so a new design field needs a change on both sides.
 */
#include "View/Widgets/LineEditFactory.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Designs/LineEditWidgetInfo.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/LineEdit.h"
#include "View/Widgets/LineEditControl.h"
#include "View/Widgets/ValueBoxFields.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetRecordFields.h"

LineEditFactory& LineEditFactory::instance()
{
    // Built on the first call and shared by all callers after it; C++ guarantees that this
    // initialization runs once.
    static LineEditFactory factory;
    return factory;
}

DictionaryType LineEditFactory::defaultProperties(int)
{
    return ValueBoxFields::defaults("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT");
}

// A plain copy: the line edit adds no defaults and filters nothing.
DictionaryType LineEditFactory::completeProperties(const DictionaryType& given)
{
    return given;
}

bool LineEditFactory::isKeyUnsupported(int, Key) const
{
    return false;
}

bool LineEditFactory::isKeyHidden(int, Key) const
{
    return false;
}

PropertyTreeLayout LineEditFactory::createPropertyTree(int, const DictionaryType&)
{
    return ValueBoxFields::propertyTree(true, false);
}

const IWidgetFactory::TextList& LineEditFactory::borderStyles()
{
    return DefaultWidgetProperties::buttonBorderStyles();
}

const IWidgetFactory::TextList& LineEditFactory::templateNames()
{
    static const TextList names {"Standard", "Text"};
    return names;
}

const IWidgetFactory::KeyList& LineEditFactory::styleKeys()
{
    return ValueBoxFields::styleKeys();
}

DictionaryType LineEditFactory::fromWidgetInfo(int controllerType, const WidgetInfo& widget)
{
    // Starting from the defaults matters when the record has no LineEditWidgetInfo: the read-only
    // flag and the design keys then keep their default values.
    DictionaryType properties = defaultProperties(controllerType);
    WidgetRecordFields::read(properties, widget, true);
    WidgetRecordFields::readLabel(properties, widget);
    if (const auto* design = widget.design<LineEditWidgetInfo>()) {
        properties.set(WIDGET_GENERAL_READONLY, 0, design->ReadOnly);
        ValueBoxFields::readDesign(properties, *design);
    }
    // The count is needed for the call only; its final value is not used here.
    int count = 0;
    readParameterProperties(properties, widget, count);
    return properties;
}

std::unique_ptr<WidgetInfo> LineEditFactory::toWidgetInfo(const DictionaryType& properties)
{
    auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_LINEEDIT);
    // The final argument matches the one fromWidgetInfo gives to read; keep the two alike.
    WidgetRecordFields::write(*widget, properties, true);
    widget->setWidgetLabelInfo(widgetLabelInfoFromDictionary(properties));
    auto design = std::make_unique<LineEditWidgetInfo>();
    design->ReadOnly = anyCastBoolOrFalse(properties.get(WIDGET_GENERAL_READONLY));
    ValueBoxFields::writeDesign(*design, properties);
    // The move leaves design null, so its fields must be filled before this line.
    widget->setDesign(std::move(design));
    // The record's Parameter takes ownership of the returned pointer.
    widget->Parameter.reset(widgetParamInfoFromDictionary(properties));
    return widget;
}

// Several selected widgets get a model filtered by that selection, so the
// captions the selection lets them edit together stay in it.
PropertyModelModes LineEditFactory::propertyModelModes(int /*controllerType*/) const
{
    PropertyModelModes modes;
    modes.refilterSelection = true;
    return modes;
}
