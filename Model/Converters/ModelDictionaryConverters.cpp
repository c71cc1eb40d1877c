/*
 * Copies model records into property dictionaries and back. Small typed helpers do the reading,
 * and writing puts a default record in place of a missing one, so partly filled input passes
 * through in both directions. A page is the outermost record: its conversion calls those for
 * background, grid and colour, then hands whole widgets to the converter installed in
 * ConverterServices. The two directions share no table of fields, so a key or value type changed
 * on one side must be changed on the other as well.
 */
#include "Model/Converters/ModelDictionaryConverters.h"

#include "Model/Converters/ConverterServices.h"
#include "Model/Converters/WidgetTypeNames.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeyTable.h"
#include "Model/PropertyKeys.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

int intOf(const DictionaryType& dictionary, PropertyKey key)
{
    return anyCastIntOrZero(dictionary.get(key));
}

bool boolOf(const DictionaryType& dictionary, PropertyKey key)
{
    return anyCastBoolOrFalse(dictionary.get(key));
}

std::string textOf(const DictionaryType& dictionary, PropertyKey key)
{
    return anyCastStringOrEmpty(dictionary.get(key));
}

// The record a model object holds, or a default one when it holds none, so
// that writing a partly built record never dereferences null.
template <class T>
const T& recordOrDefault(const Owned<T>& record)
{
    // One default per record type, made on first use and shared by all later calls; the reference
    // returned for a missing record therefore stays valid.
    static const T fallback;
    return record ? *record : fallback;
}

// Reads the image pair into the reference; Enable and ExpansionMode are left
// to the caller.
void readImagePair(ImageInfoRef& image, const DictionaryType& dictionary, PropertyKey imageKey)
{
    // The type name comes first and the id second. A missing key gives an empty name and id 0, so
    // the type becomes whatever imageTypeFromString returns for empty text.
    const auto pair = anyCastStringIntPairOrEmpty(dictionary.get(imageKey));
    image.ImageType = imageTypeFromString(pair.first);
    image.ImageId = pair.second;
}

// Builds the pair that readImagePair takes apart, in the same order.
std::pair<std::string, int> imagePairOf(const ImageInfoRef& image)
{
    return {imageTypeToString(image.ImageType), image.ImageId};
}

// The keys of one label group; the caption and the value label use the same
// fields under different keys.
struct LabelKeys
{
    // Both callers fill this struct by position and the fields share one type, so reordering them
    // would compile and silently read the wrong keys.
    PropertyKey visible;
    PropertyKey font;
    PropertyKey color;
    PropertyKey position;
    PropertyKey margin;
    PropertyKey verticalAlignment;
    PropertyKey horizontalAlignment;
};

// Fills the fields that both kinds of label have. Text is left alone, since LabelKeys has no key
// for it; the caption's reader sets it afterwards.
void readLabel(WidgetLabelInfo& label, const DictionaryType& dictionary, const LabelKeys& keys)
{
    label.Visible = boolOf(dictionary, keys.visible);
    label.FontDescription = textOf(dictionary, keys.font);
    label.TextColor.reset(colorInfoFromDictionary(dictionary, keys.color));
    label.Position = labelPositionFromString(textOf(dictionary, keys.position));
    label.Margin = intOf(dictionary, keys.margin);
    label.VerticalAlignment = vAlignmentFromString(textOf(dictionary, keys.verticalAlignment));
    label.HorizontalAlignment = hAlignmentFromString(textOf(dictionary, keys.horizontalAlignment));
}

// Slot i of a parameter key; a key that is missing altogether gives the
// default of the property-key table.
boost::any parameterSlot(const DictionaryType& dictionary, PropertyKey key, unsigned slot)
{
    // The number of slots comes from the address key alone, so the device id, parameter id or
    // component label key can be absent while slots are still being filled.
    return dictionary.contains(key) ? dictionary.get(key, slot) : Common::propertyDefaultValue(key);
}

void readParameterSlot(WidgetParamInfoPerParam& parameter, const DictionaryType& dictionary, unsigned slot,
                       const IParameterAddressPolicy& policy)
{
    // Must come before the address: the policy is asked about the DeviceId stored here.
    parameter.DeviceId = deviceIdFromPropertyValue(parameterSlot(dictionary, WIDGET_CONTROL_DEVICEID, slot));
    parameter.ParameterId = anyCastStringOrEmpty(parameterSlot(dictionary, WIDGET_CONTROL_PARAMETERID, slot));
    parameter.ComponentLabel = anyCastStringOrEmpty(parameterSlot(dictionary, WIDGET_CONTROL_COMPONENTLABEL, slot));
    // Two lookups: device id to model name, then model name to yes or no. With
    // DefaultParameterAddressPolicy the name is empty and matches neither of its two models, so
    // `addressed` is false and Address becomes the empty text.
    const bool addressed = policy.isSystemWidgetType(policy.deviceModelName(parameter.DeviceId));
    parameter.Address =
        addressed ? anyCastStringOrEmpty(parameterSlot(dictionary, WIDGET_CONTROL_PARAMETERADDRESS, slot)) : "";
}

