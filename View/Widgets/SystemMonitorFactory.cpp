/*
 * Makes system-monitor tiles and their controls, and converts a tile's settings between the
 * property dictionary a widget is built from and the WidgetInfo record. defaultProperties gives
 * the starting dictionary, and fromWidgetInfo lays a record's fields over it, so a design field
 * the record lacks keeps its default. toWidgetInfo goes the other way, and the two have to be kept
 * in step key by key. The type number, type id, design record and device parameter are asked for
 * through virtual methods, so a derived factory changes those answers and inherits both
 * conversions.
 */
#include "View/Widgets/SystemMonitorFactory.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Designs/SystemMonitorWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/StyleKeyLists.h"
#include "View/Widgets/SystemMonitor.h"
#include "View/Widgets/SystemMonitorControl.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetRecordFields.h"

namespace {

// A key without a text value comes out as an empty string, and toWidgetInfo hands that on to the
// converters as it is.
std::string textOf(const DictionaryType& properties, DictionaryType::Key key)
{
    return anyCastStringOrEmpty(properties.get(key));
}

} // namespace

// The local static is built on the first call and kept for the run. The constructor is protected,
// so outside code cannot make a second object, yet a derived factory can still construct its base
// part.
SystemMonitorFactory& SystemMonitorFactory::instance()
{
    static SystemMonitorFactory factory;
    return factory;
}

// Numbers the new record in toWidgetInfo. A derived factory has to override it together with
// widgetTypeId(), or its records and its dictionaries would name different kinds.
int SystemMonitorFactory::widgetTypeNumber() const
{
    return WIDGETTYPE_SYSTEMMONITOR;
}

std::string SystemMonitorFactory::widgetTypeId() const
{
    return "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_SYSTEMMONITOR";
}

// Picks the design by its C++ type. An override must look for the type that newDesignInfo() makes,
// or fromWidgetInfo would not find what toWidgetInfo stored.
const SystemMonitorWidgetInfo* SystemMonitorFactory::designInfo(const WidgetInfo& widget) const
{
    return widget.design<SystemMonitorWidgetInfo>();
}

std::unique_ptr<SystemMonitorWidgetInfo> SystemMonitorFactory::newDesignInfo() const
{
    return std::make_unique<SystemMonitorWidgetInfo>();
}

// The controller type is ignored, so the starting values do not depend on it. The type id comes
// through a virtual call, which puts a derived factory's own id into its dictionary.
DictionaryType SystemMonitorFactory::defaultProperties(int)
{
    using namespace DefaultWidgetProperties;
    DictionaryType properties;
    properties.set(WIDGET_GENERAL_TYPE, 0, widgetTypeId());
    setDefaultValues({WIDGET_CONTROL_CONFIRMATIONENABLE, WIDGET_CONTROL_CONFIRMATIONTEXT, WIDGET_GENERAL_GROUP,
                      WIDGET_GENERAL_NAME, WIDGET_GENERAL_VISIBLE, WIDGET_APPEARANCE_POSITIONX,
                      WIDGET_APPEARANCE_POSITIONY, WIDGET_GENERAL_ZORDER},
                     properties);
    // The starting size is 2 by 1 in the units setLengthProperty takes, so a new tile is twice as
    // wide as it is high.
    setLengthProperty(WIDGET_APPEARANCE_SIZEWIDTH, properties, 2);
    setLengthProperty(WIDGET_APPEARANCE_SIZEHEIGHT, properties, 1);
    setDefaultValues({WIDGET_APPEARANCE_LOCKASPECTRATIO, WIDGET_APPEARANCE_SHAPE, WIDGET_APPEARANCE_SHAPEPOINTS,
                      WIDGET_APPEARANCE_CORNERRADIUS, WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR,
                      WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_EFFECTTYPE},
                     properties);
    // Fetched once, so that the tile's text and its caption start with the same font.
    const std::string font = defaultFontDescription();
    properties.set(WIDGET_TEXT_FONT, 0, font);
    setDefaultValues({WIDGET_TEXT_ONVISIBLE, WIDGET_TEXT_ONCOLOR, WIDGET_TEXT_VALIGNMENT, WIDGET_TEXT_HALIGNMENT,
                      WIDGET_APPEARANCE_DIRECTION_2},
                     properties);
    properties.set(WIDGET_LABEL_FONT, 0, font);
    setDefaultValues({WIDGET_LABEL_VISIBLE, WIDGET_LABEL_TEXT, WIDGET_LABEL_COLOR, WIDGET_LABEL_VALIGNMENT,
                      WIDGET_LABEL_HALIGNMENT, WIDGET_LABEL_POSITION},
                     properties);
    setLengthProperty(WIDGET_LABEL_MARGIN, properties, 0.04);
    // SystemMonitorFactory itself answers false here, so its own defaults leave the device keys
    // out; a derived kind that answers true gets them.
    if (hasDeviceParameter()) {
        setDefaultValues({WIDGET_CONTROL_DEVICEID, WIDGET_CONTROL_PARAMETERADDRESS, WIDGET_CONTROL_COMPONENTLABEL,
                          WIDGET_CONTROL_BEHAVIOR, WIDGET_CONTROL_PARAMETERID},
                         properties);
    }
    return properties;
}

