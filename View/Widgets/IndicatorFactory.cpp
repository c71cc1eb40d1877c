/*
 * Supplies the indicator's default properties, completes partly given ones, describes its property
 * tree and converts between the property dictionary and the stored widget record. The zone list
 * under IndicatorEntries runs through all of this: zoneDefaults builds an entry,
 * completeProperties merges given entries into the default ones, and fromWidgetInfo and
 * toWidgetInfo translate entries to and from separate range and look records tied together by the
 * zone id. That id also decides whether a look uses the ON or the OFF keys, so it has to be right
 * before a look is converted. Restrictions for the touch panel come from one key list, which both
 * the completion and the hiding of keys consult.
 */
#include "View/Widgets/IndicatorFactory.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Designs/IndicatorWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Properties/PropertiesTreeItem.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Indicator.h"
#include "View/Widgets/IndicatorControl.h"
#include "View/Widgets/StyleKeyLists.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetKeys.h"
#include "View/Widgets/WidgetRecordFields.h"

#include <algorithm>

namespace {

const char* const indicatorTypeId = "ID_RESSTR_WIDGETTYPE_INDICATOR";
constexpr int touchPanel = 2;

std::string textOf(const DictionaryType& properties, DictionaryType::Key key)
{
    return anyCastStringOrEmpty(properties.get(key));
}

// The look keys of a zone's ON (zone 1) or OFF (zone 0) half.
struct LookHalf
{
    // Both halves list the same seven roles in the same order, so code can work on a half without
    // knowing which one it has. The initialisers below are positional: a swapped pair would
    // compile and silently mix up keys.
    DictionaryType::Key color, image, imageVisible, expansion, text, textColor, textVisible;
};

const LookHalf onHalf {WIDGET_APPEARANCE_ONCOLOR,          WIDGET_APPEARANCE_BUTTON_ONIMAGE,
                       WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE, WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE,
                       WIDGET_TEXT_ONTEXT,                 WIDGET_TEXT_ONCOLOR,
                       WIDGET_TEXT_ONVISIBLE};
const LookHalf offHalf {WIDGET_APPEARANCE_OFFCOLOR,          WIDGET_APPEARANCE_BUTTON_OFFIMAGE,
                        WIDGET_APPEARANCE_BUTTON_OFFIMAGEVISIBLE, WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE,
                        WIDGET_TEXT_OFFTEXT,                 WIDGET_TEXT_OFFCOLOR,
                        WIDGET_TEXT_OFFVISIBLE};

// Returns null for an id other than 0 or 1. Callers must test for it; such a zone has shared look
// keys but no colour, image or text of its own.
const LookHalf* halfOf(int zoneId)
{
    return zoneId == 1 ? &onHalf : (zoneId == 0 ? &offHalf : nullptr);
}

// Builds a look from nothing rather than from the defaults, so a part the record lacks, such as
// its border or label, leaves its keys unset in the result.
DictionaryType lookFromRecord(const ZoneWidgetInfo& look, int zoneId)
{
    DictionaryType d;
    d.set(WIDGET_APPEARANCE_SHAPE, 0, look.getShapeType());
    d.set(WIDGET_APPEARANCE_SHAPEPOINTS, 0, look.ShapePolygonPoints);
    d.set(WIDGET_APPEARANCE_CORNERRADIUS, 0, int(look.CornerRadius));
    if (look.Border) {
        d.set(WIDGET_APPEARANCE_BORDERSTYLE, 0, look.Border->getType());
        if (look.Border->Color)
            d.set(WIDGET_APPEARANCE_BORDERCOLOR, 0, colorInfoToDictionary(*look.Border->Color));
        d.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, int(look.Border->Size));
    }
    d.set(WIDGET_APPEARANCE_GRADIENTSTYLE, 0, look.getGradation());
    d.set(WIDGET_APPEARANCE_EFFECTTYPE, 0, look.getEffect());
    const ZoneWidgetTextInfo* text = look.Text.get();
    if (text) {
        d.set(WIDGET_TEXT_FONT, 0, text->FontDescription);
        d.set(WIDGET_TEXT_HALIGNMENT, 0, hAlignmentToString(text->HorizontalAlignment));
        d.set(WIDGET_TEXT_VALIGNMENT, 0, vAlignmentToString(text->VerticalAlignment));
        d.set(WIDGET_APPEARANCE_DIRECTION_2, 0, directionToString(text->Direction));
    }
    // A look record has a single background and a single text, whichever zone it belongs to. The
    // half decides the keys they go to: the same Background->Color becomes ONCOLOR for zone 1 and
    // OFFCOLOR for zone 0.
    if (const LookHalf* half = halfOf(zoneId)) {
        if (look.Background && look.Background->Image) {
            const ImageInfoRef& image = *look.Background->Image;
            d.set(half->image, 0, std::make_pair(image.getImageType(), int(image.ImageId)));
            d.set(half->expansion, 0, image.getExpansionMode());
        }
        // Visibility is set even when the record has no image, because it is not read from the
        // record here.
        d.set(half->imageVisible, 0, true);
        if (look.Background && look.Background->Color)
            d.set(half->color, 0, colorInfoToDictionary(*look.Background->Color));
        if (text) {
            // The record's OnText fields hold the text of zone 0 as well; for that zone they land
            // in the OFF keys.
            if (text->OnTextColor)
                d.set(half->textColor, 0, colorInfoToDictionary(*text->OnTextColor));
            d.set(half->text, 0, text->OnText);
            d.set(half->textVisible, 0, text->OnTextVisible);
        }
    }
    if (look.Label)
        WidgetRecordFields::readLabel(d, *look.Label);
    return d;
}

