/*
 * Translates meters between the stored widget record and the property dictionary, and tells the
 * property editor which entries a meter has. Reading a record starts from the default dictionary
 * and lays the record's fields over it; writing builds a new record from a dictionary. The
 * controller type narrows this for one value, touchPanel, which changes a default, the unsupported
 * and hidden keys and the property tree. These places hold separate key lists, so a new property
 * has to be considered in each of them.
 */
#include "View/Widgets/MeterFactory.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Designs/MeterWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Properties/PropertiesTreeItem.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Meter.h"
#include "View/Widgets/MeterControl.h"
#include "View/Widgets/StyleKeyLists.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetRecordFields.h"

#include <algorithm>

namespace {

const char* const meterTypeId = "ID_RESSTR_WIDGETTYPE_METER";
constexpr int touchPanel = 2;

// Used for the entries kept as text. An entry without a string comes back empty, and the
// FromString converters in toWidgetInfo then receive that empty text.
std::string textOf(const DictionaryType& properties, DictionaryType::Key key)
{
    return anyCastStringOrEmpty(properties.get(key));
}

// Overwrites the dictionary with what the design holds. The border, its colour, the on and off
// colours and the scale may be null; their entries are then left as they were. In fromWidgetInfo,
// for example, a design without an on colour does not disturb the 53, 161, 107 set by
// defaultProperties.
void readDesign(DictionaryType& properties, const MeterWidgetInfo& design)
{
    properties.set(WIDGET_APPEARANCE_DIRECTION, 0, design.getDirection());
    properties.set(WIDGET_APPEARANCE_ROUNDEDCORNERS, 0, design.RoundedCorners);
    if (design.Border) {
        properties.set(WIDGET_APPEARANCE_BORDERSTYLE, 0, design.Border->getType());
        if (design.Border->Color)
            properties.set(WIDGET_APPEARANCE_BORDERCOLOR, 0, colorInfoToDictionary(*design.Border->Color));
        properties.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, int(design.Border->Size));
    }
    properties.set(WIDGET_APPEARANCE_GRADIENTSTYLE, 0, design.getGradation());
    properties.set(WIDGET_APPEARANCE_COLORSTYLE, 0, design.getColorStyle());
    if (design.On)
        properties.set(WIDGET_APPEARANCE_ONCOLOR, 0, colorInfoToDictionary(*design.On));
    if (design.Off)
        properties.set(WIDGET_APPEARANCE_OFFCOLOR, 0, colorInfoToDictionary(*design.Off));
    // The cast fixes the type of the stored entry: toWidgetInfo reads it back through
    // anyCastIntOrZero, and an any gives up its value only to a cast to the exact type.
    properties.set(WIDGET_APPEARANCE_METER_BARWIDTH, 0, int(design.SlitWidth));
    // The scale reader is told under which key to put the scale type. It has to be the key
    // toWidgetInfo reads the type from, or the type would be lost on the way back.
    if (const ScaleInfo* scale = design.Scale.get())
        WidgetRecordFields::readScale(properties, *scale, WIDGET_SCALE_QZTMETERTYPE);
}

} // namespace

MeterFactory& MeterFactory::instance()
{
    // Created at the first call and shared by all callers until the program ends.
    static MeterFactory factory;
    return factory;
}

