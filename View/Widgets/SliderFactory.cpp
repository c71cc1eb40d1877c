/*
 * Supplies the slider's property dictionary and carries it to and from stored widget records.
 * defaultProperties() gives the starting dictionary, over which fromWidgetInfo() lays a record's
 * fields; toWidgetInfo() goes the other way and builds a new record. The controller type decides
 * which keys count as unsupported, which rows the property tree offers and whether the scale
 * values and the value label start visible. Property keys are named in several separate lists
 * here, so a new property needs an entry in each one that concerns it.
 */
#include "View/Widgets/SliderFactory.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Properties/PropertiesTreeItem.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Utility/Geometry/MeasurementUnits.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Slider.h"
#include "View/Widgets/SliderControl.h"
#include "View/Widgets/StyleKeyLists.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetKeys.h"
#include "View/Widgets/WidgetRecordFields.h"

#include <algorithm>

namespace {

const char* const sliderTypeId = "ID_RESSTR_WIDGETTYPE_SLIDER";
// The one controller type treated apart: the code compares for equality with it, and any other
// value takes the general branch.
constexpr int touchPanel = 2;

std::string textOf(const DictionaryType& properties, DictionaryType::Key key)
{
    return anyCastStringOrEmpty(properties.get(key));
}

int intOf(const DictionaryType& properties, DictionaryType::Key key)
{
    return anyCastIntOrZero(properties.get(key));
}

// A null colour leaves the entry as it is, so after defaultProperties() the default colour stays
// in force.
void setColor(DictionaryType& properties, DictionaryType::Key key, const ColorInfo* color)
{
    if (color)
        properties.set(key, 0, colorInfoToDictionary(*color));
}

// The pair holds the image type first and the id second, the order in which toWidgetInfo() takes
// it apart again. A null image leaves the entry untouched.
void setImage(DictionaryType& properties, DictionaryType::Key key, const ImageInfoRef* image)
{
    if (image)
        properties.set(key, 0, std::make_pair(image->getImageType(), int(image->ImageId)));
}

// Lays the design's fields over a dictionary that already holds the defaults. The border, the
// colours, the knob image and the scale may be absent from a record; their entries then keep what
// the dictionary had, while the plain fields are overwritten each time.
void readDesign(DictionaryType& properties, const SliderWidgetInfo& design)
{
    properties.set(WIDGET_GENERAL_READONLY, 0, design.ReadOnly);
    properties.set(WIDGET_APPEARANCE_DIRECTION, 0, design.getDirection());
    properties.set(WIDGET_APPEARANCE_ROUNDEDCORNERS, 0, design.RoundedCorners);
    if (design.Border) {
        properties.set(WIDGET_APPEARANCE_BORDERSTYLE, 0, design.Border->getType());
        setColor(properties, WIDGET_APPEARANCE_BORDERCOLOR, design.Border->Color.get());
        properties.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, int(design.Border->Size));
    }
    properties.set(WIDGET_APPEARANCE_GRADIENTSTYLE, 0, design.getGradation());
    setColor(properties, WIDGET_APPEARANCE_ONCOLOR, design.On.get());
    setColor(properties, WIDGET_APPEARANCE_OFFCOLOR, design.Off.get());
    // The number is stored as a plain int, the type intOf() asks for when toWidgetInfo() reads the
    // entry back.
    properties.set(WIDGET_APPEARANCE_SLIDER_SLITWIDTH, 0, int(design.SlitWidth));
    properties.set(WIDGET_APPEARANCE_SLIDER_KNOBSTYLE, 0, design.getKnobStyle());
    properties.set(WIDGET_APPEARANCE_SLIDER_KNOBWIDTH, 0, int(design.KnobWidth));
    // Set without looking at the record. toWidgetInfo() likewise writes Enable as true without
    // reading this key, so the entry's value is not carried through a record.
    properties.set(WIDGET_APPEARANCE_SLIDER_KNOBIMAGEVISIBLE, 0, true);
    if (const ImageInfoRef* knob = design.KnobImage.get()) {
        properties.set(WIDGET_APPEARANCE_SLIDER_KNOBIMAGEEXPANSIONMODE, 0, knob->getExpansionMode());
        setImage(properties, WIDGET_APPEARANCE_SLIDER_KNOBIMAGE, knob);
    }
    properties.set(WIDGET_APPEARANCE_SLIDER_KNOBTOOLTIP, 0, design.KnobTooltip);
    properties.set(WIDGET_APPEARANCE_SLIDER_PRMTOOLTIPTYPE, 0, design.getTooltipType());
    properties.set(WIDGET_APPEARANCE_SLIDER_HOMEPOSITION, 0, int(design.HomePosition));
    // The scale's type goes with the slider's key, not the meter's; toWidgetInfo() reads the type
    // from the same key.
    if (const ScaleInfo* scale = design.Scale.get())
        WidgetRecordFields::readScale(properties, *scale, WIDGET_SCALE_QZTSLIDERTYPE);
}

} // namespace