// The reverse of lookFromRecord. The widget must already have its position and size, because these
// are copied from it into the look record.
std::unique_ptr<ZoneWidgetInfo> lookToRecord(const DictionaryType& look, int zoneId, const WidgetInfo& widget)
{
    auto record = std::make_unique<ZoneWidgetInfo>();
    record->ZoneWidgetId = zoneId;
    // A zone's look covers the whole widget, so its rectangle and stacking order are the widget's
    // own and are not kept in the look dictionary.
    record->Top = widget.Top;
    record->Left = widget.Left;
    record->Width = widget.Width;
    record->Height = widget.Height;
    record->ZOrder = widget.ZOrder;
    record->ShapeType = shapeFromString(textOf(look, WIDGET_APPEARANCE_SHAPE));
    record->ShapePolygonPoints = textOf(look, WIDGET_APPEARANCE_SHAPEPOINTS);
    // The converter hands back a pointer that the record takes over through reset; the same holds
    // for the other converters used with reset below.
    record->Border.reset(borderInfoFromDictionary(look, WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_BORDERSTYLE,
                                                  WIDGET_APPEARANCE_BORDERCOLOR));
    record->CornerRadius = anyCastIntOrZero(look.get(WIDGET_APPEARANCE_CORNERRADIUS));
    record->Gradation = gradientFromString(textOf(look, WIDGET_APPEARANCE_GRADIENTSTYLE));
    record->Effect = effectFromString(textOf(look, WIDGET_APPEARANCE_EFFECTTYPE));
    auto text = std::make_unique<ZoneWidgetTextInfo>();
    text->FontDescription = textOf(look, WIDGET_TEXT_FONT);
    text->HorizontalAlignment = hAlignmentFromString(textOf(look, WIDGET_TEXT_HALIGNMENT));
    text->VerticalAlignment = vAlignmentFromString(textOf(look, WIDGET_TEXT_VALIGNMENT));
    text->Direction = directionFromString(textOf(look, WIDGET_APPEARANCE_DIRECTION_2));
    // The half's keys go into the record's single background and OnText fields, so zone 0 writes
    // its OFF text to OnText. fromWidgetInfo relies on the same mapping to bring it back.
    if (const LookHalf* half = halfOf(zoneId)) {
        record->Background.reset(
            backgroundInfoFromDictionary(look, half->color, half->imageVisible, half->expansion, half->image));
        text->OnText = textOf(look, half->text);
        text->OnTextVisible = anyCastBoolOrFalse(look.get(half->textVisible));
        text->OnTextColor.reset(colorInfoFromDictionary(look, half->textColor));
    } else {
        // A zone with neither half gets no background and an invisible, empty text, while its
        // shared look is still written.
        record->Background.reset();
        text->OnText.clear();
        text->OnTextVisible = false;
        text->OnTextColor.reset();
    }
    record->Text = std::move(text);
    record->Label.reset(widgetLabelInfoFromDictionary(look));
    return record;
}

} // namespace

