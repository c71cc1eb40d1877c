// The property editor's models that the factories keep: one pair per mode
// and controller kind, built once; the several-widget model for a selection
// of two or more; the mode a mixed selection falls back to; and the
// several-widget model rebuilt per selection where the kind asks for it.

#include "Model/PropertyKeys.h"
#include "View/Utility/Properties/ModelProperties.h"
#include "View/Utility/Properties/PropertiesTreeItem.h"
#include "View/Widgets/ButtonFactoryDirectPlay.h"
#include "View/Widgets/ButtonFactoryDirectSet.h"
#include "View/Widgets/ButtonFactoryIncDec.h"
#include "View/Widgets/ButtonFactoryOnOff.h"
#include "View/Widgets/ButtonFactoryPageControl.h"
#include "View/Widgets/ButtonFactoryRecall.h"
#include "View/Widgets/ImageFactory.h"
#include "View/Widgets/LineFactory.h"
#include "View/Widgets/SliderFactory.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <set>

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

template <class Factory>
IWidgetFactory& factoryOf()
{
    return Factory::instance();
}

struct KindCase
{
    const char* name;
    IWidgetFactory& (*factory)();
    bool samePairForEveryType;
};

class EveryKind : public ::testing::TestWithParam<KindCase>
{
};

// Every kind answers a full model over its own tree, the same object each
// time, and a different several-widget model without the name item.
TEST_P(EveryKind, KeepsItsModelsAndAnswersTheSeveralWidgetModelForTwoOrMore)
{
    IWidgetFactory& factory = GetParam().factory();
    const DictionaryType properties = factory.defaultProperties(0);
    ModelProperties* full = factory.createPropertyModels(0, properties, PropertySelection());
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(factory.createPropertyModels(0, properties, PropertySelection()), full) << "built once";
    EXPECT_TRUE(keysOf(full).count(GROUP_GENERAL));
    EXPECT_TRUE(keysOf(full).count(WIDGET_GENERAL_NAME));

    ModelProperties* several = factory.createPropertyModels(0, properties, selectionOf({properties, properties}));
    ASSERT_NE(several, nullptr);
    EXPECT_NE(several, full);
    EXPECT_FALSE(keysOf(several).count(WIDGET_GENERAL_NAME));

    ModelProperties* touch = factory.createPropertyModels(2, factory.defaultProperties(2), PropertySelection());
    EXPECT_EQ(touch == full, GetParam().samePairForEveryType);
}

INSTANTIATE_TEST_SUITE_P(
    Factories, EveryKind,
    ::testing::Values(KindCase{"OnOff", &factoryOf<ButtonFactoryOnOff>, false},
                      KindCase{"DirectSet", &factoryOf<ButtonFactoryDirectSet>, true},
                      KindCase{"Recall", &factoryOf<ButtonFactoryRecall>, false},
                      KindCase{"PageControl", &factoryOf<ButtonFactoryPageControl>, false},
                      KindCase{"IncDec", &factoryOf<ButtonFactoryIncDec>, false},
                      KindCase{"DirectPlay", &factoryOf<ButtonFactoryDirectPlay>, false},
                      KindCase{"Image", &factoryOf<ImageFactory>, false},
                      KindCase{"Line", &factoryOf<LineFactory>, true},
                      KindCase{"Slider", &factoryOf<SliderFactory>, false}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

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
                 {"page control", ButtonFactoryPageControl::instance(), false}};
    for (const auto& row : cases) {
        const DictionaryType properties = row.factory.defaultProperties(0);
        const PropertySelection two = selectionOf({properties, properties});
        ModelProperties* first = row.factory.createPropertyModels(0, properties, two);
        ModelProperties* second = row.factory.createPropertyModels(0, properties, two);
        EXPECT_EQ(first != second, row.rebuilt) << row.name;
    }
}

} // namespace