// The single factory is built on the first call and shared by all later ones; the language makes
// that first construction happen once even with several threads.
SliderFactory& SliderFactory::instance()
{
    static SliderFactory factory;
    return factory;
}

// Starts from the general properties and adds the slider's own, taking a value from the shared
// defaults where the slider has no special wish. Only the visibility of the scale values and of
// the value label depends on the controller type. fromWidgetInfo() relies on this set being in
// place before it reads a record, because absent parts of the record fall back to it.
DictionaryType SliderFactory::defaultProperties(int controllerType)
{
    using namespace DefaultWidgetProperties;
    DictionaryType properties = generalProperties(sliderTypeId);
    setDefaultValues({WIDGET_GENERAL_PARAMREADONLY, WIDGET_GENERAL_READONLY}, properties);
    // The default slider is upright in shape, four times as high as wide: 4 x 1.01 = 4.04.
    setLengthProperty(WIDGET_APPEARANCE_SIZEWIDTH, properties, 1.01);
    setLengthProperty(WIDGET_APPEARANCE_SIZEHEIGHT, properties, 4.04);
    setDefaultValues({WIDGET_APPEARANCE_LOCKASPECTRATIO, WIDGET_APPEARANCE_DIRECTION, WIDGET_APPEARANCE_ROUNDEDCORNERS,
                      WIDGET_APPEARANCE_BORDERSTYLE},
                     properties);
    properties.set(WIDGET_APPEARANCE_BORDERCOLOR, 0, colorProperties(0, 0, 0, 255));
    // Stored as a plain int, unlike the slit and knob widths, which go through
    // setLengthProperty().
    properties.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, 3);
    setDefaultValue(WIDGET_APPEARANCE_GRADIENTSTYLE, properties);
    properties.set(WIDGET_APPEARANCE_ONCOLOR, 0, colorProperties(53, 161, 107, 255));
    properties.set(WIDGET_APPEARANCE_OFFCOLOR, 0, colorProperties(0, 0, 0, 255));
    setLengthProperty(WIDGET_APPEARANCE_SLIDER_SLITWIDTH, properties, 0.22);
    setDefaultValue(WIDGET_APPEARANCE_SLIDER_KNOBSTYLE, properties);
    setLengthProperty(WIDGET_APPEARANCE_SLIDER_KNOBWIDTH, properties, 0.5);
    setDefaultValues({WIDGET_APPEARANCE_SLIDER_KNOBIMAGE, WIDGET_APPEARANCE_SLIDER_KNOBIMAGEVISIBLE,
                      WIDGET_APPEARANCE_SLIDER_KNOBIMAGEEXPANSIONMODE, WIDGET_APPEARANCE_SLIDER_KNOBTOOLTIP,
                      WIDGET_APPEARANCE_SLIDER_PRMTOOLTIPTYPE, WIDGET_APPEARANCE_SLIDER_HOMEPOSITION,
                      WIDGET_SCALE_POSITION},
                     properties);
    setLengthProperty(WIDGET_SCALE_WIDTH, properties, 0.02);
    setDefaultValue(WIDGET_SCALE_COLOR, properties);
    // The touch panel's property tree has no row for this key, so the default has to be off: the
    // operator of the tree could not switch the values off there.
    if (controllerType == touchPanel)
        properties.set(WIDGET_SCALE_VALUEVISIBLE, 0, false);
    else
        setDefaultValue(WIDGET_SCALE_VALUEVISIBLE, properties);
    properties.set(WIDGET_SCALE_VALUEFONTDESCRIPTION, 0, fontDescription("Noto Sans Mono", 0.17));
    setDefaultValues({WIDGET_SCALE_VALUEFONTCOLOR, WIDGET_SCALE_IMAGE, WIDGET_SCALE_IMAGEVISIBLE,
                      WIDGET_SCALE_QZTSLIDERTYPE, WIDGET_SCALE_QZTMETERTYPE},
                     properties);
    properties.set(WIDGET_LABEL_FONT, 0, fontDescription("Noto Sans CJK JP Regular", 0.23));
    setDefaultValues({WIDGET_LABEL_VISIBLE, WIDGET_LABEL_TEXT, WIDGET_LABEL_COLOR, WIDGET_LABEL_VALIGNMENT,
                      WIDGET_LABEL_HALIGNMENT, WIDGET_LABEL_POSITION},
                     properties);
    setLengthProperty(WIDGET_LABEL_MARGIN, properties, 0.43);
    properties.set(WIDGET_VALUELABEL_FONT, 0, fontDescription("Noto Sans Mono", 0.23));
    // Off for the touch panel for the same reason as the scale values: its tree ends before the
    // value label group.
    if (controllerType == touchPanel)
        properties.set(WIDGET_VALUELABEL_VISIBLE, 0, false);
    else
        setDefaultValue(WIDGET_VALUELABEL_VISIBLE, properties);
    setDefaultValues({WIDGET_VALUELABEL_COLOR, WIDGET_VALUELABEL_VALIGNMENT, WIDGET_VALUELABEL_HALIGNMENT,
                      WIDGET_VALUELABEL_POSITION},
                     properties);
    setLengthProperty(WIDGET_VALUELABEL_MARGIN, properties, 0.04);
    // Both pairs of bounds get an entry, the texts and the percentages (_2), whatever the
    // controller type. fromWidgetInfo() replaces all four afterwards.
    setDefaultValues({WIDGET_CONTROL_DEVICEID, WIDGET_CONTROL_PARAMETERADDRESS, WIDGET_CONTROL_COMPONENTLABEL,
                      WIDGET_CONTROL_BEHAVIOR, WIDGET_CONTROL_PARAMETERID, WIDGET_CONTROL_LOWERBOUNDVALUE,
                      WIDGET_CONTROL_UPPERBOUNDVALUE, WIDGET_CONTROL_LOWERBOUNDVALUE_2,
                      WIDGET_CONTROL_UPPERBOUNDVALUE_2, WIDGET_CONTROL_LINKMODE},
                     properties);
    return properties;
}