// The one factory object is created on the first call and lives until the program ends.
IndicatorFactory& IndicatorFactory::instance()
{
    static IndicatorFactory factory;
    return factory;
}

// Builds one complete entry: the id, the range keys and a nested look. The look has the shared
// keys and only the half that fits the id, so zone 1 has no OFF keys. completeProperties depends
// on this, because the keys present here decide what it takes from a given look.
DictionaryType IndicatorFactory::zoneDefaults(int zoneId)
{
    using namespace DefaultWidgetProperties;
    DictionaryType zone;
    zone.set(WidgetKey::ZoneId, 0, zoneId);
    setDefaultValues({WidgetKey::ZoneUpperThreshold, WidgetKey::ZoneLowerThreshold, WidgetKey::ZoneThresholdPercent,
                      WidgetKey::ZoneUpperLogic, WidgetKey::ZoneLowerLogic},
                     zone);
    // The placeholder type is neither "List" nor "Input"; a given entry with its own type replaces
    // it in completeProperties.
    zone.set(WidgetKey::ZoneValueType, 0, std::string("None"));
    const std::string font = defaultFontDescription();
    DictionaryType look;
    setDefaultValues({WIDGET_APPEARANCE_SHAPE, WIDGET_APPEARANCE_SHAPEPOINTS, WIDGET_APPEARANCE_CORNERRADIUS,
                      WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR, WIDGET_APPEARANCE_BORDERWIDTH,
                      WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_TEXT_VALIGNMENT, WIDGET_TEXT_HALIGNMENT,
                      WIDGET_APPEARANCE_DIRECTION_2},
                     look);
    look.set(WIDGET_TEXT_FONT, 0, font);
    setDefaultValues({WIDGET_LABEL_VISIBLE, WIDGET_LABEL_TEXT, WIDGET_LABEL_COLOR, WIDGET_LABEL_VALIGNMENT,
                      WIDGET_LABEL_HALIGNMENT, WIDGET_LABEL_POSITION},
                     look);
    look.set(WIDGET_LABEL_FONT, 0, font);
    setLengthProperty(WIDGET_LABEL_MARGIN, look, 0.04);
    // An id other than 0 or 1 ends up with the shared keys alone.
    if (const LookHalf* half = halfOf(zoneId))
        setDefaultValues({half->color, half->image, half->imageVisible, half->expansion, half->textVisible,
                          half->text, half->textColor},
                         look);
    setDefaultValue(WIDGET_APPEARANCE_EFFECTTYPE, look);
    zone.set(WidgetKey::ZoneLook, 0, look);
    return zone;
}