bool isEmptyDictionary(const DictionaryType& dictionary)
{
    bool empty = true;
    // One visited key is enough to count as filled, whatever its value: a dictionary that holds
    // only a zero is not empty.
    dictionary.forEachFirstValue([&empty](DictionaryType::Key, const boost::any&) { empty = false; });
    return empty;
}

void writePageBackground(DictionaryType& dictionary, const BackgroundInfo& background)
{
    // A missing image or colour is written from a default record, so all four background keys are
    // set in any case.
    const ImageInfoRef& image = recordOrDefault(background.Image);
    dictionary.set(PAGE_BACKGROUND_COLOR, 0, colorInfoToDictionary(recordOrDefault(background.Color)));
    // Written as true whatever the image's Enable says; imageInfoRefFromDictionary ignores this
    // key and enables the reference itself.
    dictionary.set(PAGE_BACKGROUND_IMAGEVISIBLE, 0, true);
    dictionary.set(PAGE_BACKGROUND_IMAGEEXPANSIONMODE, 0, expansionModeToString(image.ExpansionMode));
    dictionary.set(PAGE_BACKGROUND_IMAGE, 0, imagePairOf(image));
}

void writePageGrid(DictionaryType& dictionary, const GridInfo& grid)
{
    dictionary.set(PAGE_GRID_DOTCOLOR, 0, colorInfoToDictionary(recordOrDefault(grid.Color)));
    dictionary.set(PAGE_GRID_CELLWIDTH, 0, int(grid.CellWidth));
    dictionary.set(PAGE_GRID_SNAPENABLE, 0, grid.Snap);
}

void readPageGlobal(PageGlobal& global, const DictionaryType& dictionary)
{
    global.Background.reset(backgroundInfoFromDictionary(dictionary, PAGE_BACKGROUND_COLOR,
                                                         PAGE_BACKGROUND_IMAGEVISIBLE,
                                                         PAGE_BACKGROUND_IMAGEEXPANSIONMODE, PAGE_BACKGROUND_IMAGE));
    // The grid is filled in place while the background is replaced, so `global` must arrive with a
    // Grid. The only caller passes the PageGlobal of a newly made PageInfo.
    global.Grid->CellWidth = intOf(dictionary, PAGE_GRID_CELLWIDTH);
    global.Grid->Color.reset(colorInfoFromDictionary(dictionary, PAGE_GRID_DOTCOLOR));
    global.Grid->Snap = boolOf(dictionary, PAGE_GRID_SNAPENABLE);
    global.Width = intOf(dictionary, PAGE_SIZE_WIDTH);
    global.Height = intOf(dictionary, PAGE_SIZE_HEIGHT);
    global.Comment = textOf(dictionary, PAGE_COMMENT);
}

} // namespace

DictionaryType colorInfoToDictionary(const ColorInfo& color)
{
    DictionaryType dictionary;
    // The cast decides the type held in the dictionary. intOf reads a value of another type as 0,
    // so storing the field's own type could lose the component.
    dictionary.set(COLOR_RED, 0, int(color.Red));
    dictionary.set(COLOR_GREEN, 0, int(color.Green));
    dictionary.set(COLOR_BLUE, 0, int(color.Blue));
    dictionary.set(COLOR_ALPHA, 0, int(color.Alpha));
    return dictionary;
}

std::unique_ptr<ColorInfo> colorInfoFromDictionary(const DictionaryType& dictionary, PropertyKey colorKey)
{
    // If the key is missing, this nested dictionary is empty and all four components read as 0:
    // the result is ColorInfo(0, 0, 0, 0), not null.
    const DictionaryType color = anyCastDictionaryOrEmpty(dictionary.get(colorKey));
    return std::make_unique<ColorInfo>(intOf(color, COLOR_RED), intOf(color, COLOR_GREEN), intOf(color, COLOR_BLUE),
                                       intOf(color, COLOR_ALPHA));
}

std::unique_ptr<BorderInfo> borderInfoFromDictionary(const DictionaryType& dictionary, PropertyKey widthKey,
                                                     PropertyKey styleKey, PropertyKey colorKey)
{
    auto border = std::make_unique<BorderInfo>();
    border->Size = intOf(dictionary, widthKey);
    border->Type = borderStyleFromString(textOf(dictionary, styleKey));
    border->Color.reset(colorInfoFromDictionary(dictionary, colorKey));
    return border;
}