// There is no controller type to go by here, so the defaults and the test for unsupported keys are
// both the touch panel's. The two must name the same type, or the defaults would be matched
// against another type's key list.
DictionaryType SliderFactory::completeProperties(const DictionaryType& given)
{
    DictionaryType complete = DefaultWidgetProperties::completedProperties(
        defaultProperties(touchPanel), given, [this](Key key) { return isKeyUnsupported(touchPanel, key); });
    return complete;
}

bool SliderFactory::isKeyUnsupported(int controllerType, Key key) const
{
    // Built on the first call and then only searched. createPropertyTree() does not consult this
    // list, so a key added or removed here needs its row there checked by hand.
    static const KeyList touchPanelKeys {
        WIDGET_GENERAL_TYPE,        WIDGET_GENERAL_VISIBLE,       WIDGET_GENERAL_READONLY,
        WIDGET_SCALE_WIDTH,         WIDGET_SCALE_VALUEVISIBLE,    WIDGET_SCALE_VALUEFONTDESCRIPTION,
        WIDGET_SCALE_VALUEFONTCOLOR, WIDGET_SCALE_IMAGE,          WIDGET_SCALE_IMAGEVISIBLE,
        WIDGET_LABEL_FONT,          WIDGET_LABEL_VISIBLE,         WIDGET_LABEL_TEXT,
        WIDGET_LABEL_COLOR,         WIDGET_LABEL_VALIGNMENT,      WIDGET_LABEL_HALIGNMENT,
        WIDGET_LABEL_POSITION,      WIDGET_LABEL_MARGIN,          WIDGET_VALUELABEL_FONT,
        WIDGET_VALUELABEL_VISIBLE,  WIDGET_VALUELABEL_COLOR,      WIDGET_VALUELABEL_VALIGNMENT,
        WIDGET_VALUELABEL_HALIGNMENT, WIDGET_VALUELABEL_POSITION, WIDGET_VALUELABEL_MARGIN,
        WIDGET_APPEARANCE_SLIDER_KNOBIMAGE, WIDGET_APPEARANCE_SLIDER_KNOBIMAGEEXPANSIONMODE};
    // For a controller type other than the touch panel the first test fails and no key is
    // unsupported.
    return controllerType == touchPanel &&
           std::find(touchPanelKeys.begin(), touchPanelKeys.end(), key) != touchPanelKeys.end();
}

