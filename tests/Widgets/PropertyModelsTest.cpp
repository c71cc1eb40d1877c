// The property editor's models that the factories keep: one pair per mode
// and controller kind, built once; the several-widget model for a selection
// of two or more; the mode a mixed selection falls back to; and the
// several-widget model rebuilt per selection where the kind asks for it.

#include "Model/Converters/WidgetTypeNames.h"
#include "Model/EQZCWidgetType.h"
#include "Model/PropertyKeyTable.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Properties/ModelProperties.h"
#include "View/Utility/Properties/PropertiesTreeItem.h"
#include "View/Widgets/ButtonFactoryDirectPlay.h"
#include "View/Widgets/ButtonFactoryDirectSet.h"
#include "View/Widgets/ButtonFactoryIncDec.h"
#include "View/Widgets/ButtonFactoryOnOff.h"
#include "View/Widgets/ButtonFactoryPageControl.h"
#include "View/Widgets/ButtonFactoryRecall.h"
#include "View/Widgets/DialFactory.h"
#include "View/Widgets/IndicatorFactory.h"
#include "View/Widgets/LineEditFactory.h"
#include "View/Widgets/MeterFactory.h"
#include "View/Widgets/PlayInfoFactory.h"
#include "View/Widgets/SliderFactory.h"
#include "View/Widgets/ValueFactory.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using Key = DictionaryType::Key;

constexpr const char* momentary = "ID_RESSTR_LISTS_SWITCHINGMODE_MOMENTARY";
constexpr const char* alternate = "ID_RESSTR_LISTS_SWITCHINGMODE_ALTERNATE";

void collect(const PropertiesTreeItem* item, std::set<Key>& keys)
{
    for (int row = 0; row < item->childCount(); ++row) {
        keys.insert(item->child(row)->key());
        collect(item->child(row), keys);
    }
}

std::set<Key> keysOf(const ModelProperties* model)
{
    std::set<Key> keys;
    if (model)
        collect(model->root(), keys);
    return keys;
}

DictionaryType withMode(Key key, const char* mode)
{
    DictionaryType properties;
    properties.set(key, 0, std::string(mode));
    return properties;
}

PropertySelection selectionOf(std::vector<DictionaryType> widgets)
{
    PropertySelection selection;
    selection.widgets = std::move(widgets);
    return selection;
}

// How a kind keeps its models across controller types: one pair for the
// touch panel and one for the others (what the factories' base does for a
// kind that says nothing), one pair for every type, or built once without a
// word on the controller type (the kind's tree is the same for every type,
// so either way shows the same items).
enum class Pairs { PerControllerKind, OneForEveryType, Unspecified };

// The kinds that keep their models otherwise than the base does.
const std::map<int, Pairs> otherPairs = {
    {WIDGETTYPE_DIRECTSETBUTTON, Pairs::OneForEveryType}, {WIDGETTYPE_LINE, Pairs::OneForEveryType},
    {WIDGETTYPE_DIAL, Pairs::Unspecified},                {WIDGETTYPE_LINEEDIT, Pairs::Unspecified},
    {WIDGETTYPE_SYSTEMMONITOR, Pairs::Unspecified},       {WIDGETTYPE_VELLMAR, Pairs::Unspecified},
};

// A registered kind, by its widget-type id.
struct KindCase
{
    std::string id;

    IWidgetFactory& factory() const { return *exactWidgetFactory(id); }
    // The type number the name table gives the id; -1 without one.
    int widgetType() const
    {
        for (int type = 0; type < WIDGETTYPE_COUNT; ++type) {
            if (widgetTypeIdOrEmpty(type) == id)
                return type;
        }
        return -1;
    }
    Pairs pairs() const
    {
        const auto found = otherPairs.find(widgetType());
        return found == otherPairs.end() ? Pairs::PerControllerKind : found->second;
    }
};

void PrintTo(const KindCase& kind, std::ostream* out)
{
    *out << kind.id;
}

class EveryKind : public ::testing::TestWithParam<KindCase>
{
};

// All kinds of the registry.
std::vector<KindCase> everyKind()
{
    std::vector<KindCase> kinds;
    for (const std::string& id : registeredWidgetTypes())
        kinds.push_back(KindCase {id});
    return kinds;
}

