/*
 * Describes the image kind to the rest of the program and converts its data between three forms:
 * the default dictionary, a dictionary in use and the project's widget record. Both ways of
 * building a dictionary start from defaultProperties() and overlay what is given, so a value the
 * source lacks keeps its default. The type id, record type and design object come from three
 * virtual methods, which lets a derived kind reuse the conversions under its own identity. The
 * factory itself holds no state of a widget.
 */
#include "View/Widgets/ImageFactory.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Designs/ImageWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Image.h"
#include "View/Widgets/StyleKeyLists.h"
#include "View/Widgets/WidgetRecordFields.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

namespace {

const char* const imageTypeId = "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_IMAGE";
constexpr int touchPanel = 2;

std::string textOf(const DictionaryType& properties, DictionaryType::Key key)
{
    return anyCastStringOrEmpty(properties.get(key));
}

bool boolOf(const DictionaryType& properties, DictionaryType::Key key)
{
    return anyCastBoolOrFalse(properties.get(key));
}

// Overlays the design on a dictionary that already holds the defaults. writeDesign() is the mirror
// image, so a field added to one needs its line in the other, or it is lost on a round trip.
void readDesign(DictionaryType& properties, const ImageWidgetInfo& design)
{
    WidgetRecordFields::readOutline(properties, design, design.BackgroundColor.get());
    properties.set(WIDGET_APPEARANCE_EFFECTTYPE, 0, design.getEffect());
    properties.set(WIDGET_TEXT_FONT, 0, Common::fontWithFallback(design.FontDescription));
    properties.set(WIDGET_TEXT_ONVISIBLE, 0, design.TextVisible);
    properties.set(WIDGET_TEXT_ONTEXT, 0, design.Text);
    // A design without a text colour leaves the default colour in place.
    if (design.TextColor)
        properties.set(WIDGET_TEXT_ONCOLOR, 0, colorInfoToDictionary(*design.TextColor));
    properties.set(WIDGET_TEXT_VALIGNMENT, 0, design.getVerticalAlignment());
    properties.set(WIDGET_TEXT_HALIGNMENT, 0, design.getHorizontalAlignment());
    properties.set(WIDGET_APPEARANCE_DIRECTION_2, 0, design.getDirection());
}

void writeDesign(ImageWidgetInfo* design, const DictionaryType& properties)
{
    WidgetRecordFields::writeOutline(*design, design->BackgroundColor, properties);
    design->Effect = effectFromString(textOf(properties, WIDGET_APPEARANCE_EFFECTTYPE));
    design->FontDescription = textOf(properties, WIDGET_TEXT_FONT);
    design->TextVisible = boolOf(properties, WIDGET_TEXT_ONVISIBLE);
    design->Text = textOf(properties, WIDGET_TEXT_ONTEXT);
    // The design's smart pointer takes over the colour object made here.
    design->TextColor.reset(colorInfoFromDictionary(properties, WIDGET_TEXT_ONCOLOR));
    design->VerticalAlignment = vAlignmentFromString(textOf(properties, WIDGET_TEXT_VALIGNMENT));
    design->HorizontalAlignment = hAlignmentFromString(textOf(properties, WIDGET_TEXT_HALIGNMENT));
    design->Direction = directionFromString(textOf(properties, WIDGET_APPEARANCE_DIRECTION_2));
}

} // namespace

// Built on the first call and kept until the program ends. The constructor is protected, so other
// code has to come through here, while a derived factory can still be built.
ImageFactory& ImageFactory::instance()
{
    static ImageFactory factory;
    return factory;
}

DictionaryType ImageFactory::defaultProperties(int)
{
    using namespace DefaultWidgetProperties;
    // typeId() is virtual, so a derived kind gets its own type in the defaults. The controller
    // type is ignored: the defaults are the same for all controllers.
    DictionaryType properties = generalProperties(typeId());
    setLengthProperty(WIDGET_APPEARANCE_SIZEWIDTH, properties, 1.59);
    setLengthProperty(WIDGET_APPEARANCE_SIZEHEIGHT, properties, 1.59);
    for (const Key key : StyleKeyLists::outlineStyleKeys())
        setDefaultValue(key, properties);
    properties.set(WIDGET_TEXT_FONT, 0, defaultFontDescription());
    setDefaultValues({WIDGET_TEXT_ONVISIBLE, WIDGET_TEXT_ONTEXT, WIDGET_TEXT_ONCOLOR, WIDGET_TEXT_VALIGNMENT,
                      WIDGET_TEXT_HALIGNMENT, WIDGET_APPEARANCE_DIRECTION_2},
                     properties);
    return properties;
}

DictionaryType ImageFactory::completeProperties(const DictionaryType& given)
{
    // isKeyUnsupported() names the type and visibility keys for the touch panel alone. That
    // constant is therefore passed whatever controller is shown; with another type, the given type
    // and visibility would replace the defaults.
    DictionaryType complete = DefaultWidgetProperties::completedProperties(
        defaultProperties(0), given, [this](Key key) { return isKeyUnsupported(touchPanel, key); });
    // Done after the merge, so that a given font and the default font both end up in the
    // normalised form.
    complete.set(WIDGET_TEXT_FONT, 0,
                 Common::normalizeFontString(anyCastStringOrEmpty(complete.get(WIDGET_TEXT_FONT))));
    return complete;
}