// The controller type is ignored, so every type starts from the same defaults and differences are
// left to isKeyUnsupported and the property tree.
DictionaryType IndicatorFactory::defaultProperties(int)
{
    using namespace DefaultWidgetProperties;
    DictionaryType properties = generalProperties(indicatorTypeId);
    setDefaultValues({WIDGET_CONTROL_DEVICEID, WIDGET_CONTROL_PARAMETERADDRESS, WIDGET_CONTROL_COMPONENTLABEL,
                      WIDGET_CONTROL_BEHAVIOR, WIDGET_CONTROL_PARAMETERID, WIDGET_APPEARANCE_LOCKASPECTRATIO},
                     properties);
    setLengthProperty(WIDGET_APPEARANCE_SIZEWIDTH, properties, 1.59);
    setLengthProperty(WIDGET_APPEARANCE_SIZEHEIGHT, properties, 1.59);
    // Zone 0 stands at position 0 and zone 1 at position 1. completeProperties uses these
    // positions when a given list has no matching ids.
    properties.set(WidgetKey::IndicatorEntries, 0, DictionaryTypeList {zoneDefaults(0), zoneDefaults(1)});
    return properties;
}

// Merges in two steps: first the plain keys of the widget, then the zone entries one by one, since
// replacing the list as a whole would lose the defaults inside each entry and its look.
DictionaryType IndicatorFactory::completeProperties(const DictionaryType& given)
{
    const auto unsupported = [this](Key key) { return isKeyUnsupported(touchPanel, key); };
    // The predicate marks the keys not to be taken over plainly: those the touch panel does not
    // support, and the zone list, which is merged below.
    DictionaryType complete =
        DefaultWidgetProperties::completedProperties(defaultProperties(touchPanel), given, [&](Key key) {
            return unsupported(key) || key == WidgetKey::IndicatorEntries;
        });
    const boost::any& givenValue = given.get(WidgetKey::IndicatorEntries);
    // Without a proper list there is nothing to merge, and the entries already in the result stay.
    if (givenValue.type() != typeid(DictionaryTypeList))
        return complete;
    const DictionaryTypeList givenZones = boost::any_cast<DictionaryTypeList>(givenValue);
    DictionaryTypeList zones = anyCastDictionaryListOrEmpty(complete.get(WidgetKey::IndicatorEntries));
    // Lists of different length are not paired up. With two default zones, a given list of one or
    // three entries is ignored entirely. This check also keeps the access by index below within
    // bounds.
    if (givenZones.size() != zones.size())
        return complete;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        DictionaryType& zone = zones[i];
        // A given zone completes the default zone of its own id (a file may
        // list zone 1 first); a list without those ids is taken in order.
        const int id = anyCastIntOrZero(zone.get(WidgetKey::ZoneId));
        // The id must be present, not just read as 0, or an entry without one would pass for zone
        // 0. For given ids 1, 0 the default zone 0 takes the second entry; for ids 5, 6 nothing
        // matches and it takes the first.
        const auto sameId = std::find_if(givenZones.begin(), givenZones.end(), [id](const DictionaryType& given) {
            return given.contains(WidgetKey::ZoneId) && anyCastIntOrZero(given.get(WidgetKey::ZoneId)) == id;
        });
        const DictionaryType& givenZone = sameId != givenZones.end() ? *sameId : givenZones[i];
        givenZone.forEachFirstValue([&](Key key, const boost::any& value) {
            if (key == WidgetKey::ZoneLook) {
                const boost::any& ownLook = zone.get(WidgetKey::ZoneLook);
                // If either look is not a dictionary, the default look stays and the other keys of
                // the entry are still merged.
                if (value.type() != typeid(DictionaryType) || ownLook.type() != typeid(DictionaryType))
                    return;
                const auto& givenLook = boost::any_cast<const DictionaryType&>(value);
                DictionaryType look = boost::any_cast<DictionaryType>(ownLook);
                // Values are written to a second copy so that the dictionary being walked does not
                // change under the loop.
                DictionaryType merged = look;
                // The walk goes over the default look's keys, not the given ones. A key foreign to
                // this zone, such as an OFF colour given for zone 1, is therefore dropped.
                look.forEachFirstValue([&](Key lookKey, const boost::any&) {
                    if (!unsupported(lookKey))
                        merged.set(lookKey, 0, givenLook.get(lookKey));
                });
                zone.set(WidgetKey::ZoneLook, 0, merged);
            } else if (!unsupported(key)) {
                // This includes the zone id, so entries that were paired by position keep the ids
                // they were given.
                zone.set(key, 0, value);
            }
        });
    }
    complete.set(WidgetKey::IndicatorEntries, 0, zones);
    return complete;
}