std::unique_ptr<ImageInfoRef> imageInfoRefFromDictionary(const DictionaryType& dictionary, PropertyKey,
                                                         PropertyKey expansionModeKey, PropertyKey imageKey)
{
    auto image = std::make_unique<ImageInfoRef>();
    image->Enable = true;
    image->ExpansionMode = expansionModeFromString(textOf(dictionary, expansionModeKey));
    readImagePair(*image, dictionary, imageKey);
    return image;
}

std::unique_ptr<BackgroundInfo> backgroundInfoFromDictionary(const DictionaryType& dictionary,
                                                             PropertyKey colorKey, PropertyKey imageVisibleKey,
                                                             PropertyKey expansionModeKey, PropertyKey imageKey)
{
    auto background = std::make_unique<BackgroundInfo>();
    // Colour and image are both created even when none of the keys exist, so a background made
    // here has neither part null.
    background->Color.reset(colorInfoFromDictionary(dictionary, colorKey));
    background->Image.reset(imageInfoRefFromDictionary(dictionary, imageVisibleKey, expansionModeKey, imageKey));
    return background;
}

std::unique_ptr<ScaleInfo> scaleInfoFromDictionary(const DictionaryType& dictionary)
{
    auto scale = std::make_unique<ScaleInfo>();
    scale->Position = scalePositionFromString(textOf(dictionary, WIDGET_SCALE_POSITION));
    scale->Width = intOf(dictionary, WIDGET_SCALE_WIDTH);
    scale->Color.reset(colorInfoFromDictionary(dictionary, WIDGET_SCALE_COLOR));
    scale->ValueVisible = boolOf(dictionary, WIDGET_SCALE_VALUEVISIBLE);
    scale->ValueFont = textOf(dictionary, WIDGET_SCALE_VALUEFONTDESCRIPTION);
    scale->ValueColor.reset(colorInfoFromDictionary(dictionary, WIDGET_SCALE_VALUEFONTCOLOR));
    // The image that came with the new ScaleInfo is changed in place, not replaced. No scale key
    // carries an expansion mode, so replacing the image would also mean setting that mode here.
    scale->Image->Enable = true;
    readImagePair(*scale->Image, dictionary, WIDGET_SCALE_IMAGE);
    return scale;
}

std::unique_ptr<WidgetLabelInfo> widgetLabelInfoFromDictionary(const DictionaryType& dictionary)
{
    auto label = std::make_unique<WidgetLabelInfo>();
    // The keys follow the field order of LabelKeys, with vertical alignment before horizontal.
    readLabel(*label, dictionary,
              {WIDGET_LABEL_VISIBLE, WIDGET_LABEL_FONT, WIDGET_LABEL_COLOR, WIDGET_LABEL_POSITION, WIDGET_LABEL_MARGIN,
               WIDGET_LABEL_VALIGNMENT, WIDGET_LABEL_HALIGNMENT});
    label->Text = textOf(dictionary, WIDGET_LABEL_TEXT);
    return label;
}

std::unique_ptr<WidgetValueLabelInfo> widgetValueLabelInfoFromDictionary(const DictionaryType& dictionary)
{
    auto label = std::make_unique<WidgetValueLabelInfo>();
    readLabel(*label, dictionary,
              {WIDGET_VALUELABEL_VISIBLE, WIDGET_VALUELABEL_FONT, WIDGET_VALUELABEL_COLOR, WIDGET_VALUELABEL_POSITION,
               WIDGET_VALUELABEL_MARGIN, WIDGET_VALUELABEL_VALIGNMENT, WIDGET_VALUELABEL_HALIGNMENT});
    return label;
}

std::unique_ptr<WidgetTextInfo> widgetTextInfoFromDictionary(const DictionaryType& dictionary)
{
    auto text = std::make_unique<WidgetTextInfo>();
    text->FontDescription = textOf(dictionary, WIDGET_TEXT_FONT);
    text->OffTextVisible = boolOf(dictionary, WIDGET_TEXT_OFFVISIBLE);
    text->OffText = textOf(dictionary, WIDGET_TEXT_OFFTEXT);
    text->OffTextColor.reset(colorInfoFromDictionary(dictionary, WIDGET_TEXT_OFFCOLOR));
    text->OnTextVisible = boolOf(dictionary, WIDGET_TEXT_ONVISIBLE);
    text->OnText = textOf(dictionary, WIDGET_TEXT_ONTEXT);
    text->OnTextColor.reset(colorInfoFromDictionary(dictionary, WIDGET_TEXT_ONCOLOR));
    text->VerticalAlignment = vAlignmentFromString(textOf(dictionary, WIDGET_TEXT_VALIGNMENT));
    text->HorizontalAlignment = hAlignmentFromString(textOf(dictionary, WIDGET_TEXT_HALIGNMENT));
    // The direction is stored under an appearance key, unlike the other fields, which use
    // WIDGET_TEXT_ keys.
    text->Direction = directionFromString(textOf(dictionary, WIDGET_APPEARANCE_DIRECTION_2));
    return text;
}

