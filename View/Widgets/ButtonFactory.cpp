/*
 * Converts buttons between their design record and a flat property dictionary, and lays out the
 * property tree for them. fromWidgetInfo starts from defaultProperties and overwrites what the
 * record holds; toWidgetInfo builds a record back from the keys. Each leaves the kind's own fields
 * to a hook, readOwnDesign or writeOwnDesign, that the concrete factory supplies. The widget type,
 * looks and parameter flag given to the constructor choose the branches and are const, so calls
 * leave no state behind in the object. Many rules also turn on whether the controller is a touch
 * panel.
 */
#include "View/Widgets/ButtonFactory.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Properties/PropertiesTreeItem.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Widgets/Button.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/StyleKeyLists.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetRecordFields.h"

#include <algorithm>

namespace {

// The one controller type with rules of its own here; the others are treated alike.
constexpr int touchPanel = 2;

// The list is built on the first call and lives for the rest of the run, so the reference stays
// valid.
const IWidgetFactory::KeyList& labelKeys()
{
    static const IWidgetFactory::KeyList keys {WIDGET_LABEL_FONT,       WIDGET_LABEL_VISIBLE,   WIDGET_LABEL_TEXT,
                                               WIDGET_LABEL_COLOR,      WIDGET_LABEL_VALIGNMENT, WIDGET_LABEL_HALIGNMENT,
                                               WIDGET_LABEL_POSITION,   WIDGET_LABEL_MARGIN};
    return keys;
}

bool contains(const IWidgetFactory::KeyList& keys, IWidgetFactory::Key key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string textOf(const DictionaryType& properties, DictionaryType::Key key)
{
    return anyCastStringOrEmpty(properties.get(key));
}

// One look's background keys (on or off) from a background record.
void readBackground(DictionaryType& properties, const BackgroundInfo* background, bool on)
{
    // Set even when there is no background. A null background, image or colour leaves its keys at
    // what the dictionary already holds, which in fromWidgetInfo are the defaults.
    properties.set(on ? WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE : WIDGET_APPEARANCE_BUTTON_OFFIMAGEVISIBLE, 0, true);
    if (!background)
        return;
    if (const ImageInfoRef* image = background->Image.get()) {
        // The image key holds a pair, the image type and the id as an int, so a reader has to cast
        // to that same pair type.
        properties.set(on ? WIDGET_APPEARANCE_BUTTON_ONIMAGE : WIDGET_APPEARANCE_BUTTON_OFFIMAGE, 0,
                       std::make_pair(image->getImageType(), int(image->ImageId)));
        properties.set(on ? WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE : WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE,
                       0, image->getExpansionMode());
    }
    if (background->Color)
        properties.set(on ? WIDGET_APPEARANCE_ONCOLOR : WIDGET_APPEARANCE_OFFCOLOR, 0,
                       colorInfoToDictionary(*background->Color));
}

// The on text, or (`offFromOn` false) the off text, into the off keys.
void readTexts(DictionaryType& properties, const WidgetTextInfo& text, bool oneLook)
{
    properties.set(WIDGET_TEXT_FONT, 0, Common::fontWithFallback(text.FontDescription));
    properties.set(WIDGET_TEXT_ONVISIBLE, 0, text.OnTextVisible);
    properties.set(WIDGET_TEXT_ONTEXT, 0, text.OnText);
    if (text.OnTextColor)
        properties.set(WIDGET_TEXT_ONCOLOR, 0, colorInfoToDictionary(*text.OnTextColor));
    properties.set(WIDGET_TEXT_VALIGNMENT, 0, text.getVerticalAlignment());
    properties.set(WIDGET_TEXT_HALIGNMENT, 0, text.getHorizontalAlignment());
    properties.set(WIDGET_APPEARANCE_DIRECTION_2, 0, text.getDirection());
    // A one-look button shows one text, so with oneLook true the on values are copied to the off
    // keys and both sets agree whichever is read.
    properties.set(WIDGET_TEXT_OFFVISIBLE, 0, oneLook ? text.OnTextVisible : text.OffTextVisible);
    properties.set(WIDGET_TEXT_OFFTEXT, 0, oneLook ? text.OnText : text.OffText);
    // Without a colour in the record the off colour key is left alone, as the on colour is above.
    const ColorInfo* offColor = oneLook ? text.OnTextColor.get() : text.OffTextColor.get();
    if (offColor)
        properties.set(WIDGET_TEXT_OFFCOLOR, 0, colorInfoToDictionary(*offColor));
}

} // namespace

ButtonFactory::ButtonFactory(std::string typeId, int widgetType, Looks looks, bool hasParameters)
    : m_typeId(std::move(typeId))
    , m_widgetType(widgetType)
    , m_looks(looks)
    , m_hasParameters(hasParameters)
{
}

// Builds up in layers: the common button keys, the type id, the parameter keys if the kind has
// parameters, then the kind's own keys. The own keys come last so that a kind can replace a common
// default. The controller type is ignored here.
DictionaryType ButtonFactory::defaultProperties(int)
{
    using namespace DefaultWidgetProperties;
    DictionaryType properties = buttonProperties();
    properties.set(WIDGET_GENERAL_TYPE, 0, m_typeId);
    if (m_hasParameters)
        setDefaultValues({WIDGET_CONTROL_DEVICEID, WIDGET_CONTROL_PARAMETERADDRESS, WIDGET_CONTROL_COMPONENTLABEL,
                          WIDGET_CONTROL_BEHAVIOR, WIDGET_CONTROL_PARAMETERID},
                         properties);
    addOwnDefaults(properties);
    return properties;
}

DictionaryType ButtonFactory::completeProperties(const DictionaryType& given)
{
    DictionaryType complete = DefaultWidgetProperties::completedProperties(
        defaultProperties(touchPanel), given, [this](Key key) { return isKeyUnsupported(touchPanel, key); });
    // Normalised after the merge, so the font is treated the same whether it was given or came
    // from the defaults.
    complete.set(WIDGET_TEXT_FONT, 0, Common::normalizeFontString(textOf(complete, WIDGET_TEXT_FONT)));
    return complete;
}

// Each hidden key is also unsupported, but not the reverse: a key reported only by
// isOwnKeyUnsupported is not hidden by this class. On controllers other than the touch panel the
// second test is skipped.
bool ButtonFactory::isKeyUnsupported(int controllerType, Key key) const
{
    return isKeyHidden(controllerType, key) || (controllerType == touchPanel && isOwnKeyUnsupported(key));
}

bool ButtonFactory::isKeyHidden(int controllerType, Key key) const
{
    if (controllerType != touchPanel)
        return false;
    return key == WIDGET_GENERAL_TYPE || key == WIDGET_GENERAL_VISIBLE || key == WIDGET_GENERAL_READONLY ||
           contains(labelKeys(), key);
}

// A result of 2 gives separate on and off items, 1 gives a single set, and another value such as
// -1 gives neither in addLookItems. The dictionary is unused here but lets an override decide by
// the current values.
int ButtonFactory::treeLooks(const DictionaryType&) const
{
    return m_looks == Looks::Two ? 2 : 1;
}

// The calls build the tree in sequence, and addControlItems and addLookItems rely on the group
// opened just before them. addLookItems also opens the text group, so the label group has to come
// after it.
PropertyTreeLayout ButtonFactory::createPropertyTree(int controllerType, const DictionaryType& properties)
{
    PropertyTreeLayout tree;
    tree.group(GROUP_GENERAL).item(WIDGET_GENERAL_NAME).item(WIDGET_GENERAL_TYPE);
    // A direct-set button gets both the visible and the read-only item on any controller, an
    // on/off button gets both except on a touch panel. The remaining kinds get only the visible
    // item, and not on a touch panel.
    if (controllerType != touchPanel || m_widgetType == WIDGETTYPE_DIRECTSETBUTTON) {
        tree.item(WIDGET_GENERAL_VISIBLE);
        if (m_widgetType == WIDGETTYPE_ONOFFBUTTON || m_widgetType == WIDGETTYPE_DIRECTSETBUTTON)
            tree.item(WIDGET_GENERAL_READONLY);
    }
    tree.group(GROUP_CONTROL);
    addControlItems(tree, controllerType, properties);
    tree.group(GROUP_APPEARANCE);
    for (const Key key : {WIDGET_APPEARANCE_POSITIONX, WIDGET_APPEARANCE_POSITIONY, WIDGET_APPEARANCE_SIZEWIDTH,
                          WIDGET_APPEARANCE_SIZEHEIGHT, WIDGET_APPEARANCE_LOCKASPECTRATIO, WIDGET_APPEARANCE_SHAPE,
                          WIDGET_APPEARANCE_CORNERRADIUS, WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR,
                          WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_GRADIENTSTYLE})
        tree.item(key);
    addLookItems(tree, controllerType, treeLooks(properties));
    // The same condition as for the visible item: label items are left out on a touch panel except
    // for the direct-set button.
    if (controllerType != touchPanel || m_widgetType == WIDGETTYPE_DIRECTSETBUTTON)
        tree.group(GROUP_LABEL)
            .item(WIDGET_LABEL_VISIBLE)
            .item(WIDGET_LABEL_TEXT)
            .item(WIDGET_LABEL_FONT)
            .item(WIDGET_LABEL_COLOR)
            .item(WIDGET_LABEL_POSITION)
            .item(WIDGET_LABEL_ALIGNMENT)
            .item(WIDGET_LABEL_MARGIN);
    return tree;
}

// The look items of the appearance group, then the text group.
void ButtonFactory::addLookItems(PropertyTreeLayout& tree, int controllerType, int looks) const
{
    if (looks == 2) {
        tree.item(WIDGET_APPEARANCE_ONCOLOR)
            .item(WIDGET_APPEARANCE_BUTTON_ONIMAGE)
            .item(WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE)
            .item(WIDGET_APPEARANCE_OFFCOLOR)
            .item(WIDGET_APPEARANCE_BUTTON_OFFIMAGE)
            .item(WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE);
    } else if (looks == 1) {
        // A single look is edited through the on keys, shown under labels that do not speak of on
        // or off. The off keys get no items.
        tree.item(WIDGET_APPEARANCE_ONCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_COLOR")
            .item(WIDGET_APPEARANCE_BUTTON_ONIMAGE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_IMAGE")
            .item(WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE,
                  "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_IMAGEEXPANSIONMODE");
    }
    tree.item(WIDGET_APPEARANCE_EFFECTTYPE);
    tree.group(GROUP_TEXT);
    if (looks == 2) {
        tree.item(WIDGET_TEXT_FONT).item(WIDGET_TEXT_ONVISIBLE).item(WIDGET_TEXT_ONTEXT).item(WIDGET_TEXT_ONCOLOR);
        // On a touch panel an on/off button still gets its off colour and image items above, but
        // no items for an off text.
        if (!(controllerType == touchPanel && m_widgetType == WIDGETTYPE_ONOFFBUTTON))
            tree.item(WIDGET_TEXT_OFFVISIBLE).item(WIDGET_TEXT_OFFTEXT).item(WIDGET_TEXT_OFFCOLOR);
    } else if (looks == 1) {
        tree.item(WIDGET_TEXT_ONVISIBLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_VISIBLE")
            .item(WIDGET_TEXT_ONTEXT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_TEXT")
            .item(WIDGET_TEXT_FONT)
            .item(WIDGET_TEXT_ONCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_COLOR");
    }
    // Alignment and direction are shared by both looks, so they are added whatever the value of
    // looks.
    tree.item(WIDGET_TEXT_VALIGNMENT).item(WIDGET_TEXT_HALIGNMENT).item(WIDGET_APPEARANCE_DIRECTION_2);
}

void ButtonFactory::addParameterBlock(PropertyTreeLayout& tree)
{
    tree.item(WIDGET_CONTROL_MODEL)
        .item(WIDGET_CONTROL_DEVICEIDENTIFIER)
        .item(WIDGET_CONTROL_PARAMETERADDRESS)
        .itemsOf(PropertiesTreeItem::addChildrenForKeyRange);
}

std::unique_ptr<IWidget> ButtonFactory::createWidget(const DictionaryType& properties, bool operate)
{
    return std::make_unique<Button>(properties, operate, false);
}

const IWidgetFactory::TextList& ButtonFactory::borderStyles()
{
    return DefaultWidgetProperties::buttonBorderStyles();
}

const IWidgetFactory::TextList& ButtonFactory::templateNames()
{
    static const TextList standard {"Standard"};
    // An empty list, so that a page-control button offers no template. Both lists are static
    // because a reference to one of them is returned.
    static const TextList none;
    return m_widgetType == WIDGETTYPE_PAGECONTROLBUTTON ? none : standard;
}

const IWidgetFactory::KeyList& ButtonFactory::styleKeys()
{
    return m_looks == Looks::Two ? StyleKeyLists::buttonStyleKeys() : StyleKeyLists::commonStyleKeys();
}

std::string ButtonFactory::widgetTypeName(const DictionaryType& properties)
{
    return widgetTypeOf(properties);
}

void ButtonFactory::readParameters(DictionaryType& properties, const WidgetInfo& widget)
{
    // readParameterProperties takes a count, which is not needed here and is dropped.
    int count = 0;
    readParameterProperties(properties, widget, count);
}

// Reads the record over a full set of defaults, so a part the record lacks, such as a null
// background or text, still has its keys in the result.
DictionaryType ButtonFactory::fromWidgetInfo(int controllerType, const WidgetInfo& widget)
{
    DictionaryType properties = defaultProperties(controllerType);
    WidgetRecordFields::read(properties, widget, true);
    WidgetRecordFields::readLabel(properties, widget);
    // The cast gives null both for a missing design and for one that is not a button design. The
    // result then has the common and label fields over the defaults, and readOwnDesign is not
    // called.
    const auto* design = dynamic_cast<const BaseButtonWidgetInfo*>(widget.design());
    if (!design)
        return properties;
    WidgetRecordFields::readOutline(properties, *design);
    properties.set(WIDGET_APPEARANCE_EFFECTTYPE, 0, design->getEffect());
    readBackground(properties, design->On.get(), true);
    // A one-look button reads its on background a second time into the off keys, so the two looks
    // are equal in the dictionary.
    readBackground(properties, m_looks == Looks::Two ? design->Off.get() : design->On.get(), false);
    if (design->Text)
        readTexts(properties, *design->Text, m_looks == Looks::One);
    // Runs after the shared fields, so what a kind reads here wins over them. It is called even
    // when the record has no text.
    readOwnDesign(properties, widget);
    return properties;
}

// Creates the record for the kind and fills it from the keys. The concrete design comes from
// writeOwnDesign and the shared fields are then set through its base class, so an override need
// not write them.
std::unique_ptr<WidgetInfo> ButtonFactory::toWidgetInfo(const DictionaryType& properties)
{
    auto widget = std::make_unique<WidgetInfo>(m_widgetType);
    WidgetRecordFields::write(*widget, properties, true);
    widget->setWidgetLabelInfo(widgetLabelInfoFromDictionary(properties));
    // An override has to return a record, never null, because the design is used directly from the
    // next line on.
    std::unique_ptr<BaseButtonWidgetInfo> design = writeOwnDesign(properties);
    design->ShapeType = shapeFromString(textOf(properties, WIDGET_APPEARANCE_SHAPE));
    design->ShapePolygonPoints = textOf(properties, WIDGET_APPEARANCE_SHAPEPOINTS);
    design->CornerRadius = anyCastIntOrZero(properties.get(WIDGET_APPEARANCE_CORNERRADIUS));
    design->Gradation = gradientFromString(textOf(properties, WIDGET_APPEARANCE_GRADIENTSTYLE));
    // The converter hands over a pointer that reset takes ownership of; the same holds for the
    // backgrounds, the text and the parameters below.
    design->Border.reset(borderInfoFromDictionary(properties, WIDGET_APPEARANCE_BORDERWIDTH,
                                                  WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR));
    design->On.reset(backgroundInfoFromDictionary(properties, WIDGET_APPEARANCE_ONCOLOR,
                                                  WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE,
                                                  WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE,
                                                  WIDGET_APPEARANCE_BUTTON_ONIMAGE));
    // Written from the off keys for one-look kinds too. fromWidgetInfo does not read it back for
    // them but copies the on look, so a differing off value does not survive a round trip.
    design->Off.reset(backgroundInfoFromDictionary(properties, WIDGET_APPEARANCE_OFFCOLOR,
                                                   WIDGET_APPEARANCE_BUTTON_OFFIMAGEVISIBLE,
                                                   WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE,
                                                   WIDGET_APPEARANCE_BUTTON_OFFIMAGE));
    design->Text.reset(widgetTextInfoFromDictionary(properties));
    design->Effect = effectFromString(textOf(properties, WIDGET_APPEARANCE_EFFECTTYPE));
    // The move empties the local pointer, so every design field has to be set before this line.
    widget->setDesign(std::move(design));
    // Kinds without parameters leave Parameter as the WidgetInfo constructor set it.
    if (m_hasParameters)
        widget->Parameter.reset(widgetParamInfoFromDictionary(properties));
    return widget;
}