// The base that fromWidgetInfo and completeProperties build on, so a key left out here is missing
// there too unless the record or the given dictionary supplies it.
DictionaryType MeterFactory::defaultProperties(int controllerType)
{
    using namespace DefaultWidgetProperties;
    DictionaryType properties = generalProperties(meterTypeId);
    // An upright shape: 4.04 / 0.72 makes it about 5.6 times as tall as it is wide.
    setLengthProperty(WIDGET_APPEARANCE_SIZEWIDTH, properties, 0.72);
    setLengthProperty(WIDGET_APPEARANCE_SIZEHEIGHT, properties, 4.04);
    setDefaultValues({WIDGET_APPEARANCE_LOCKASPECTRATIO, WIDGET_APPEARANCE_DIRECTION}, properties);
    properties.set(WIDGET_APPEARANCE_ROUNDEDCORNERS, 0, false);
    setDefaultValue(WIDGET_APPEARANCE_BORDERSTYLE, properties);
    properties.set(WIDGET_APPEARANCE_BORDERCOLOR, 0, colorProperties(0, 0, 0, 255));
    // A plain number, unlike the sizes set through setLengthProperty.
    properties.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, 3);
    setDefaultValues({WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_COLORSTYLE}, properties);
    properties.set(WIDGET_APPEARANCE_ONCOLOR, 0, colorProperties(53, 161, 107, 255));
    properties.set(WIDGET_APPEARANCE_OFFCOLOR, 0, colorProperties(0, 0, 0, 255));
    // On an upright bar this takes 0.22 of the 0.72 width and leaves 0.50 across it.
    setLengthProperty(WIDGET_APPEARANCE_METER_BARWIDTH, properties, 0.22);
    setDefaultValue(WIDGET_SCALE_POSITION, properties);
    setLengthProperty(WIDGET_SCALE_WIDTH, properties, 0.02);
    setDefaultValue(WIDGET_SCALE_COLOR, properties);
    // The one default that depends on the controller type. On a touch panel the property tree has
    // no entry for the scale values, so they start switched off.
    if (controllerType == touchPanel)
        properties.set(WIDGET_SCALE_VALUEVISIBLE, 0, false);
    else
        setDefaultValue(WIDGET_SCALE_VALUEVISIBLE, properties);
    properties.set(WIDGET_SCALE_VALUEFONTDESCRIPTION, 0, fontDescription("Noto Sans Mono", 0.17));
    setDefaultValues({WIDGET_SCALE_VALUEFONTCOLOR, WIDGET_SCALE_IMAGE, WIDGET_SCALE_IMAGEVISIBLE,
                      WIDGET_SCALE_QZTSLIDERTYPE, WIDGET_SCALE_QZTMETERTYPE},
                     properties);
    properties.set(WIDGET_LABEL_FONT, 0, defaultFontDescription());
    setDefaultValues({WIDGET_LABEL_VISIBLE, WIDGET_LABEL_TEXT, WIDGET_LABEL_COLOR, WIDGET_LABEL_VALIGNMENT,
                      WIDGET_LABEL_HALIGNMENT, WIDGET_LABEL_POSITION},
                     properties);
    setLengthProperty(WIDGET_LABEL_MARGIN, properties, 0.04);
    setDefaultValues({WIDGET_CONTROL_DEVICEID, WIDGET_CONTROL_PARAMETERADDRESS, WIDGET_CONTROL_COMPONENTLABEL,
                      WIDGET_CONTROL_BEHAVIOR, WIDGET_CONTROL_PARAMETERID, WIDGET_CONTROL_METERTYPE,
                      WIDGET_CONTROL_BARBASEPOINT, WIDGET_CONTROL_COLORTHRESHOLD1, WIDGET_CONTROL_COLORTHRESHOLD2},
                     properties);
    return properties;
}

DictionaryType MeterFactory::completeProperties(const DictionaryType& given)
{
    // There is no controller type to go by, so the touch panel is assumed. The defaults and the
    // predicate must name the same type: for any other type isKeyUnsupported answers false for
    // every key.
    return DefaultWidgetProperties::completedProperties(defaultProperties(touchPanel), given,
                                                        [this](Key key) { return isKeyUnsupported(touchPanel, key); });
}

// Wider than isKeyHidden: each hidden key is unsupported, and the meter type and bar base point
// are added. WIDGET_CONTROL_METERTYPE on a touch panel is therefore unsupported but not hidden.
bool MeterFactory::isKeyUnsupported(int controllerType, Key key) const
{
    if (controllerType != touchPanel)
        return false;
    return isKeyHidden(controllerType, key) || key == WIDGET_CONTROL_METERTYPE || key == WIDGET_CONTROL_BARBASEPOINT;
}