// Hidden and unsupported keys are one set for the slider, so a change to the list above changes
// both answers.
bool SliderFactory::isKeyHidden(int controllerType, Key key) const
{
    return isKeyUnsupported(controllerType, key);
}

// Rows are added under the group named before them, so the order of the statements shapes the
// tree. The branches for the touch panel add their rows without naming the group again and must
// stay behind the group() call they belong to.
PropertyTreeLayout SliderFactory::createPropertyTree(int controllerType, const DictionaryType& properties)
{
    PropertyTreeLayout tree;
    const bool touch = controllerType == touchPanel;
    tree.group(GROUP_GENERAL).item(WIDGET_GENERAL_NAME).item(WIDGET_GENERAL_TYPE);
    if (!touch)
        tree.item(WIDGET_GENERAL_VISIBLE).item(WIDGET_GENERAL_READONLY);
    tree.group(GROUP_CONTROL)
        .item(WIDGET_CONTROL_MODEL)
        .item(WIDGET_CONTROL_DEVICEIDENTIFIER)
        .item(WIDGET_CONTROL_PARAMETERADDRESS)
        .itemsOf(PropertiesTreeItem::addChildrenForKeyRange);
    // Each controller type edits its own form of the bounds: percentages on the touch panel, value
    // texts elsewhere. The other pair stays in the dictionary without a row.
    if (touch) {
        tree.item(WIDGET_CONTROL_UPPERBOUNDVALUE_2).item(WIDGET_CONTROL_LOWERBOUNDVALUE_2);
    } else {
        tree.item(WIDGET_CONTROL_UPPERBOUNDVALUE).item(WIDGET_CONTROL_LOWERBOUNDVALUE);
        // Link mode gets a row only while the dictionary says that several parameters are bound,
        // so the tree's rows depend on a property's value and not just on the controller type.
        if (anyCastBoolOrFalse(properties.get(WidgetKey::MultiParameter)))
            tree.item(WIDGET_CONTROL_LINKMODE);
    }
    tree.group(GROUP_APPEARANCE);
    for (const Key key :
         {WIDGET_APPEARANCE_POSITIONX, WIDGET_APPEARANCE_POSITIONY, WIDGET_APPEARANCE_SIZEWIDTH,
          WIDGET_APPEARANCE_SIZEHEIGHT, WIDGET_APPEARANCE_LOCKASPECTRATIO, WIDGET_APPEARANCE_DIRECTION,
          WIDGET_APPEARANCE_ROUNDEDCORNERS, WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR,
          WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_ONCOLOR,
          WIDGET_APPEARANCE_OFFCOLOR, WIDGET_APPEARANCE_SLIDER_SLITWIDTH, WIDGET_APPEARANCE_SLIDER_KNOBSTYLE,
          WIDGET_APPEARANCE_SLIDER_KNOBWIDTH})
        tree.item(key);
    if (touch) {
        tree.item(WIDGET_APPEARANCE_SLIDER_KNOBTOOLTIP)
            .item(WIDGET_APPEARANCE_SLIDER_PRMTOOLTIPTYPE)
            .item(WIDGET_APPEARANCE_SLIDER_HOMEPOSITION);
        tree.group(GROUP_SCALE).item(WIDGET_SCALE_QZTSLIDERTYPE).item(WIDGET_SCALE_POSITION).item(WIDGET_SCALE_COLOR);
        // The touch panel's tree is complete with this short scale group; the knob image, label
        // and value label rows below are for the other types.
        return tree;
    }
    // Still belongs to the appearance group, so it has to come before scaleGroup() opens the next
    // one.
    tree.item(WIDGET_APPEARANCE_SLIDER_KNOBIMAGE);
    tree.scaleGroup();
    tree.labelGroup();
    tree.valueLabelGroup();
    return tree;
}

