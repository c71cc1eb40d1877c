/*
 * Supplies what the editor and the project records need for a line widget: its defaults, its
 * property tree, its style keys and the conversion in both directions. A dictionary starts in
 * defaultProperties, and fromWidgetInfo lays the fields of a record over those defaults.
 * toWidgetInfo goes the other way and builds a record with a LineWidgetInfo design. The line's
 * colour and width travel under the border keys throughout, so the tree, the style keys and both
 * conversions have to agree on them.
 */
#include "View/Widgets/LineFactory.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Designs/LineWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Line.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetKeys.h"
#include "View/Widgets/WidgetRecordFields.h"

namespace {

const char* const lineTypeId = "ID_RESSTR_WIDGETTYPE_LINE";

// A key without a usable integer counts as 0, so a record can be written from an incomplete
// dictionary.
int intOf(const DictionaryType& properties, DictionaryType::Key key)
{
    return anyCastIntOrZero(properties.get(key));
}

} // namespace

LineFactory& LineFactory::instance()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // its callers.
    static LineFactory factory;
    return factory;
}

// A new line runs from (0, L) up to (0, 0), L the default length.
DictionaryType LineFactory::defaultProperties(int)
{
    using namespace DefaultWidgetProperties;
    DictionaryType properties = generalProperties(lineTypeId);
    setDefaultValues({WIDGET_APPEARANCE_STARTPOINTX, WIDGET_APPEARANCE_STARTPOINTY, WIDGET_APPEARANCE_ENDPOINTX,
                      WIDGET_APPEARANCE_ENDPOINTY, WIDGET_APPEARANCE_ARGUMENT, WIDGET_APPEARANCE_MOVINGRADIUS,
                      WIDGET_APPEARANCE_LOCKASPECTRATIO},
                     properties);
    // The same line as fractions of its extent, written as x,y pairs: 0.0,1.0 is the start at the
    // bottom and 0.0,0.0 the end at the top. Change it together with the start and end points.
    properties.set(WIDGET_APPEARANCE_SHAPEPOINTS, 0, std::string("0.0,1.0 0.0,0.0"));
    setDefaultValue(WIDGET_APPEARANCE_LINESTYLE, properties);
    setLengthProperty(WidgetKey::LineDefaultLength, properties, 1.39);
    properties.set(WIDGET_APPEARANCE_BORDERCOLOR, 0, colorProperties(53, 161, 107, 255));
    properties.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, 6);
    return properties;
}

// Both arguments are ignored, which is what lets propertyModelModes share one tree between the
// controller types. The end point, the shape points and the aspect lock are in the dictionary but
// get no row here.
PropertyTreeLayout LineFactory::createPropertyTree(int, const DictionaryType&)
{
    PropertyTreeLayout tree;
    tree.group(GROUP_GENERAL).item(WIDGET_GENERAL_NAME).item(WIDGET_GENERAL_TYPE).item(WIDGET_GENERAL_VISIBLE);
    tree.group(GROUP_APPEARANCE)
        .item(WIDGET_APPEARANCE_STARTPOINTX)
        .item(WIDGET_APPEARANCE_STARTPOINTY)
        .item(WIDGET_APPEARANCE_ARGUMENT)
        .item(WIDGET_APPEARANCE_MOVINGRADIUS)
        .item(WIDGET_APPEARANCE_LINESTYLE)
        .item(WIDGET_APPEARANCE_BORDERCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_LINECOLOR")
        .item(WIDGET_APPEARANCE_BORDERWIDTH, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_LINEWIDTH");
    return tree;
}

std::unique_ptr<IWidget> LineFactory::createWidget(const DictionaryType& properties, bool operate)
{
    return std::make_unique<Line>(properties, operate);
}

const IWidgetFactory::TextList& LineFactory::borderStyles()
{
    // The list is static because the caller receives a reference; a local one would be gone on
    // return.
    static const TextList none;
    return none;
}

const IWidgetFactory::TextList& LineFactory::templateNames()
{
    // A line has no templates either, so the same empty list serves for both.
    return borderStyles();
}

const IWidgetFactory::KeyList& LineFactory::styleKeys()
{
    static const KeyList keys = {WIDGET_APPEARANCE_LINESTYLE, WIDGET_APPEARANCE_BORDERCOLOR,
                                 WIDGET_APPEARANCE_BORDERWIDTH};
    return keys;
}

std::string LineFactory::widgetTypeName(const DictionaryType& properties)
{
    return widgetTypeOf(properties);
}

DictionaryType LineFactory::fromWidgetInfo(int controllerType, const WidgetInfo& widget)
{
    // Starting from the defaults keeps the dictionary complete when the record carries no line
    // design or no colour.
    DictionaryType properties = defaultProperties(controllerType);
    WidgetRecordFields::read(properties, widget, false);
    if (const auto* design = widget.design<LineWidgetInfo>()) {
        properties.set(WIDGET_APPEARANCE_STARTPOINTX, 0, int(design->StartPoint.X));
        properties.set(WIDGET_APPEARANCE_STARTPOINTY, 0, int(design->StartPoint.Y));
        properties.set(WIDGET_APPEARANCE_ENDPOINTX, 0, int(design->EndPoint.X));
        properties.set(WIDGET_APPEARANCE_ENDPOINTY, 0, int(design->EndPoint.Y));
        properties.set(WIDGET_APPEARANCE_LINESTYLE, 0, lineStyleToString(design->Style));
        // The colour is optional in the record; without one the default set above stays.
        if (design->Color)
            properties.set(WIDGET_APPEARANCE_BORDERCOLOR, 0, colorInfoToDictionary(*design->Color));
        properties.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, int(design->Width));
    }
    // Set even when the record has no line design, in which case the points are the default ones.
    properties.set(WidgetKey::LineEndPointsGiven, 0, true);
    return properties;
}

std::unique_ptr<WidgetInfo> LineFactory::toWidgetInfo(const DictionaryType& properties)
{
    auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_LINE);
    // The flag is the same false that fromWidgetInfo passes to read, so both directions treat the
    // same set of common fields.
    WidgetRecordFields::write(*widget, properties, false);
    auto design = std::make_unique<LineWidgetInfo>();
    design->StartPoint = {intOf(properties, WIDGET_APPEARANCE_STARTPOINTX),
                          intOf(properties, WIDGET_APPEARANCE_STARTPOINTY)};
    design->EndPoint = {intOf(properties, WIDGET_APPEARANCE_ENDPOINTX), intOf(properties, WIDGET_APPEARANCE_ENDPOINTY)};
    design->Style = lineStyleFromString(anyCastStringOrEmpty(properties.get(WIDGET_APPEARANCE_LINESTYLE)));
    // The design takes ownership of the colour object returned here.
    design->Color.reset(colorInfoFromDictionary(properties, WIDGET_APPEARANCE_BORDERCOLOR));
    design->Width = intOf(properties, WIDGET_APPEARANCE_BORDERWIDTH);
    // The design is moved into the record, so it has to be filled in completely before this line.
    widget->setDesign(std::move(design));
    return widget;
}

PropertyModelModes LineFactory::propertyModelModes(int /*controllerType*/) const
{
    PropertyModelModes modes;
    // createPropertyTree gives the same rows for every controller type, so separate models would
    // only repeat each other.
    modes.perControllerKind = false;
    return modes;
}
