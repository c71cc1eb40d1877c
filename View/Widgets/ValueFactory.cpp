/*
 * Supplies everything the program needs to create, edit and store a value display, leaving most
 * field work to ValueBoxFields and WidgetRecordFields. Reading a record starts from the defaults
 * and overlays the stored parts; writing builds a new record from the dictionary. The controller
 * type matters only where it equals touchPanel, which removes the caption and some general keys.
 */
#include "View/Widgets/ValueFactory.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Designs/ValueWidgetInfo.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Value.h"
#include "View/Widgets/ValueBoxFields.h"
#include "View/Widgets/ValueControl.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetRecordFields.h"

#include <algorithm>

namespace {

constexpr int touchPanel = 2;

} // namespace

ValueFactory& ValueFactory::instance()
{
    // Created on the first call and kept until the program ends; the private constructor prevents
    // other instances.
    static ValueFactory factory;
    return factory;
}

DictionaryType ValueFactory::defaultProperties(int)
{
    return ValueBoxFields::defaults("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE");
}

// The touch panel's completion: its defaults overlaid with slot 0 of the
// given keys it supports, the font normalised.
DictionaryType ValueFactory::completeProperties(const DictionaryType& given)
{
    // The predicate keeps unsupported keys from being taken over: a given WIDGET_LABEL_TEXT is
    // skipped and the default caption text remains.
    DictionaryType complete = DefaultWidgetProperties::completedProperties(
        defaultProperties(touchPanel), given, [this](Key key) { return isKeyUnsupported(touchPanel, key); });
    // Done after the overlay, so a given font and the default one are both normalised.
    complete.set(WIDGET_TEXT_FONT, 0,
                 Common::normalizeFontString(anyCastStringOrEmpty(complete.get(WIDGET_TEXT_FONT))));
    return complete;
}

bool ValueFactory::isKeyUnsupported(int controllerType, Key key) const
{
    static const KeyList touchPanelKeys {WIDGET_GENERAL_TYPE,     WIDGET_GENERAL_VISIBLE,  WIDGET_GENERAL_READONLY,
                                         WIDGET_LABEL_FONT,       WIDGET_LABEL_VISIBLE,    WIDGET_LABEL_TEXT,
                                         WIDGET_LABEL_COLOR,      WIDGET_LABEL_VALIGNMENT, WIDGET_LABEL_HALIGNMENT,
                                         WIDGET_LABEL_POSITION,   WIDGET_LABEL_MARGIN};
    // For any other controller type the answer is false whatever the key: WIDGET_GENERAL_READONLY
    // is unsupported for type 2 but supported for type 1.
    return controllerType == touchPanel &&
           std::find(touchPanelKeys.begin(), touchPanelKeys.end(), key) != touchPanelKeys.end();
}

bool ValueFactory::isKeyHidden(int controllerType, Key key) const
{
    return isKeyUnsupported(controllerType, key);
}

PropertyTreeLayout ValueFactory::createPropertyTree(int controllerType, const DictionaryType&)
{
    return ValueBoxFields::propertyTree(false, controllerType == touchPanel);
}

const IWidgetFactory::TextList& ValueFactory::borderStyles()
{
    return DefaultWidgetProperties::buttonBorderStyles();
}

const IWidgetFactory::TextList& ValueFactory::templateNames()
{
    // The same two behaviour names that ValueBox compares against when it loads a parameter.
    static const TextList names {"Standard", "Text"};
    return names;
}

const IWidgetFactory::KeyList& ValueFactory::styleKeys()
{
    return ValueBoxFields::styleKeys();
}

DictionaryType ValueFactory::fromWidgetInfo(int controllerType, const WidgetInfo& widget)
{
    // Defaults must come first, since each read below overwrites them; a widget without a
    // ValueWidgetInfo keeps the default box and text settings that the other reads leave alone.
    DictionaryType properties = defaultProperties(controllerType);
    WidgetRecordFields::read(properties, widget, true);
    WidgetRecordFields::readLabel(properties, widget);
    if (const auto* design = widget.design<ValueWidgetInfo>())
        ValueBoxFields::readDesign(properties, *design);
    int count = 0;
    readParameterProperties(properties, widget, count);
    return properties;
}

std::unique_ptr<WidgetInfo> ValueFactory::toWidgetInfo(const DictionaryType& properties)
{
    auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_VALUE);
    WidgetRecordFields::write(*widget, properties, true);
    widget->setWidgetLabelInfo(widgetLabelInfoFromDictionary(properties));
    auto design = std::make_unique<ValueWidgetInfo>();
    ValueBoxFields::writeDesign(*design, properties);
    // The design is filled before this move, after which the widget owns it and the local pointer
    // is empty.
    widget->setDesign(std::move(design));
    widget->Parameter.reset(widgetParamInfoFromDictionary(properties));
    return widget;
}

// Several selected widgets get a model filtered by that selection, so the
// captions the selection lets them edit together stay in it.
PropertyModelModes ValueFactory::propertyModelModes(int /*controllerType*/) const
{
    PropertyModelModes modes;
    modes.refilterSelection = true;
    return modes;
}
