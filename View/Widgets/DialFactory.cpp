/*
 * Translates a dial between two forms, the property dictionary and the WidgetInfo record with its
 * DialWidgetInfo design, and describes those properties for editing and styling. Reading starts
 * from the defaults and lays the record over them, so a missing design part keeps its default;
 * writing builds a fresh record from the dictionary alone. Enumerations travel as texts, sizes and
 * angles as ints, and both directions must agree on key and type. The controller type has no
 * influence on the results here.
 */
#include "View/Widgets/DialFactory.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Designs/DialWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Properties/PropertiesTreeItem.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Dial.h"
#include "View/Widgets/DialControl.h"
#include "View/Widgets/StyleKeyLists.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetRecordFields.h"

namespace {

std::string textOf(const DictionaryType& properties, DictionaryType::Key key)
{
    return anyCastStringOrEmpty(properties.get(key));
}

int intOf(const DictionaryType& properties, DictionaryType::Key key)
{
    return anyCastIntOrZero(properties.get(key));
}

void setColor(DictionaryType& properties, DictionaryType::Key key, const ColorInfo* color)
{
    // A null colour leaves the entry as it is, which is the default when fromWidgetInfo calls
    // readDesign.
    if (color)
        properties.set(key, 0, colorInfoToDictionary(*color));
}

// Overlays the design on a dictionary that already holds the defaults. A design without KnobColor
// but with GripSize 20 sets the grip size to 20 and keeps the default knob colour; one without a
// border keeps the default style, colour and width.
void readDesign(DictionaryType& properties, const DialWidgetInfo& design)
{
    properties.set(WIDGET_GENERAL_READONLY, 0, design.ReadOnly);
    if (design.Border) {
        properties.set(WIDGET_APPEARANCE_BORDERSTYLE, 0, design.Border->getType());
        setColor(properties, WIDGET_APPEARANCE_BORDERCOLOR, design.Border->Color.get());
        properties.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, int(design.Border->Size));
    }
    // Stored in the form dialTypeFromString takes back in toWidgetInfo; the gradation and grip
    // shape below follow the same pairing.
    properties.set(WIDGET_APPEARANCE_DIAL_DIALTYPE, 0, design.getDialType());
    // The casts make the stored type plain int, the type intOf asks for when the dictionary is
    // written back to a record.
    properties.set(WIDGET_APPEARANCE_DIAL_STARTANGLE, 0, int(design.StartAngle));
    properties.set(WIDGET_APPEARANCE_DIAL_ENDANGLE, 0, int(design.EndAngle));
    properties.set(WIDGET_APPEARANCE_GRADIENTSTYLE, 0, design.getGradation());
    setColor(properties, WIDGET_APPEARANCE_DIAL_KNOBCOLOR, design.KnobColor.get());
    properties.set(WIDGET_APPEARANCE_DIAL_GRIPSHAPE, 0, design.getGripShape());
    properties.set(WIDGET_APPEARANCE_DIAL_GRIPSIZE, 0, int(design.GripSize));
    setColor(properties, WIDGET_APPEARANCE_DIAL_GRIPCOLOR, design.GripColor.get());
    setColor(properties, WIDGET_APPEARANCE_ONCOLOR, design.BandOnColor.get());
    setColor(properties, WIDGET_APPEARANCE_OFFCOLOR, design.BandOffColor.get());
}

} // namespace

DialFactory& DialFactory::instance()
{
    static DialFactory factory;
    return factory;
}