// Only the touch panel has unsupported keys; for another controller type the answer is false for
// every key. A key added to the list is no longer taken from given properties by
// completeProperties, and isKeyHidden reports it as well.
bool IndicatorFactory::isKeyUnsupported(int controllerType, Key key) const
{
    static const KeyList touchPanelKeys {
        WIDGET_GENERAL_TYPE,        WIDGET_GENERAL_VISIBLE,   WIDGET_GENERAL_READONLY,  WIDGET_TEXT_ONVISIBLE,
        WIDGET_TEXT_ONTEXT,         WIDGET_TEXT_ONCOLOR,      WIDGET_TEXT_OFFVISIBLE,   WIDGET_TEXT_OFFTEXT,
        WIDGET_TEXT_OFFCOLOR,       WIDGET_TEXT_FONT,         WIDGET_TEXT_VALIGNMENT,   WIDGET_TEXT_HALIGNMENT,
        WIDGET_LABEL_FONT,          WIDGET_LABEL_VISIBLE,     WIDGET_LABEL_TEXT,        WIDGET_LABEL_COLOR,
        WIDGET_LABEL_VALIGNMENT,    WIDGET_LABEL_HALIGNMENT,  WIDGET_LABEL_POSITION,    WIDGET_LABEL_MARGIN,
        WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE,  WIDGET_APPEARANCE_BUTTON_ONIMAGE,
        WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE, WIDGET_APPEARANCE_BUTTON_OFFIMAGEVISIBLE,
        WIDGET_APPEARANCE_BUTTON_OFFIMAGE, WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE};
    return controllerType == touchPanel &&
           std::find(touchPanelKeys.begin(), touchPanelKeys.end(), key) != touchPanelKeys.end();
}

bool IndicatorFactory::isKeyHidden(int controllerType, Key key) const
{
    return isKeyUnsupported(controllerType, key);
}

// Rows appear in the order of the calls, and an item belongs to the group opened last, so moving a
// call moves its row. The touch panel gets a shorter tree without visibility, images, text and
// label.
PropertyTreeLayout IndicatorFactory::createPropertyTree(int controllerType, const DictionaryType&)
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
        .item(touch ? WidgetKey::ZoneThresholdPercent : WidgetKey::ZoneLowerThreshold)
        .itemsOf(PropertiesTreeItem::addChildrenForKeyRange);
    tree.group(GROUP_APPEARANCE);
    // ONCOLOR stands last so that the ON image rows added after the loop follow their colour
    // directly, just as the OFF image rows follow OFFCOLOR.
    for (const Key key : {WIDGET_APPEARANCE_POSITIONX, WIDGET_APPEARANCE_POSITIONY, WIDGET_APPEARANCE_SIZEWIDTH,
                          WIDGET_APPEARANCE_SIZEHEIGHT, WIDGET_APPEARANCE_LOCKASPECTRATIO, WIDGET_APPEARANCE_SHAPE,
                          WIDGET_APPEARANCE_CORNERRADIUS, WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR,
                          WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_ONCOLOR})
        tree.item(key);
    if (!touch)
        tree.item(WIDGET_APPEARANCE_BUTTON_ONIMAGE).item(WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE);
    tree.item(WIDGET_APPEARANCE_OFFCOLOR);
    if (!touch)
        tree.item(WIDGET_APPEARANCE_BUTTON_OFFIMAGE).item(WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE);
    tree.item(WIDGET_APPEARANCE_EFFECTTYPE);
    // The text and label groups are left out here; their font, caption and alignment keys are on
    // the unsupported list too.
    if (touch)
        return tree;
    tree.group(GROUP_TEXT);
    for (const Key key : {WIDGET_TEXT_FONT, WIDGET_TEXT_ONVISIBLE, WIDGET_TEXT_ONTEXT, WIDGET_TEXT_ONCOLOR,
                          WIDGET_TEXT_OFFVISIBLE, WIDGET_TEXT_OFFTEXT, WIDGET_TEXT_OFFCOLOR, WIDGET_TEXT_VALIGNMENT,
                          WIDGET_TEXT_HALIGNMENT, WIDGET_APPEARANCE_DIRECTION_2})
        tree.item(key);
    tree.labelGroup();
    return tree;
}