bool MeterFactory::isKeyHidden(int controllerType, Key key) const
{
    // The scale's type, position and colour are absent because the touch panel's tree offers them.
    // createPropertyTree does not consult this list, so a change here needs a matching look there.
    static const KeyList touchPanelKeys {
        WIDGET_GENERAL_TYPE,        WIDGET_GENERAL_VISIBLE,        WIDGET_GENERAL_READONLY,
        WIDGET_SCALE_WIDTH,         WIDGET_SCALE_VALUEVISIBLE,     WIDGET_SCALE_VALUEFONTDESCRIPTION,
        WIDGET_SCALE_VALUEFONTCOLOR, WIDGET_SCALE_IMAGE,           WIDGET_SCALE_IMAGEVISIBLE,
        WIDGET_LABEL_FONT,          WIDGET_LABEL_VISIBLE,          WIDGET_LABEL_TEXT,
        WIDGET_LABEL_COLOR,         WIDGET_LABEL_VALIGNMENT,       WIDGET_LABEL_HALIGNMENT,
        WIDGET_LABEL_POSITION,      WIDGET_LABEL_MARGIN};
    return controllerType == touchPanel &&
           std::find(touchPanelKeys.begin(), touchPanelKeys.end(), key) != touchPanelKeys.end();
}

// An item joins the group opened last, so the conditional items must stay between the right group
// calls; moved below the appearance group, the meter type would be listed there instead.
PropertyTreeLayout MeterFactory::createPropertyTree(int controllerType, const DictionaryType&)
{
    PropertyTreeLayout tree;
    const bool touch = controllerType == touchPanel;
    tree.group(GROUP_GENERAL).item(WIDGET_GENERAL_NAME).item(WIDGET_GENERAL_TYPE);
    if (!touch)
        tree.item(WIDGET_GENERAL_VISIBLE);
    tree.group(GROUP_CONTROL)
        .item(WIDGET_CONTROL_MODEL)
        .item(WIDGET_CONTROL_DEVICEIDENTIFIER)
        .item(WIDGET_CONTROL_PARAMETERADDRESS)
        .itemsOf(PropertiesTreeItem::addChildrenForKeyRange);
    if (!touch)
        tree.item(WIDGET_CONTROL_METERTYPE).item(WIDGET_CONTROL_BARBASEPOINT);
    tree.group(GROUP_APPEARANCE);
    for (const Key key :
         {WIDGET_APPEARANCE_POSITIONX, WIDGET_APPEARANCE_POSITIONY, WIDGET_APPEARANCE_SIZEWIDTH,
          WIDGET_APPEARANCE_SIZEHEIGHT, WIDGET_APPEARANCE_LOCKASPECTRATIO, WIDGET_APPEARANCE_DIRECTION,
          WIDGET_APPEARANCE_ROUNDEDCORNERS, WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR,
          WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_COLORSTYLE,
          WIDGET_APPEARANCE_ONCOLOR, WIDGET_APPEARANCE_OFFCOLOR, WIDGET_APPEARANCE_METER_BARWIDTH})
        tree.item(key);
    // A touch panel gets three scale entries and no label group, hence the early return before the
    // full groups.
    if (touch) {
        tree.group(GROUP_SCALE).item(WIDGET_SCALE_QZTMETERTYPE).item(WIDGET_SCALE_POSITION).item(WIDGET_SCALE_COLOR);
        return tree;
    }
    tree.scaleGroup();
    tree.labelGroup();
    return tree;
}

const IWidgetFactory::TextList& MeterFactory::borderStyles()
{
    return DefaultWidgetProperties::plainBorderStyles();
}

const IWidgetFactory::TextList& MeterFactory::templateNames()
{
    static const TextList names {"Meter"};
    return names;
}

// Compared with the appearance group of the property tree, position and size are left out, as are
// the control keys: they place or bind one meter rather than style it.
const IWidgetFactory::KeyList& MeterFactory::styleKeys()
{
    static const KeyList keys = StyleKeyLists::withGroups(
        {WIDGET_APPEARANCE_LOCKASPECTRATIO, WIDGET_APPEARANCE_DIRECTION, WIDGET_APPEARANCE_ROUNDEDCORNERS,
         WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR, WIDGET_APPEARANCE_BORDERWIDTH,
         WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_COLORSTYLE, WIDGET_APPEARANCE_ONCOLOR,
         WIDGET_APPEARANCE_OFFCOLOR, WIDGET_APPEARANCE_METER_BARWIDTH},
        {&StyleKeyLists::scaleStyleKeys(), &StyleKeyLists::labelStyleKeys()});
    return keys;
}

