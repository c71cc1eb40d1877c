/*
 * Exercises the helpers that walk, search and change dictionaries of properties, and those that
 * compare widget type names. A dictionary value may itself be a dictionary or a list of
 * dictionaries, so the nested tests build such trees by hand and read them back after the call.
 * The widget tests pass plain names or a small dictionary. The touch test also needs a fake
 * controller link, whose controller type changes the answer.
 */
#include "Model/PropertyKeys.h"
#include "View/Utility/Properties/PropertyDictionaryFunctions.h"
#include "View/Utility/Text/WidgetTypeNames.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Fills slot 0, where the tests below read the value back with a get that names no slot.
DictionaryType withInt(DictionaryType::Key key, int value)
{
    DictionaryType dictionary;
    dictionary.set(key, 0, value);
    return dictionary;
}

} // namespace

TEST(PropertyDictionary, WalkVisitsFirstValuesInKeyOrderUntilAnswered)
{
    DictionaryType dictionary;
    dictionary.set(40, 0, 4);
    dictionary.set(10, 1, 2); // slot 0 empty, slot 1 set: still visited with slot 0
    dictionary.set(20, 0, 3);
    std::vector<DictionaryType::Key> seen;
    // The visitor answers false for each key, so the walk reaches the end and returns false
    // itself. The keys were set as 40, 10, 20 but arrive as 10, 20, 40.
    EXPECT_FALSE(Common::forEachPropertyValue(dictionary, [&seen](DictionaryType::Key key, const boost::any&) {
        seen.push_back(key);
        return false;
    }));
    EXPECT_EQ(seen, (std::vector<DictionaryType::Key> {10, 20, 40}));
    seen.clear();
    // Answering true at key 20 ends the walk: 10 and 20 are seen, 40 is not.
    EXPECT_TRUE(Common::forEachPropertyValue(dictionary, [&seen](DictionaryType::Key key, const boost::any&) {
        seen.push_back(key);
        return key == 20;
    }));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(Common::forEachPropertyValue(dictionary, {}));
}

TEST(PropertyDictionary, NestedLookupThroughDictionariesAndLists)
{
    DictionaryType page;
    page.set(5, 0, 1);
    page.set(30, 0, DictionaryTypeList {withInt(COLOR_RED, 10), withInt(COLOR_RED, 20)});
    DictionaryType background;
    // Places the green value two levels below the page: key 20, then the background colour key,
    // then green.
    background.set(PAGE_BACKGROUND_COLOR, 0, withInt(COLOR_GREEN, 7));
    page.set(20, 0, background);

    boost::any value;
    EXPECT_TRUE(Common::containsNestedKey(page, COLOR_GREEN));
    EXPECT_TRUE(Common::findNestedValue(page, COLOR_GREEN, value));
    EXPECT_EQ(anyCastIntOrZero(value), 7);
    // The variable still holds 7 from the green lookup, so 10 shows that it was overwritten. Of
    // the two list entries with red, the first one answers.
    EXPECT_TRUE(Common::findNestedValue(page, COLOR_RED, value));
    EXPECT_EQ(anyCastIntOrZero(value), 10);
    EXPECT_FALSE(Common::containsNestedKey(page, COLOR_BLUE));
    EXPECT_FALSE(Common::findNestedValue(page, COLOR_BLUE, value));
}