const IWidgetFactory::TextList& IndicatorFactory::borderStyles()
{
    return DefaultWidgetProperties::buttonBorderStyles();
}

const IWidgetFactory::TextList& IndicatorFactory::templateNames()
{
    static const TextList names {"Standard", "Meter"};
    return names;
}

// The list is built once, on the first call, and shared afterwards. Position, size and the device
// assignment are not among the keys named here, while text and label keys come from the lists
// shared with other widgets.
const IWidgetFactory::KeyList& IndicatorFactory::styleKeys()
{
    static const KeyList keys = StyleKeyLists::withGroups(
        {WIDGET_APPEARANCE_LOCKASPECTRATIO, WIDGET_APPEARANCE_SHAPE, WIDGET_APPEARANCE_SHAPEPOINTS,
         WIDGET_APPEARANCE_CORNERRADIUS, WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR,
         WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_ONCOLOR,
         WIDGET_APPEARANCE_BUTTON_ONIMAGE, WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE,
         WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE, WIDGET_APPEARANCE_OFFCOLOR,
         WIDGET_APPEARANCE_BUTTON_OFFIMAGE, WIDGET_APPEARANCE_BUTTON_OFFIMAGEVISIBLE,
         WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE, WIDGET_APPEARANCE_EFFECTTYPE, WIDGET_TEXT_OFFVISIBLE,
         WIDGET_TEXT_OFFCOLOR, WIDGET_APPEARANCE_DIRECTION_2},
        {&StyleKeyLists::textStyleKeys(), &StyleKeyLists::labelStyleKeys()});
    return keys;
}

// Starts from the defaults and overlays what the record holds: general fields, then the parameter,
// then the zones. A record without an indicator design or without zones keeps the two default
// entries.
DictionaryType IndicatorFactory::fromWidgetInfo(int controllerType, const WidgetInfo& widget)
{
    DictionaryType properties = defaultProperties(controllerType);
    WidgetRecordFields::read(properties, widget, true);
    int count = 0;
    readParameterProperties(properties, widget, count);
    const auto* design = widget.design<IndicatorWidgetInfo>();
    if (!design || !design->Zones)
        return properties;
    DictionaryTypeList zones;
    // The design's zone ids set the order of the entries, which need not be 0 before 1. The range
    // and the look are stored apart and are looked up by that id.
    for (const std::int32_t id : design->Zones->getZoneIds()) {
        const ZoneRangeInfo* range = design->findZoneRangeOfZone(id);
        const ZoneWidgetInfo* look = design->findZoneWidgetOfZone(id);
        // A zone needs both its range and its look.
        if (!range || !look)
            continue;
        DictionaryType zone;
        zone.set(WidgetKey::ZoneId, 0, int(id));
        // A missing bound is read as logic 0, and its threshold below becomes an empty text.
        zone.set(WidgetKey::ZoneUpperLogic, 0, indicatorLogicToString(range->Upper ? range->Upper->Logic : 0));
        zone.set(WidgetKey::ZoneLowerLogic, 0, indicatorLogicToString(range->Lower ? range->Lower->Logic : 0));
        const std::string valueType = zoneRangeValueTypeToString(range->ValueType);
        zone.set(WidgetKey::ZoneValueType, 0, valueType);
        // A list zone stands for a single item, so the item fills both thresholds. For item
        // "Hall", lower and upper are both "Hall", and the control then reads the lower one.
        if (valueType == "List") {
            zone.set(WidgetKey::ZoneLowerThreshold, 0, range->SelectedItem);
            zone.set(WidgetKey::ZoneUpperThreshold, 0, range->SelectedItem);
        } else {
            zone.set(WidgetKey::ZoneLowerThreshold, 0, range->Lower ? range->Lower->Threshold : std::string());
            zone.set(WidgetKey::ZoneUpperThreshold, 0, range->Upper ? range->Upper->Threshold : std::string());
        }
        zone.set(WidgetKey::ZoneThresholdPercent, 0, int(range->QztThreshold));
        zone.set(WidgetKey::ZoneLook, 0, lookFromRecord(*look, id));
        zones.push_back(std::move(zone));
    }
    // The list replaces the default entries as a whole; entries skipped above are not filled up
    // from the defaults.
    properties.set(WidgetKey::IndicatorEntries, 0, zones);
    return properties;
}