// Fills the dictionary from two sources: shared defaults through setDefaultValue and
// setDefaultValues, and explicit values where the dial has its own, such as its size, band colours
// and centred value caption. fromWidgetInfo relies on the result as its starting layer.
DictionaryType DialFactory::defaultProperties(int)
{
    using namespace DefaultWidgetProperties;
    DictionaryType properties = generalProperties("ID_RESSTR_WIDGETTYPE_DIAL");
    setDefaultValues({WIDGET_GENERAL_PARAMREADONLY, WIDGET_GENERAL_READONLY}, properties);
    // Equal width and height with the aspect ratio locked make a new dial square.
    setLengthProperty(WIDGET_APPEARANCE_SIZEWIDTH, properties, 2.0);
    setLengthProperty(WIDGET_APPEARANCE_SIZEHEIGHT, properties, 2.0);
    properties.set(WIDGET_APPEARANCE_LOCKASPECTRATIO, 0, true);
    setDefaultValue(WIDGET_APPEARANCE_BORDERSTYLE, properties);
    properties.set(WIDGET_APPEARANCE_BORDERCOLOR, 0, colorProperties(0, 0, 0, 255));
    setDefaultValues({WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_DIAL_DIALTYPE, WIDGET_APPEARANCE_DIAL_STARTANGLE,
                      WIDGET_APPEARANCE_DIAL_ENDANGLE, WIDGET_APPEARANCE_GRADIENTSTYLE,
                      WIDGET_APPEARANCE_DIAL_KNOBCOLOR},
                     properties);
    setLengthProperty(WIDGET_APPEARANCE_DIAL_GRIPSIZE, properties, 0.36);
    setDefaultValues({WIDGET_APPEARANCE_DIAL_GRIPCOLOR, WIDGET_APPEARANCE_DIAL_GRIPSHAPE}, properties);
    // The same colours as the initial m_bandOnColor and m_bandOffColor in Dial; change both places
    // together so that a dial looks alike before and after its properties arrive.
    properties.set(WIDGET_APPEARANCE_ONCOLOR, 0, colorProperties(53, 161, 107, 255));
    properties.set(WIDGET_APPEARANCE_OFFCOLOR, 0, colorProperties(40, 68, 58, 255));
    properties.set(WIDGET_LABEL_FONT, 0, defaultFontDescription());
    setDefaultValues({WIDGET_LABEL_VISIBLE, WIDGET_LABEL_TEXT, WIDGET_LABEL_COLOR, WIDGET_LABEL_VALIGNMENT,
                      WIDGET_LABEL_HALIGNMENT, WIDGET_LABEL_POSITION},
                     properties);
    setLengthProperty(WIDGET_LABEL_MARGIN, properties, 0.04);
    properties.set(WIDGET_VALUELABEL_FONT, 0, fontDescription("Noto Sans Mono", 0.23));
    setDefaultValue(WIDGET_VALUELABEL_VISIBLE, properties);
    properties.set(WIDGET_VALUELABEL_COLOR, 0, colorProperties(255, 255, 255, 255));
    setDefaultValues({WIDGET_VALUELABEL_VALIGNMENT, WIDGET_VALUELABEL_HALIGNMENT}, properties);
    properties.set(WIDGET_VALUELABEL_POSITION, 0, std::string("ID_RESSTR_LISTS_LABELPOSITION_CENTER"));
    setLengthProperty(WIDGET_VALUELABEL_MARGIN, properties, 0.04);
    setDefaultValues({WIDGET_CONTROL_DEVICEID, WIDGET_CONTROL_PARAMETERADDRESS, WIDGET_CONTROL_COMPONENTLABEL,
                      WIDGET_CONTROL_BEHAVIOR, WIDGET_CONTROL_PARAMETERID, WIDGET_CONTROL_LOWERBOUNDVALUE,
                      WIDGET_CONTROL_UPPERBOUNDVALUE, WIDGET_CONTROL_BASEVALUE},
                     properties);
    return properties;
}

// A plain copy: the dial adds no defaults and filters nothing.
DictionaryType DialFactory::completeProperties(const DictionaryType& given)
{
    return given;
}

bool DialFactory::isKeyUnsupported(int, Key) const
{
    return false;
}

bool DialFactory::isKeyHidden(int, Key) const
{
    return false;
}