// Both arguments are unused: the layout varies only with hasDeviceParameter(), which adds the
// control group between the general and the appearance group.
PropertyTreeLayout SystemMonitorFactory::createPropertyTree(int, const DictionaryType&)
{
    PropertyTreeLayout tree;
    tree.group(GROUP_GENERAL).item(WIDGET_GENERAL_NAME).item(WIDGET_GENERAL_TYPE).item(WIDGET_GENERAL_VISIBLE);
    if (hasDeviceParameter())
        tree.group(GROUP_CONTROL).item(WIDGET_CONTROL_MODEL).item(WIDGET_CONTROL_DEVICEIDENTIFIER);
    // WIDGET_APPEARANCE_SHAPEPOINTS has no row here, although the defaults, the style keys and
    // both conversions carry it.
    tree.group(GROUP_APPEARANCE)
        .item(WIDGET_APPEARANCE_POSITIONX)
        .item(WIDGET_APPEARANCE_POSITIONY)
        .item(WIDGET_APPEARANCE_SIZEWIDTH)
        .item(WIDGET_APPEARANCE_SIZEHEIGHT)
        .item(WIDGET_APPEARANCE_LOCKASPECTRATIO)
        .item(WIDGET_APPEARANCE_SHAPE)
        .item(WIDGET_APPEARANCE_CORNERRADIUS)
        .item(WIDGET_APPEARANCE_BORDERSTYLE)
        .item(WIDGET_APPEARANCE_BORDERCOLOR)
        .item(WIDGET_APPEARANCE_BORDERWIDTH)
        .item(WIDGET_APPEARANCE_GRADIENTSTYLE)
        .item(WIDGET_APPEARANCE_EFFECTTYPE);
    tree.group(GROUP_TEXT)
        .item(WIDGET_TEXT_FONT)
        .item(WIDGET_TEXT_ONCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_COLOR")
        .item(WIDGET_TEXT_VALIGNMENT)
        .item(WIDGET_TEXT_HALIGNMENT)
        .item(WIDGET_APPEARANCE_DIRECTION_2);
    tree.labelGroup();
    return tree;
}

std::unique_ptr<IWidget> SystemMonitorFactory::createWidget(const DictionaryType& properties, bool operate)
{
    return std::make_unique<SystemMonitor>(properties, operate);
}

const IWidgetFactory::TextList& SystemMonitorFactory::borderStyles()
{
    return DefaultWidgetProperties::buttonBorderStyles();
}

// The list is returned by reference and so has to outlive the call, which the static empty one
// does.
const IWidgetFactory::TextList& SystemMonitorFactory::templateNames()
{
    static const TextList none;
    return none;
}

// Built on the first call and shared afterwards. Name, position, size and device keys are left
// out, so the list covers the look of a tile and not its identity or place.
const IWidgetFactory::KeyList& SystemMonitorFactory::styleKeys()
{
    static const KeyList keys = StyleKeyLists::withGroups(
        {WIDGET_APPEARANCE_LOCKASPECTRATIO, WIDGET_APPEARANCE_SHAPE, WIDGET_APPEARANCE_SHAPEPOINTS,
         WIDGET_APPEARANCE_CORNERRADIUS, WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR,
         WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_EFFECTTYPE,
         WIDGET_TEXT_FONT, WIDGET_TEXT_ONCOLOR, WIDGET_TEXT_VALIGNMENT, WIDGET_TEXT_HALIGNMENT,
         WIDGET_APPEARANCE_DIRECTION_2},
        {&StyleKeyLists::labelStyleKeys()});
    return keys;
}

// Reads the type from the dictionary and not from widgetTypeId(), so the answer follows the
// dictionary given.
std::string SystemMonitorFactory::widgetTypeName(const DictionaryType& properties)
{
    return widgetTypeOf(properties);
}

// Works in layers: defaults, common record fields, caption, design and last the device parameter.
// A later layer overwrites an earlier one, so the defaults must come first. Without a design of
// this kind the design block is skipped and the earlier values stand.
DictionaryType SystemMonitorFactory::fromWidgetInfo(int controllerType, const WidgetInfo& widget)
{
    DictionaryType properties = defaultProperties(controllerType);
    WidgetRecordFields::read(properties, widget, true);
    WidgetRecordFields::readLabel(properties, widget);
    if (const SystemMonitorWidgetInfo* design = designInfo(widget)) {
        properties.set(WIDGET_APPEARANCE_SHAPE, 0, design->getShapeType());
        properties.set(WIDGET_APPEARANCE_SHAPEPOINTS, 0, design->ShapePolygonPoints);
        // The cast fixes the stored type as int, which toWidgetInfo asks for with
        // anyCastIntOrZero. A fraction would be cut off: 4.7 would become 4.
        properties.set(WIDGET_APPEARANCE_CORNERRADIUS, 0, int(design->CornerRadius));
        // Without a border the default style, colour and width stay. A border without a colour
        // still sets its style and width, and only the colour keeps its default.
        if (design->Border) {
            properties.set(WIDGET_APPEARANCE_BORDERSTYLE, 0, design->Border->getType());
            if (design->Border->Color)
                properties.set(WIDGET_APPEARANCE_BORDERCOLOR, 0, colorInfoToDictionary(*design->Border->Color));
            properties.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, int(design->Border->Size));
        }
        properties.set(WIDGET_APPEARANCE_GRADIENTSTYLE, 0, design->getGradation());
        properties.set(WIDGET_APPEARANCE_EFFECTTYPE, 0, effectToString(design->Effect));
        // The fallback is applied only in this direction. toWidgetInfo writes the dictionary's
        // text as it stands, so a substituted font would end up in the next record written.
        properties.set(WIDGET_TEXT_FONT, 0, Common::fontWithFallback(design->FontDescription));
        if (design->TextColor)
            properties.set(WIDGET_TEXT_ONCOLOR, 0, colorInfoToDictionary(*design->TextColor));
        properties.set(WIDGET_TEXT_VALIGNMENT, 0, vAlignmentToString(design->VerticalAlignment));
        properties.set(WIDGET_TEXT_HALIGNMENT, 0, hAlignmentToString(design->HorizontalAlignment));
        properties.set(WIDGET_APPEARANCE_DIRECTION_2, 0, directionToString(design->Direction));
    }
    if (hasDeviceParameter()) {
        // The call needs a counter argument; its value is not used afterwards.
        int count = 0;
        readParameterProperties(properties, widget, count);
    }
    return properties;
}