// The order matters, since later steps overwrite earlier ones. A record without a meter design
// still gives a full dictionary, with the defaults standing in for the design's entries.
DictionaryType MeterFactory::fromWidgetInfo(int controllerType, const WidgetInfo& widget)
{
    DictionaryType properties = defaultProperties(controllerType);
    WidgetRecordFields::read(properties, widget, true);
    const auto* design = widget.design<MeterWidgetInfo>();
    if (design)
        readDesign(properties, *design);
    WidgetRecordFields::readLabel(properties, widget);
    int count = 0;
    readParameterProperties(properties, widget, count);
    // Set after readParameterProperties, so the design has the last word on these four keys. The
    // thresholds stay text in both directions.
    if (design) {
        properties.set(WIDGET_CONTROL_METERTYPE, 0, design->getMeterType());
        properties.set(WIDGET_CONTROL_BARBASEPOINT, 0, design->getBarBasePoint());
        properties.set(WIDGET_CONTROL_COLORTHRESHOLD1, 0, design->ColorThreshold1);
        properties.set(WIDGET_CONTROL_COLORTHRESHOLD2, 0, design->ColorThreshold2);
    }
    return properties;
}

// The reverse of fromWidgetInfo, but without defaults: what the dictionary lacks is written as the
// converters' fallback. A missing bar width, for instance, becomes 0 and not the default 0.22.
std::unique_ptr<WidgetInfo> MeterFactory::toWidgetInfo(const DictionaryType& properties)
{
    auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_METER);
    WidgetRecordFields::write(*widget, properties, true);
    widget->setWidgetLabelInfo(widgetLabelInfoFromDictionary(properties));
    auto design = std::make_unique<MeterWidgetInfo>();
    design->Direction = directionFromString(textOf(properties, WIDGET_APPEARANCE_DIRECTION));
    design->RoundedCorners = anyCastBoolOrFalse(properties.get(WIDGET_APPEARANCE_ROUNDEDCORNERS));
    // The converter's result is handed over to the design, which owns it from here on; the colours
    // and the scale below work the same way.
    design->Border.reset(borderInfoFromDictionary(properties, WIDGET_APPEARANCE_BORDERWIDTH,
                                                  WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR));
    design->Gradation = gradientFromString(textOf(properties, WIDGET_APPEARANCE_GRADIENTSTYLE));
    design->ColorStyle = colorStyleFromString(textOf(properties, WIDGET_APPEARANCE_COLORSTYLE));
    design->On.reset(colorInfoFromDictionary(properties, WIDGET_APPEARANCE_ONCOLOR));
    design->Off.reset(colorInfoFromDictionary(properties, WIDGET_APPEARANCE_OFFCOLOR));
    design->SlitWidth = anyCastIntOrZero(properties.get(WIDGET_APPEARANCE_METER_BARWIDTH));
    design->Scale.reset(scaleInfoFromDictionary(properties));
    // Has to follow the reset above, because the type is written into the scale object just put
    // there.
    design->Scale->Type = qztScaleTypeFromString(textOf(properties, WIDGET_SCALE_QZTMETERTYPE));
    design->MeterType = meterTypeFromString(textOf(properties, WIDGET_CONTROL_METERTYPE));
    design->BarBasePoint = barBasePointFromString(textOf(properties, WIDGET_CONTROL_BARBASEPOINT));
    design->ColorThreshold1 = textOf(properties, WIDGET_CONTROL_COLORTHRESHOLD1);
    design->ColorThreshold2 = textOf(properties, WIDGET_CONTROL_COLORTHRESHOLD2);
    // The design is moved into the record and the local pointer is empty afterwards, so its fields
    // must be filled before this line. The parameter below belongs to the record itself.
    widget->setDesign(std::move(design));
    widget->Parameter.reset(widgetParamInfoFromDictionary(properties));
    return widget;
}

IWidgetFactory::TextList MeterFactory::extraList() const
{
    return {"ID_RESSTR_LISTS_GRADIENT_NONE", "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL",
            "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARRIGHTTOLEFTANDBLACKRADIAL"};
}

// Several selected widgets get a model filtered by that selection, so the
// captions the selection lets them edit together stay in it.
PropertyModelModes MeterFactory::propertyModelModes(int /*controllerType*/) const
{
    PropertyModelModes modes;
    modes.refilterSelection = true;
    return modes;
}