// The keys of the kind's own tree for the controller type, built from the
// dictionary the models are built from: the kind's mode key (if any) at the
// mode the given dictionary has.
std::set<Key> treeKeysOf(IWidgetFactory& factory, int controllerType, const DictionaryType& given)
{
    const PropertyModelModes modes = factory.propertyModelModes(controllerType);
    DictionaryType treeDictionary;
    if (modes.key)
        treeDictionary.set(*modes.key, 0, PropertyModelCache::sharedMode(PropertySelection(), given, modes));
    const PropertyTreeLayout layout = factory.createPropertyTree(controllerType, treeDictionary);
    std::set<Key> keys;
    for (const PropertyTreeLayout::Group& group : layout.groups()) {
        keys.insert(group.groupKey);
        for (const PropertyTreeLayout::Item& item : group.items)
            keys.insert(item.key);
    }
    return keys;
}

// Every kind is registered under the type its default dictionary names,
// answers a full model over its own tree, the same object each time, and a
// different several-widget model without the name item; the touch panel's
// model shows the kind's tree for the touch panel.
TEST_P(EveryKind, KeepsItsModelsAndAnswersTheSeveralWidgetModelForTwoOrMore)
{
    IWidgetFactory& factory = GetParam().factory();
    const DictionaryType properties = factory.defaultProperties(0);
    EXPECT_EQ(widgetFactory(widgetTypeOf(properties)), &factory);
    const std::unique_ptr<WidgetInfo> record = factory.toWidgetInfo(properties);
    ASSERT_TRUE(record);
    ASSERT_NE(GetParam().widgetType(), -1) << "the name table";
    EXPECT_EQ(record->WidgetType, GetParam().widgetType());

    ModelProperties* full = factory.createPropertyModels(0, properties, PropertySelection());
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(factory.createPropertyModels(0, properties, PropertySelection()), full) << "built once";
    EXPECT_TRUE(keysOf(full).count(GROUP_GENERAL));
    EXPECT_TRUE(keysOf(full).count(WIDGET_GENERAL_NAME));
    EXPECT_EQ(keysOf(full), treeKeysOf(factory, 0, properties));

    ModelProperties* several = factory.createPropertyModels(0, properties, selectionOf({properties, properties}));
    ASSERT_NE(several, nullptr);
    EXPECT_NE(several, full);
    EXPECT_FALSE(keysOf(several).count(WIDGET_GENERAL_NAME));

    const DictionaryType touchProperties = factory.defaultProperties(2);
    ModelProperties* touch = factory.createPropertyModels(2, touchProperties, PropertySelection());
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(factory.createPropertyModels(2, touchProperties, PropertySelection()), touch) << "built once";
    switch (GetParam().pairs()) {
    case Pairs::OneForEveryType:
        EXPECT_EQ(touch, full);
        break;
    case Pairs::PerControllerKind:
        EXPECT_NE(touch, full);
        EXPECT_EQ(keysOf(touch), treeKeysOf(factory, 2, touchProperties));
        break;
    case Pairs::Unspecified:
        EXPECT_EQ(treeKeysOf(factory, 2, touchProperties), treeKeysOf(factory, 0, properties));
        EXPECT_EQ(keysOf(touch), treeKeysOf(factory, 2, touchProperties));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Factories, EveryKind, ::testing::ValuesIn(everyKind()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.id; });

// The registry holds a kind of every widget type number, each with a
// factory of its own.
TEST(PropertyModels, TheRegistryHoldsEveryWidgetTypeOnce)
{
    std::set<int> types;
    std::set<const IWidgetFactory*> factories;
    for (const KindCase& kind : everyKind()) {
        types.insert(kind.widgetType());
        factories.insert(&kind.factory());
    }
    EXPECT_EQ(types.count(-1), 0u) << "a registered id the name table does not know";
    EXPECT_EQ(types.size(), std::size_t(WIDGETTYPE_COUNT));
    EXPECT_EQ(factories.size(), everyKind().size());
}

// The keys of a group of the kind's full model for the given dictionary (its
// mode, where the kind has modes), in display order.
std::vector<Key> groupKeys(IWidgetFactory& factory, int controllerType, const DictionaryType& given, Key group)
{
    std::vector<Key> keys;
    const ModelProperties* model = factory.createPropertyModels(controllerType, given, PropertySelection());
    const PropertiesTreeItem* found = model ? model->root()->findItemByKeyPath({group}) : nullptr;
    for (int row = 0; found && row < found->childCount(); ++row)
        keys.push_back(found->child(row)->key());
    return keys;
}

// The kinds bound to a device parameter show the control group's parameter
// key range (the channel keys) where their tree places it: after the
// parameter address (the slider, dial, meter and the on/off, direct-set and
// inc/dec buttons), after the threshold (the indicator) or at the end (the
// recall button); the direct-play button shows none.
TEST(PropertyModels, ParameterKindsShowTheParameterKeyRangeInTheirControlGroup)
{
    const Key x = WIDGET_CONTROL_CHANNELX;
    const Key y = WIDGET_CONTROL_CHANNELY;
    const Key third = WIDGET_CONTROL_CHANNEL3;
    const Key model = WIDGET_CONTROL_MODEL;
    const Key device = WIDGET_CONTROL_DEVICEIDENTIFIER;
    const Key address = WIDGET_CONTROL_PARAMETERADDRESS;
    const Key confirm = WIDGET_CONTROL_CONFIRMATIONENABLE;
    const Key question = WIDGET_CONTROL_CONFIRMATIONTEXT;
    const std::vector<Key> play {WIDGET_CONTROL_PLAYBEHAVIOR,    WIDGET_CONTROL_PLAYTARGET,
                                 WIDGET_CONTROL_PLAYMODE,        WIDGET_CONTROL_PLAYBACKFROMTOP,
                                 WIDGET_CONTROL_PLAYINTERVALSEC, WIDGET_CONTROL_PLAYTARGETNAME};
    const auto concat = [](std::vector<Key> keys, const std::vector<Key>& more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    const struct
    {
        const char* name;
        IWidgetFactory& factory;
        int controllerType;
        DictionaryType given;
        std::vector<Key> control;
    } cases[] = {
        {"dial", DialFactory::instance(), 0, {},
         {model, device, address, x, y, third, WIDGET_CONTROL_UPPERBOUNDVALUE, WIDGET_CONTROL_LOWERBOUNDVALUE,
          WIDGET_CONTROL_BASEVALUE}},
        {"meter", MeterFactory::instance(), 0, {},
         {model, device, address, x, y, third, WIDGET_CONTROL_METERTYPE, WIDGET_CONTROL_BARBASEPOINT}},
        {"meter, touch panel", MeterFactory::instance(), 2, {}, {model, device, address, x, y, third}},
        {"indicator", IndicatorFactory::instance(), 0, {},
         {model, device, address, WIDGET_CONTROL_THRESHOLDA_2, x, y, third}},
        {"indicator, touch panel", IndicatorFactory::instance(), 2, {},
         {model, device, address, WIDGET_CONTROL_THRESHOLDA_3, x, y, third}},
        {"slider", SliderFactory::instance(), 0, {},
         {model, device, address, x, y, third, WIDGET_CONTROL_UPPERBOUNDVALUE, WIDGET_CONTROL_LOWERBOUNDVALUE}},
        {"slider, touch panel", SliderFactory::instance(), 2, {},
         {model, device, address, x, y, third, WIDGET_CONTROL_UPPERBOUNDVALUE_2, WIDGET_CONTROL_LOWERBOUNDVALUE_2}},
        {"on/off, momentary", ButtonFactoryOnOff::instance(), 0, withMode(WIDGET_CONTROL_SWITCHINGMODE, momentary),
         {model, device, address, x, y, third, WIDGET_CONTROL_ONVALUE, WIDGET_CONTROL_OFFVALUE,
          WIDGET_CONTROL_SWITCHINGMODE}},
        {"on/off, alternate", ButtonFactoryOnOff::instance(), 0, withMode(WIDGET_CONTROL_SWITCHINGMODE, alternate),
         {model, device, address, x, y, third, WIDGET_CONTROL_ONVALUE, WIDGET_CONTROL_OFFVALUE,
          WIDGET_CONTROL_SWITCHINGMODE, confirm, question}},
        {"on/off, touch panel", ButtonFactoryOnOff::instance(), 2, {}, {model, device, address, x, y, third}},
        {"direct set", ButtonFactoryDirectSet::instance(), 0, {},
         {model, device, address, x, y, third, WIDGET_CONTROL_PRESSVALUE, WIDGET_CONTROL_INDICATORMODE, confirm,
          question}},
        {"recall", ButtonFactoryRecall::instance(), 0, {},
         {model, device, WIDGET_CONTROL_INDICATORMODE, confirm, question, x, y, third}},
        {"recall, touch panel", ButtonFactoryRecall::instance(), 2, {},
         {model, device, WIDGET_CONTROL_INDICATORMODE, x, y, third}},
        {"inc/dec", ButtonFactoryIncDec::instance(), 0, {},
         {model, device, address, x, y, third, WIDGET_CONTROL_INCDECSTEP, WIDGET_CONTROL_REPEAT,
          WIDGET_CONTROL_ROTATION, WIDGET_CONTROL_UPPERBOUNDVALUE, WIDGET_CONTROL_LOWERBOUNDVALUE}},
        {"inc/dec, touch panel", ButtonFactoryIncDec::instance(), 2, {},
         {model, device, address, x, y, third, WIDGET_CONTROL_INCDECSTEP_2, WIDGET_CONTROL_UPPERBOUNDVALUE_2,
          WIDGET_CONTROL_LOWERBOUNDVALUE_2}},
        {"direct play", ButtonFactoryDirectPlay::instance(), 0, {},
         concat(concat({model, device, address}, play), {confirm, question})},
        {"direct play, touch panel", ButtonFactoryDirectPlay::instance(), 2, {}, concat({model, device}, play)},
    };
    for (const auto& row : cases)
        EXPECT_EQ(groupKeys(row.factory, row.controllerType, row.given, GROUP_CONTROL), row.control) << row.name;
}

// The kinds that show a parameter address but no key range after it: the
// direct-play button, the value field and the line edit.
const std::set<int> noKeyRange = {WIDGETTYPE_DIRECTPLAYBUTTON, WIDGETTYPE_VALUE, WIDGETTYPE_LINEEDIT};

// A dictionary of each tree the kind's models show for the controller type:
// one per mode of the kind, and one of two parameters where the kind keeps
// models for several.
std::vector<DictionaryType> everyTreeOf(IWidgetFactory& factory, int controllerType)
{
    const PropertyModelModes modes = factory.propertyModelModes(controllerType);
    std::vector<DictionaryType> trees;
    if (modes.key && !modes.modes.empty()) {
        for (const std::string& mode : modes.modes)
            trees.push_back(withMode(*modes.key, mode.c_str()));
    } else {
        trees.emplace_back();
    }
    if (modes.severalParametersFlag) {
        for (std::size_t i = 0, one = trees.size(); i < one; ++i) {
            DictionaryType several = trees[i];
            several.set(WIDGET_CONTROL_PARAMETERID, 0, std::string("Gain"));
            several.set(WIDGET_CONTROL_PARAMETERID, 1, std::string("Gain"));
            trees.push_back(several);
        }
    }
    return trees;
}

// Every kind whose control group shows a parameter address shows the key
// range (the three channel keys, together and in order) after it, in every
// tree of every controller type, unless it is one of the few without; no
// kind shows a part of the range.
TEST_P(EveryKind, ShowsTheParameterKeyRangeAfterItsParameterAddress)
{
    IWidgetFactory& factory = GetParam().factory();
    const bool withoutRange = noKeyRange.count(GetParam().widgetType()) != 0;
    const std::vector<Key> range {WIDGET_CONTROL_CHANNELX, WIDGET_CONTROL_CHANNELY, WIDGET_CONTROL_CHANNEL3};
    for (const int controllerType : {0, 2}) {
        for (const DictionaryType& given : everyTreeOf(factory, controllerType)) {
            const std::vector<Key> control = groupKeys(factory, controllerType, given, GROUP_CONTROL);
            const auto address = std::find(control.begin(), control.end(), WIDGET_CONTROL_PARAMETERADDRESS);
            const auto shown = std::search(control.begin(), control.end(), range.begin(), range.end());
            const auto channelKeys = std::count_if(control.begin(), control.end(), [](Key key) { return Common::isChannelKey(key); });
            SCOPED_TRACE("controller type " + std::to_string(controllerType) + ", "
                         + std::to_string(control.size()) + " control items");
            EXPECT_EQ(channelKeys, shown == control.end() ? 0 : 3) << "the channel keys only as the whole range";
            if (withoutRange) {
                EXPECT_TRUE(shown == control.end()) << "a kind listed without the range";
            } else if (address != control.end()) {
                EXPECT_TRUE(shown != control.end() && shown > address) << "the range after the parameter address";
            }
        }
    }
}

void collectMarked(const PropertiesTreeItem* item, std::vector<Key>& marked)
{
    for (int row = 0; row < item->childCount(); ++row) {
        if (item->child(row)->extra() != 0)
            marked.push_back(item->child(row)->key());
        collectMarked(item->child(row), marked);
    }
}

// The play-information panel's text font is the one marked item of its
// tree, for every controller kind.
TEST(PropertyModels, ThePlayInformationTextFontIsTheOnlyMarkedItem)
{
    IWidgetFactory& factory = PlayInfoFactory::instance();
    for (const int controllerType : {0, 2}) {
        const ModelProperties* model =
            factory.createPropertyModels(controllerType, factory.defaultProperties(controllerType), PropertySelection());
        ASSERT_NE(model, nullptr);
        std::vector<Key> marked;
        collectMarked(model->root(), marked);
        EXPECT_EQ(marked, std::vector<Key> {WIDGET_TEXT_FONT}) << "controller type " << controllerType;
    }
    std::vector<Key> marked;
    collectMarked(DialFactory::instance().createPropertyModels(0, {}, PropertySelection())->root(), marked);
    EXPECT_TRUE(marked.empty()) << "no other kind marks an item";
}

// The on/off tree shows the confirmation only in the alternate mode; a
// selection that mixes modes gets the momentary models.
TEST(PropertyModels, TheOnOffModelsFollowTheSharedSwitchingMode)
{
    IWidgetFactory& factory = ButtonFactoryOnOff::instance();
    const DictionaryType pressed = withMode(WIDGET_CONTROL_SWITCHINGMODE, momentary);
    const DictionaryType latched = withMode(WIDGET_CONTROL_SWITCHINGMODE, alternate);
    const struct
    {
        const char* name;
        int controllerType;
        std::vector<DictionaryType> selected;
        bool confirmation;
    } cases[] = {
        {"one momentary", 0, {pressed}, false},
        {"one alternate", 0, {latched}, true},
        {"two alternate", 0, {latched, latched}, true},
        {"mixed", 0, {latched, pressed}, false},
        {"touch panel: the parameter block only", 2, {latched}, false},
    };
    for (const auto& row : cases) {
        const std::set<Key> keys =
            keysOf(factory.createPropertyModels(row.controllerType, row.selected.front(), selectionOf(row.selected)));
        EXPECT_EQ(keys.count(WIDGET_CONTROL_CONFIRMATIONENABLE) == 1, row.confirmation) << row.name;
    }
}

TEST(PropertyModels, TheSharedModeIsTheGivenOneWhenNothingIsSelectedAndTheFirstForUnknownModes)
{
    PropertyModelModes modes;
    modes.key = WIDGET_CONTROL_SWITCHINGMODE;
    modes.modes = {momentary, alternate};
    const DictionaryType latched = withMode(WIDGET_CONTROL_SWITCHINGMODE, alternate);
    EXPECT_EQ(PropertyModelCache::sharedMode(PropertySelection(), latched, modes), alternate);
    EXPECT_EQ(PropertyModelCache::sharedMode(selectionOf({withMode(WIDGET_CONTROL_SWITCHINGMODE, "other")}), latched,
                                             modes),
              momentary);
    EXPECT_EQ(PropertyModelCache::sharedMode(PropertySelection(), latched, PropertyModelModes()), "");
}

// Kinds that refilter give each selection a fresh several-widget model; the
// others keep the first.
TEST(PropertyModels, TheSeveralWidgetModelIsRebuiltPerSelectionOnlyWhereTheKindAsks)
{
    const struct
    {
        const char* name;
        IWidgetFactory& factory;
        bool rebuilt;
    } cases[] = {{"inc/dec", ButtonFactoryIncDec::instance(), true},
                 {"slider", SliderFactory::instance(), true},
                 {"dial", DialFactory::instance(), true},
                 {"meter", MeterFactory::instance(), true},
                 {"indicator", IndicatorFactory::instance(), true},
                 {"line edit", LineEditFactory::instance(), true},
                 {"value", ValueFactory::instance(), true},
                 {"page control", ButtonFactoryPageControl::instance(), false}};
    for (const auto& row : cases) {
        const DictionaryType properties = row.factory.defaultProperties(0);
        const PropertySelection two = selectionOf({properties, properties});
        ModelProperties* first = row.factory.createPropertyModels(0, properties, two);
        ModelProperties* second = row.factory.createPropertyModels(0, properties, two);
        EXPECT_EQ(first != second, row.rebuilt) << row.name;
    }
}

// A slider bound to two parameters: the parameter keys hold a second value.
DictionaryType sliderOfTwoParameters(int controllerType)
{
    DictionaryType properties = SliderFactory::instance().defaultProperties(controllerType);
    properties.set(WIDGET_CONTROL_DEVICEID, 1, 7);
    properties.set(WIDGET_CONTROL_PARAMETERADDRESS, 1, std::string("1.2"));
    properties.set(WIDGET_CONTROL_PARAMETERID, 1, std::string("Gain"));
    properties.set(WIDGET_CONTROL_COMPONENTLABEL, 1, std::string("Input 2"));
    return properties;
}

// Apart from the touch panel, the slider keeps a second pair of models whose
// tree shows the link mode; it serves every selection that holds a slider of
// more than one parameter. Several sliders see the link mode where the
// selection lets their captions be edited together.
TEST(PropertyModels, TheSliderShowsTheLinkModeWhenASelectedSliderHasSeveralParameters)
{
    IWidgetFactory& factory = SliderFactory::instance();
    const DictionaryType one = factory.defaultProperties(0);
    const DictionaryType two = sliderOfTwoParameters(0);
    const auto captionsTogether = [](std::vector<DictionaryType> widgets) {
        PropertySelection selection = selectionOf(std::move(widgets));
        selection.firstCaptionEditable = true;
        return selection;
    };

    ModelProperties* ordinary = factory.createPropertyModels(0, one, PropertySelection());
    ModelProperties* linked = factory.createPropertyModels(0, two, PropertySelection());
    ASSERT_NE(linked, nullptr);
    EXPECT_NE(linked, ordinary);
    EXPECT_EQ(factory.createPropertyModels(0, two, PropertySelection()), linked) << "built once";
    EXPECT_EQ(factory.createPropertyModels(0, one, selectionOf({two})), linked) << "the selection decides";
    EXPECT_EQ(factory.createPropertyModels(0, two, selectionOf({one})), ordinary) << "the selection decides";

    const struct
    {
        const char* name;
        int controllerType;
        DictionaryType given;
        PropertySelection selection;
        bool linkMode;
    } cases[] = {
        {"one parameter", 0, one, PropertySelection(), false},
        {"two parameters", 0, two, PropertySelection(), true},
        {"one selected of two parameters", 0, one, selectionOf({two}), true},
        {"several, one of them of two parameters", 0, one, captionsTogether({one, two}), true},
        {"several of one parameter", 0, one, captionsTogether({one, one}), false},
        {"several, captions not together", 0, one, selectionOf({one, two}), false},
        {"touch panel, two parameters", 2, sliderOfTwoParameters(2), PropertySelection(), false},
    };
    // Both pairs are built above, so each several-widget model below is
    // the one filtered for its selection.
    for (const auto& row : cases) {
        const std::set<Key> keys = keysOf(factory.createPropertyModels(row.controllerType, row.given, row.selection));
        EXPECT_TRUE(keys.count(WIDGET_APPEARANCE_SLIDER_KNOBWIDTH)) << row.name;
        EXPECT_EQ(keys.count(WIDGET_CONTROL_LINKMODE) == 1, row.linkMode) << row.name;
    }
}

} // namespace