// The reverse of fromWidgetInfo: each entry is split into a look record, a range record and a zone
// record that joins the two.
std::unique_ptr<WidgetInfo> IndicatorFactory::toWidgetInfo(const DictionaryType& properties)
{
    auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_INDICATOR);
    // This has to run before the loop, because lookToRecord copies the position, size and stacking
    // order from the widget.
    WidgetRecordFields::write(*widget, properties, true);
    auto design = std::make_unique<IndicatorWidgetInfo>();
    for (const DictionaryType& zone : anyCastDictionaryListOrEmpty(properties.get(WidgetKey::IndicatorEntries))) {
        const int id = anyCastIntOrZero(zone.get(WidgetKey::ZoneId));
        design->ZoneWidgets->setZoneWidgetInfo(
            lookToRecord(anyCastDictionaryOrEmpty(zone.get(WidgetKey::ZoneLook)), id, *widget), id);
        auto range = std::make_unique<ZoneRangeInfo>();
        range->ZoneRangeId = id;
        range->Upper->Threshold = textOf(zone, WidgetKey::ZoneUpperThreshold);
        range->Upper->Logic = indicatorLogicFromString(textOf(zone, WidgetKey::ZoneUpperLogic));
        range->Lower->Threshold = textOf(zone, WidgetKey::ZoneLowerThreshold);
        range->Lower->Logic = indicatorLogicFromString(textOf(zone, WidgetKey::ZoneLowerLogic));
        range->ValueType = zoneRangeValueTypeFromString(textOf(zone, WidgetKey::ZoneValueType));
        // The lower threshold is written as the selected item whatever the type; fromWidgetInfo
        // reads it back only for a "List" range.
        range->SelectedItem = textOf(zone, WidgetKey::ZoneLowerThreshold);
        range->QztThreshold = anyCastIntOrZero(zone.get(WidgetKey::ZoneThresholdPercent));
        design->ZoneRanges->setZoneRangeInfo(std::move(range), id);
        // The zone, its range and its look share one id, so zone 1 refers to range 1 and look 1.
        // Without this record the zone would be missing from the ids fromWidgetInfo walks through.
        auto record = std::make_unique<ZoneInfo>();
        record->ZoneId = id;
        record->ZoneRanges = {id};
        record->ZoneWidgets = {id};
        design->Zones->setZoneInfo(std::move(record), id);
    }
    // The widget takes over the finished design, so nothing may be added through the local pointer
    // after this.
    widget->setDesign(std::move(design));
    widget->Parameter.reset(widgetParamInfoFromDictionary(properties));
    return widget;
}

// Several selected widgets get a model filtered by that selection, so the
// captions the selection lets them edit together stay in it.
PropertyModelModes IndicatorFactory::propertyModelModes(int /*controllerType*/) const
{
    PropertyModelModes modes;
    modes.refilterSelection = true;
    return modes;
}