const IWidgetFactory::TextList& SliderFactory::borderStyles()
{
    return DefaultWidgetProperties::plainBorderStyles();
}

const IWidgetFactory::TextList& SliderFactory::templateNames()
{
    static const TextList names {"Standard"};
    return names;
}

// Joins the slider's own appearance keys with the shared scale, label and value label lists, once,
// on the first call. The slider's own part holds the aspect ratio lock and the direction, but no
// position, size, bound or parameter key.
const IWidgetFactory::KeyList& SliderFactory::styleKeys()
{
    static const KeyList keys = StyleKeyLists::withGroups(
        {WIDGET_APPEARANCE_LOCKASPECTRATIO, WIDGET_APPEARANCE_DIRECTION, WIDGET_APPEARANCE_ROUNDEDCORNERS,
         WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR, WIDGET_APPEARANCE_BORDERWIDTH,
         WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_ONCOLOR, WIDGET_APPEARANCE_OFFCOLOR,
         WIDGET_APPEARANCE_SLIDER_SLITWIDTH, WIDGET_APPEARANCE_SLIDER_KNOBSTYLE, WIDGET_APPEARANCE_SLIDER_KNOBWIDTH,
         WIDGET_APPEARANCE_SLIDER_KNOBIMAGE, WIDGET_APPEARANCE_SLIDER_KNOBIMAGEVISIBLE,
         WIDGET_APPEARANCE_SLIDER_KNOBIMAGEEXPANSIONMODE, WIDGET_APPEARANCE_SLIDER_KNOBTOOLTIP,
         WIDGET_APPEARANCE_SLIDER_PRMTOOLTIPTYPE, WIDGET_APPEARANCE_SLIDER_HOMEPOSITION},
        {&StyleKeyLists::scaleStyleKeys(), &StyleKeyLists::labelStyleKeys(), &StyleKeyLists::valueLabelStyleKeys()});
    return keys;
}

// Works in layers: defaults first, then the fields common to widgets, then the slider's design. A
// record without a slider design therefore keeps the default appearance, and its bounds are set as
// for an unbound slider.
DictionaryType SliderFactory::fromWidgetInfo(int controllerType, const WidgetInfo& widget)
{
    DictionaryType properties = defaultProperties(controllerType);
    WidgetRecordFields::read(properties, widget, true);
    WidgetRecordFields::readLabel(properties, widget);
    WidgetRecordFields::readValueLabel(properties, widget);
    const auto* design = widget.design<SliderWidgetInfo>();
    if (design)
        readDesign(properties, *design);
    int count = 0;
    readParameterProperties(properties, widget, count);
    // The design's bounds count only with 1 to 16 parameters. With 16 parameters and percentages
    // 20 and 80 the slider gets 20 and 80; with 0 or 17 it gets empty texts and the full 0 to 100.
    // The test of design comes first, and the lines below read through the pointer only when bound
    // is true.
    const bool bound = design && count >= 1 && count <= 16;
    properties.set(WIDGET_CONTROL_LOWERBOUNDVALUE, 0, bound ? design->LowerBoundValue : std::string());
    properties.set(WIDGET_CONTROL_UPPERBOUNDVALUE, 0, bound ? design->UpperBoundValue : std::string());
    properties.set(WIDGET_CONTROL_LOWERBOUNDVALUE_2, 0, bound ? int(design->QztLowerValue) : 0);
    properties.set(WIDGET_CONTROL_UPPERBOUNDVALUE_2, 0, bound ? int(design->QztUpperValue) : 100);
    return properties;
}