bool ImageFactory::isKeyUnsupported(int controllerType, Key key) const
{
    // For example, the visibility key gives true for controller type 2 and false for type 1.
    return controllerType == touchPanel && (key == WIDGET_GENERAL_TYPE || key == WIDGET_GENERAL_VISIBLE);
}

bool ImageFactory::isKeyHidden(int controllerType, Key key) const
{
    // Both questions share one answer, so a key added to the unsupported ones also disappears from
    // the style key list.
    return isKeyUnsupported(controllerType, key);
}

PropertyTreeLayout ImageFactory::createPropertyTree(int controllerType, const DictionaryType&)
{
    // Items go into the group opened last, so the order of the calls is the order in the editor.
    // An image has a single state, and its ON keys therefore carry text ids of their own that
    // speak of a plain colour, image or text.
    PropertyTreeLayout tree;
    tree.group(GROUP_GENERAL).item(WIDGET_GENERAL_NAME).item(WIDGET_GENERAL_TYPE);
    // Follows the same rule as isKeyUnsupported() for this key; keep the two in step. It has to
    // come before the next group is opened.
    if (controllerType != touchPanel)
        tree.item(WIDGET_GENERAL_VISIBLE);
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
        .item(WIDGET_APPEARANCE_ONCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_COLOR")
        .item(WIDGET_APPEARANCE_BUTTON_ONIMAGE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_IMAGE")
        .item(WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE,
              "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_IMAGEEXPANSIONMODE")
        .item(WIDGET_APPEARANCE_EFFECTTYPE);
    tree.group(GROUP_TEXT)
        .item(WIDGET_TEXT_ONVISIBLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_VISIBLE")
        .item(WIDGET_TEXT_ONTEXT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_TEXT")
        .item(WIDGET_TEXT_FONT)
        .item(WIDGET_TEXT_ONCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_COLOR")
        .item(WIDGET_TEXT_VALIGNMENT)
        .item(WIDGET_TEXT_HALIGNMENT)
        .item(WIDGET_APPEARANCE_DIRECTION_2);
    return tree;
}

std::unique_ptr<IWidget> ImageFactory::createWidget(const DictionaryType& properties, bool operate)
{
    return std::make_unique<Image>(properties, operate);
}

const IWidgetFactory::TextList& ImageFactory::borderStyles()
{
    return DefaultWidgetProperties::buttonBorderStyles();
}

const IWidgetFactory::TextList& ImageFactory::templateNames()
{
    // The caller gets a reference, so even the empty list must outlive the call.
    static const TextList none;
    return none;
}

const IWidgetFactory::KeyList& ImageFactory::styleKeys()
{
    static const KeyList keys = StyleKeyLists::withGroups(StyleKeyLists::outlineStyleKeys(),
                                                          {&StyleKeyLists::textStyleKeys()});
    return keys;
}

std::string ImageFactory::widgetTypeName(const DictionaryType& properties)
{
    return widgetTypeOf(properties);
}

DictionaryType ImageFactory::fromWidgetInfo(int controllerType, const WidgetInfo& widget)
{
    // Later steps overwrite earlier ones: defaults, then the fields common to widget records, then
    // the design. The cast below gives null for an absent design as well as for one of another
    // type, and the design's keys then keep their defaults.
    DictionaryType properties = defaultProperties(controllerType);
    WidgetRecordFields::read(properties, widget, true);
    // The design of the record's own type: an image's, or a kind built on it.
    if (const auto* design = dynamic_cast<const ImageWidgetInfo*>(widget.design()))
        readDesign(properties, *design);
    return properties;
}

std::unique_ptr<WidgetInfo> ImageFactory::toWidgetInfo(const DictionaryType& properties)
{
    // recordType() and newDesign() are virtual and must be overridden as a pair, so that the
    // record's type number and its design object belong to the same kind.
    auto widget = std::make_unique<WidgetInfo>(recordType());
    WidgetRecordFields::write(*widget, properties, true);
    std::unique_ptr<ImageWidgetInfo> design = newDesign();
    // The design is filled before it is moved into the record, since the local pointer is null
    // afterwards.
    writeDesign(design.get(), properties);
    widget->setDesign(std::move(design));
    return widget;
}

std::string ImageFactory::typeId() const
{
    return imageTypeId;
}

int ImageFactory::recordType() const
{
    return WIDGETTYPE_IMAGE;
}

// A derived kind may return a subclass of ImageWidgetInfo; the cast in fromWidgetInfo() accepts
// that as well.
std::unique_ptr<ImageWidgetInfo> ImageFactory::newDesign() const
{
    return std::make_unique<ImageWidgetInfo>();
}