// The reverse of fromWidgetInfo; the caller owns the record returned. A property added to one of
// the two methods needs its counterpart in the other, or it is lost on a round trip.
std::unique_ptr<WidgetInfo> SystemMonitorFactory::toWidgetInfo(const DictionaryType& properties)
{
    auto widget = std::make_unique<WidgetInfo>(widgetTypeNumber());
    WidgetRecordFields::write(*widget, properties, true);
    widget->setWidgetLabelInfo(widgetLabelInfoFromDictionary(properties));
    std::unique_ptr<SystemMonitorWidgetInfo> design = newDesignInfo();
    design->ShapeType = shapeFromString(textOf(properties, WIDGET_APPEARANCE_SHAPE));
    design->ShapePolygonPoints = textOf(properties, WIDGET_APPEARANCE_SHAPEPOINTS);
    design->CornerRadius = anyCastIntOrZero(properties.get(WIDGET_APPEARANCE_CORNERRADIUS));
    design->Gradation = gradientFromString(textOf(properties, WIDGET_APPEARANCE_GRADIENTSTYLE));
    // reset() takes ownership of the pointer the converter returns. A null would leave the border
    // empty, which fromWidgetInfo handles by keeping the defaults. The text colour below works the
    // same way.
    design->Border.reset(borderInfoFromDictionary(properties, WIDGET_APPEARANCE_BORDERWIDTH,
                                                  WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR));
    design->Effect = effectFromString(textOf(properties, WIDGET_APPEARANCE_EFFECTTYPE));
    design->FontDescription = textOf(properties, WIDGET_TEXT_FONT);
    design->TextColor.reset(colorInfoFromDictionary(properties, WIDGET_TEXT_ONCOLOR));
    design->VerticalAlignment = vAlignmentFromString(textOf(properties, WIDGET_TEXT_VALIGNMENT));
    design->HorizontalAlignment = hAlignmentFromString(textOf(properties, WIDGET_TEXT_HALIGNMENT));
    design->Direction = directionFromString(textOf(properties, WIDGET_APPEARANCE_DIRECTION_2));
    // The move leaves the local pointer empty, so the design's fields have to be filled in before
    // this line.
    widget->setDesign(std::move(design));
    if (hasDeviceParameter())
        widget->Parameter.reset(widgetParamInfoFromDictionary(properties));
    return widget;
}

// The status indicator is not passed on: the control is made from the widget alone.
WidgetControlPtr SystemMonitorFactory::createControl(IWidget* widget, StatusIndicator*)
{
    return makeWidgetControl<SystemMonitorControl>(widget);
}