PropertyTreeLayout DialFactory::createPropertyTree(int, const DictionaryType&)
{
    PropertyTreeLayout tree;
    tree.group(GROUP_GENERAL)
        .item(WIDGET_GENERAL_NAME)
        .item(WIDGET_GENERAL_TYPE)
        .item(WIDGET_GENERAL_VISIBLE)
        .item(WIDGET_GENERAL_READONLY);
    tree.group(GROUP_CONTROL)
        .item(WIDGET_CONTROL_MODEL)
        .item(WIDGET_CONTROL_DEVICEIDENTIFIER)
        .item(WIDGET_CONTROL_PARAMETERADDRESS)
        .itemsOf(PropertiesTreeItem::addChildrenForKeyRange)
        .item(WIDGET_CONTROL_UPPERBOUNDVALUE)
        .item(WIDGET_CONTROL_LOWERBOUNDVALUE)
        .item(WIDGET_CONTROL_BASEVALUE);
    // Opened without chaining because the items come from the loop; the tree.item calls that
    // follow count on this group still being the current one.
    tree.group(GROUP_APPEARANCE);
    for (const Key key : {WIDGET_APPEARANCE_POSITIONX, WIDGET_APPEARANCE_POSITIONY, WIDGET_APPEARANCE_SIZEWIDTH,
                          WIDGET_APPEARANCE_SIZEHEIGHT, WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR,
                          WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_DIAL_DIALTYPE,
                          WIDGET_APPEARANCE_DIAL_STARTANGLE, WIDGET_APPEARANCE_DIAL_ENDANGLE,
                          WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_DIAL_KNOBCOLOR,
                          WIDGET_APPEARANCE_DIAL_GRIPSHAPE, WIDGET_APPEARANCE_DIAL_GRIPSIZE,
                          WIDGET_APPEARANCE_DIAL_GRIPCOLOR})
        tree.item(key);
    // These two keys are the general on and off colours, so they bring their own text IDs to be
    // captioned as band colours.
    tree.item(WIDGET_APPEARANCE_ONCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_DIAL_BANDONCOLOR")
        .item(WIDGET_APPEARANCE_OFFCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_DIAL_BANDOFFCOLOR");
    tree.labelGroup();
    tree.valueLabelGroup();
    return tree;
}

const IWidgetFactory::TextList& DialFactory::borderStyles()
{
    return DefaultWidgetProperties::plainBorderStyles();
}

const IWidgetFactory::TextList& DialFactory::templateNames()
{
    static const TextList names {"Standard"};
    return names;
}

const IWidgetFactory::KeyList& DialFactory::styleKeys()
{
    // Built once on first use, as the method returns a reference. The dial's own part holds
    // thirteen look keys; position, size, bounds and parameter assignment are not among them.
    static const KeyList keys = StyleKeyLists::withGroups(
        {WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR, WIDGET_APPEARANCE_BORDERWIDTH,
         WIDGET_APPEARANCE_DIAL_DIALTYPE, WIDGET_APPEARANCE_DIAL_STARTANGLE, WIDGET_APPEARANCE_DIAL_ENDANGLE,
         WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_DIAL_KNOBCOLOR, WIDGET_APPEARANCE_DIAL_GRIPSIZE,
         WIDGET_APPEARANCE_DIAL_GRIPCOLOR, WIDGET_APPEARANCE_DIAL_GRIPSHAPE, WIDGET_APPEARANCE_ONCOLOR,
         WIDGET_APPEARANCE_OFFCOLOR},
        {&StyleKeyLists::labelStyleKeys(), &StyleKeyLists::valueLabelStyleKeys()});
    return keys;
}

// Works in layers, later ones written over earlier ones: defaults, record fields with both
// captions, design, parameters, and last the base and bounds. Moving the defaults further down
// would wipe out what the record supplied.
DictionaryType DialFactory::fromWidgetInfo(int controllerType, const WidgetInfo& widget)
{
    DictionaryType properties = defaultProperties(controllerType);
    WidgetRecordFields::read(properties, widget, true);
    WidgetRecordFields::readLabel(properties, widget);
    WidgetRecordFields::readValueLabel(properties, widget);
    const auto* design = widget.design<DialWidgetInfo>();
    if (design)
        readDesign(properties, *design);
    // readParameterProperties reports through count how many parameters it read; anything but
    // exactly one makes the base and bounds fall back.
    int count = 0;
    readParameterProperties(properties, widget, count);
    // The base and the bounds belong to a single parameter.
    const bool single = design && count == 1;
    // The three entries are written in either case. With a design and two parameters, count is 2,
    // single is false and the defaults replace the design's own bounds. Without a design single is
    // false as well, which keeps the null pointer from being dereferenced.
    properties.set(WIDGET_CONTROL_BASEVALUE, 0, single ? design->BaseValue : DialWidgetInfo::defaultBaseValue());
    properties.set(WIDGET_CONTROL_LOWERBOUNDVALUE, 0,
                   single ? design->LowerBoundValue : DialWidgetInfo::defaultLowerBoundValue());
    properties.set(WIDGET_CONTROL_UPPERBOUNDVALUE, 0,
                   single ? design->UpperBoundValue : DialWidgetInfo::defaultUpperBoundValue());
    return properties;
}

// The counterpart of fromWidgetInfo. It consults no defaults: an int entry missing from the
// dictionary is written as 0, and a missing text reaches its conversion as an empty string, so the
// dictionary should be complete beforehand.
std::unique_ptr<WidgetInfo> DialFactory::toWidgetInfo(const DictionaryType& properties)
{
    auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_DIAL);
    WidgetRecordFields::write(*widget, properties, true);
    widget->setWidgetLabelInfo(widgetLabelInfoFromDictionary(properties));
    widget->setWidgetValueLabelInfo(widgetValueLabelInfoFromDictionary(properties));
    auto design = std::make_unique<DialWidgetInfo>();
    design->ReadOnly = anyCastBoolOrFalse(properties.get(WIDGET_GENERAL_READONLY));
    // reset hands the object returned by the converter to the design, which owns it from then on;
    // the colours below work the same way. A colour left null here is skipped by setColor on the
    // next read.
    design->Border.reset(borderInfoFromDictionary(properties, WIDGET_APPEARANCE_BORDERWIDTH,
                                                  WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR));
    design->DialType = dialTypeFromString(textOf(properties, WIDGET_APPEARANCE_DIAL_DIALTYPE));
    design->StartAngle = intOf(properties, WIDGET_APPEARANCE_DIAL_STARTANGLE);
    design->EndAngle = intOf(properties, WIDGET_APPEARANCE_DIAL_ENDANGLE);
    design->Gradation = gradientFromString(textOf(properties, WIDGET_APPEARANCE_GRADIENTSTYLE));
    design->KnobColor.reset(colorInfoFromDictionary(properties, WIDGET_APPEARANCE_DIAL_KNOBCOLOR));
    design->GripColor.reset(colorInfoFromDictionary(properties, WIDGET_APPEARANCE_DIAL_GRIPCOLOR));
    design->BandOnColor.reset(colorInfoFromDictionary(properties, WIDGET_APPEARANCE_ONCOLOR));
    design->BandOffColor.reset(colorInfoFromDictionary(properties, WIDGET_APPEARANCE_OFFCOLOR));
    design->GripShape = gripShapeFromString(textOf(properties, WIDGET_APPEARANCE_DIAL_GRIPSHAPE));
    design->GripSize = intOf(properties, WIDGET_APPEARANCE_DIAL_GRIPSIZE);
    // Written for any number of parameters; fromWidgetInfo decides on reading whether they apply.
    design->BaseValue = textOf(properties, WIDGET_CONTROL_BASEVALUE);
    design->LowerBoundValue = textOf(properties, WIDGET_CONTROL_LOWERBOUNDVALUE);
    design->UpperBoundValue = textOf(properties, WIDGET_CONTROL_UPPERBOUNDVALUE);
    widget->setDesign(std::move(design));
    widget->Parameter.reset(widgetParamInfoFromDictionary(properties));
    return widget;
}

// Several selected widgets get a model filtered by that selection, so the
// captions the selection lets them edit together stay in it.
PropertyModelModes DialFactory::propertyModelModes(int /*controllerType*/) const
{
    PropertyModelModes modes;
    modes.refilterSelection = true;
    return modes;
}