TEST(PropertyDictionary, SetNestedValueEndsInADictionaryButWalksOnThroughLists)
{
    DictionaryType page;
    page.set(30, 0, DictionaryTypeList {withInt(COLOR_RED, 10), withInt(COLOR_BLUE, 1), withInt(COLOR_RED, 20)});
    // False does not mean that nothing changed: through a list the call sets each entry that has
    // the key, here the first and third, and still returns false.
    EXPECT_FALSE(Common::setNestedValue(COLOR_RED, 99, page));
    // The list is fetched from the page again, so the new values must have reached the stored tree
    // and not just a copy.
    const DictionaryTypeList list = anyCastDictionaryListOrEmpty(page.get(30));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(anyCastIntOrZero(list[0].get(COLOR_RED)), 99);
    EXPECT_FALSE(list[1].contains(COLOR_RED));
    EXPECT_EQ(anyCastIntOrZero(list[2].get(COLOR_RED)), 99);

    DictionaryType nested;
    nested.set(20, 0, withInt(COLOR_GREEN, 1));
    nested.set(25, 0, withInt(COLOR_GREEN, 2));
    // With plain dictionaries the first hit ends the search and gives true. Key 20 comes before
    // 25, so 1 becomes 5 while the 2 under key 25 stays.
    EXPECT_TRUE(Common::setNestedValue(COLOR_GREEN, 5, nested));
    EXPECT_EQ(anyCastIntOrZero(anyCastDictionaryOrEmpty(nested.get(20)).get(COLOR_GREEN)), 5);
    EXPECT_EQ(anyCastIntOrZero(anyCastDictionaryOrEmpty(nested.get(25)).get(COLOR_GREEN)), 2);

    DictionaryType top = withInt(COLOR_ALPHA, 1);
    EXPECT_TRUE(Common::setNestedValue(COLOR_ALPHA, 255, top));
    EXPECT_EQ(anyCastIntOrZero(top.get(COLOR_ALPHA)), 255);
    // A key found nowhere is not created.
    EXPECT_FALSE(Common::setNestedValue(COLOR_BLUE, 1, top));
    EXPECT_FALSE(top.contains(COLOR_BLUE));
}

TEST(WidgetTypeNames, SameTypeNameMatching)
{
    struct Case { const char* a; const char* b; bool same; };
    // A short name can match part of a resource name, as "line" does for LINEEDIT, but one full
    // resource name that merely begins with another does not match it.
    const Case cases[] = {
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_IMAGE", "Image", true},
        {"ID_RESSTR_WIDGETTYPE_SLIDER", "ID_RESSTR_WIDGETTYPE_SLIDER", true},
        {"ID_RESSTR_WIDGETTYPE_SLIDERX", "ID_RESSTR_WIDGETTYPE_SLIDER", false},
        {"ID_RESSTR_WIDGETTYPE_LINEEDIT", "line", true},
        {"ID_RESSTR_WIDGETTYPE_DIAL", "", false},   // an empty name matches no type
        {"ID_RESSTR_WIDGETTYPE_DIAL", "--", false},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Common::isSameWidgetTypeName(c.a, c.b), c.same) << c.a << " / " << c.b;
    // Letters become lower case and digits stay. The slash, space, underscore and the two bytes of
    // the non-ASCII letter are dropped.
    EXPECT_EQ(Common::normalizedTypeName("On/Off Button_2\xC3\xA9"), "onoffbutton2");
}

TEST(WidgetTypeNames, StyleTypeAndButtonTests)
{
    DictionaryType shape;
    shape.set(WIDGET_GENERAL_TYPE, 0, std::string("ID_RESSTR_WIDGETTYPE_SHAPE"));
    shape.set(WIDGET_APPEARANCE_SHAPE, 0, std::string("ID_RESSTR_LISTS_SHAPE_ELLIPSE"));
    // For a shape the style type is the chosen shape, not the general type; the dial below has no
    // such choice and gives its general type.
    EXPECT_EQ(Common::widgetStyleType(shape), "ID_RESSTR_LISTS_SHAPE_ELLIPSE");
    DictionaryType dial;
    dial.set(WIDGET_GENERAL_TYPE, 0, std::string("ID_RESSTR_WIDGETTYPE_DIAL"));
    EXPECT_EQ(Common::widgetStyleType(dial), "ID_RESSTR_WIDGETTYPE_DIAL");
    EXPECT_EQ(Common::widgetStyleType(DictionaryType()), "");

    EXPECT_TRUE(Common::isDirectSetOrRecallButton("ID_RESSTR_WIDGETTYPE_RECALLBUTTON"));
    EXPECT_FALSE(Common::isDirectSetOrRecallButton("ID_RESSTR_WIDGETTYPE_ONOFFBUTTON"));

    FakeControllerLink link;
    EXPECT_TRUE(Common::isNonTouchParameterWidget("ID_RESSTR_WIDGETTYPE_SLIDER"));
    EXPECT_FALSE(Common::isNonTouchParameterWidget("ID_RESSTR_WIDGETTYPE_DIAL"));
    // The function receives only a type name, yet the slider's answer flips once the fake reports
    // controller type 2.
    link.currentControllerType = 2;
    EXPECT_FALSE(Common::isNonTouchParameterWidget("ID_RESSTR_WIDGETTYPE_SLIDER"));
}