// Takes no controller type, so both pairs of bounds are written and neither is lost for the other
// kind of controller. The design is filled completely before it is handed to the widget, and the
// caller owns the returned record.
std::unique_ptr<WidgetInfo> SliderFactory::toWidgetInfo(const DictionaryType& properties)
{
    auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_SLIDER);
    WidgetRecordFields::write(*widget, properties, true);
    widget->setWidgetLabelInfo(widgetLabelInfoFromDictionary(properties));
    widget->setWidgetValueLabelInfo(widgetValueLabelInfoFromDictionary(properties));
    auto design = std::make_unique<SliderWidgetInfo>();
    design->Direction = directionFromString(textOf(properties, WIDGET_APPEARANCE_DIRECTION));
    design->ReadOnly = anyCastBoolOrFalse(properties.get(WIDGET_GENERAL_READONLY));
    design->RoundedCorners = anyCastBoolOrFalse(properties.get(WIDGET_APPEARANCE_ROUNDEDCORNERS));
    design->Border.reset(borderInfoFromDictionary(properties, WIDGET_APPEARANCE_BORDERWIDTH,
                                                  WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR));
    design->Gradation = gradientFromString(textOf(properties, WIDGET_APPEARANCE_GRADIENTSTYLE));
    design->On.reset(colorInfoFromDictionary(properties, WIDGET_APPEARANCE_ONCOLOR));
    design->Off.reset(colorInfoFromDictionary(properties, WIDGET_APPEARANCE_OFFCOLOR));
    design->SlitWidth = intOf(properties, WIDGET_APPEARANCE_SLIDER_SLITWIDTH);
    design->KnobStyle = knobStyleFromString(textOf(properties, WIDGET_APPEARANCE_SLIDER_KNOBSTYLE));
    design->KnobWidth = intOf(properties, WIDGET_APPEARANCE_SLIDER_KNOBWIDTH);
    const auto knob = anyCastStringIntPairOrEmpty(properties.get(WIDGET_APPEARANCE_SLIDER_KNOBIMAGE));
    // The border and the scale are replaced by new objects, but the knob image is written in
    // place: this counts on a new SliderWidgetInfo already holding one.
    design->KnobImage->Enable = true;
    design->KnobImage->ImageType = imageTypeFromString(knob.first);
    design->KnobImage->ImageId = knob.second;
    design->KnobImage->ExpansionMode =
        expansionModeFromString(textOf(properties, WIDGET_APPEARANCE_SLIDER_KNOBIMAGEEXPANSIONMODE));
    design->KnobTooltip = anyCastBoolOrFalse(properties.get(WIDGET_APPEARANCE_SLIDER_KNOBTOOLTIP));
    design->TooltipType = qztPrmTooltipTypeFromString(textOf(properties, WIDGET_APPEARANCE_SLIDER_PRMTOOLTIPTYPE));
    design->HomePosition = intOf(properties, WIDGET_APPEARANCE_SLIDER_HOMEPOSITION);
    design->Scale.reset(scaleInfoFromDictionary(properties));
    // Must follow the reset() above, which replaces the whole scale object; a type written earlier
    // would go with the old one.
    design->Scale->Type = qztScaleTypeFromString(textOf(properties, WIDGET_SCALE_QZTSLIDERTYPE));
    design->LowerBoundValue = textOf(properties, WIDGET_CONTROL_LOWERBOUNDVALUE);
    design->UpperBoundValue = textOf(properties, WIDGET_CONTROL_UPPERBOUNDVALUE);
    design->QztLowerValue = intOf(properties, WIDGET_CONTROL_LOWERBOUNDVALUE_2);
    design->QztUpperValue = intOf(properties, WIDGET_CONTROL_UPPERBOUNDVALUE_2);
    // The move leaves design empty, so no field can be set through it from here on.
    widget->setDesign(std::move(design));
    widget->Parameter.reset(widgetParamInfoFromDictionary(properties));
    return widget;
}

// Returned by value and built anew on each call, whereas templateNames() hands out a reference to
// one lasting list.
IWidgetFactory::TextList SliderFactory::extraList() const
{
    return {"ID_RESSTR_LISTS_GRADIENT_NONE", "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL",
            "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARRIGHTTOLEFTANDBLACKRADIAL"};
}

PropertyModelModes SliderFactory::propertyModelModes(int controllerType) const
{
    PropertyModelModes modes;
    modes.refilterSelection = true;
    // Names the same key that createPropertyTree() tests before adding the link mode row. The
    // touch panel has no such row, and its modes keep the flag's initial value.
    if (controllerType != touchPanel)
        modes.severalParametersFlag = WidgetKey::MultiParameter;
    return modes;
}