std::unique_ptr<WidgetParamInfo> widgetParamInfoFromDictionary(const DictionaryType& dictionary)
{
    auto parameters = std::make_unique<WidgetParamInfo>();
    // Fetched once, so all slots are judged by the same policy even if another is installed during
    // the loop; the shared pointer keeps it alive.
    const auto policy = ConverterServices::parameterAddressPolicy();
    // The limit keeps slot() within the table. With 3 address values, slots 0 to 2 are filled and
    // the rest stay as constructed; with 20, only the first 16 are read.
    const std::size_t count =
        std::min(dictionary.valueCount(WIDGET_CONTROL_PARAMETERADDRESS), WidgetParamInfo::SlotCount);
    for (std::size_t slot = 0; slot < count; ++slot)
        readParameterSlot(parameters->slot(slot), dictionary, static_cast<unsigned>(slot), *policy);
    return parameters;
}

int deviceIdToPropertyValue(std::uint32_t deviceId)
{
    // For example, 4294967295 travels as -1, and deviceIdFromPropertyValue turns -1 back into
    // 4294967295.
    return static_cast<int>(deviceId);
}

std::uint32_t deviceIdFromPropertyValue(const boost::any& value)
{
    // A missing value or one of another type gives 0, the id of an unassigned slot.
    return static_cast<std::uint32_t>(anyCastIntOrZero(value));
}

DictionaryType pageInfoToDictionary(int controllerType, const PageInfo* page)
{
    DictionaryType dictionary;
    if (!page)
        return dictionary;
    // Each level falls back separately: a page without Global, or a Global without Background or
    // Grid, still yields the full set of page keys.
    const PageGlobal& global = recordOrDefault(page->Global);
    dictionary.set(PAGE_COMMENT, 0, global.Comment);
    dictionary.set(PAGE_SIZE_WIDTH, 0, int(global.Width));
    dictionary.set(PAGE_SIZE_HEIGHT, 0, int(global.Height));
    writePageBackground(dictionary, recordOrDefault(global.Background));
    writePageGrid(dictionary, recordOrDefault(global.Grid));
    dictionary.set(PAGE_WIDGETS, 0, widgetsToDictionaryList(controllerType, page->Widgets.get()));
    return dictionary;
}

std::unique_ptr<PageInfo> pageInfoFromDictionary(const DictionaryType& dictionary, const PageInfo& currentPage)
{
    auto page = std::make_unique<PageInfo>();
    // These three fields have no key in the dictionary, so they would be lost if not copied here.
    // Fields that are neither copied nor read keep the values of a new PageInfo.
    page->PageId = currentPage.PageId;
    page->Title = currentPage.Title;
    page->PowerUserCodeEnable = currentPage.PowerUserCodeEnable;
    readPageGlobal(*page->Global, dictionary);
    // Called after the page's own values are read. Dictionaries that yield no widget are passed
    // over, so the page can end up with fewer widgets than the list has entries.
    widgetsFromDictionaryList(anyCastDictionaryListOrEmpty(dictionary.get(PAGE_WIDGETS)), page->Widgets.get());
    return page;
}

DictionaryTypeList widgetsToDictionaryList(int controllerType, const WidgetsInfo* widgets)
{
    DictionaryTypeList dictionaries;
    if (!widgets)
        return dictionaries;
    // One converter serves the whole list, even if another is installed while the loop runs.
    const auto converter = ConverterServices::widgetPropertiesConverter();
    for (const auto& widget : widgets->widgets) {
        // A null widget and an unknown type both end up as an empty typeId, so the single test
        // below also protects the dereference of `widget` further down.
        const std::string typeId = widget ? widgetTypeIdOrEmpty(widget->WidgetType) : std::string();
        if (typeId.empty())
            continue;
        DictionaryType properties = converter->widgetInfoToProperties(*widget, controllerType, typeId);
        // Tested before the move, which leaves `properties` with unspecified contents.
        if (!isEmptyDictionary(properties))
            dictionaries.push_back(std::move(properties));
    }
    return dictionaries;
}

void widgetsFromDictionaryList(const DictionaryTypeList& dictionaries, WidgetsInfo* widgets)
{
    if (!widgets)
        return;
    const auto converter = ConverterServices::widgetPropertiesConverter();
    for (const auto& properties : dictionaries) {
        // A null result is skipped and ownership of a real widget passes to the list. Widgets
        // already in the list stay in front, so a position in `dictionaries` need not match the
        // position in `widgets`.
        if (auto widget = converter->propertiesToWidgetInfo(properties))
            widgets->append(std::move(widget));
    }
}
