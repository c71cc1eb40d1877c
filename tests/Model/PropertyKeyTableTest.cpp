/*
 * Pins down the numbering of the property keys, the table that describes them and the lookup
 * functions built on it. A table row holds a value type, a default in a boost::any, a display name
 * id and a set of attribute bits, and the tests compare these against fixed expectations. Most
 * tests read the shared table from propertyKeyTable(), while the last one builds a separate table
 * from its own settings. That shared table can no longer be configured once it exists, so the last
 * test depends on the order of its calls.
 */
#include "Model/DictionaryType.h"
#include "Model/PropertyKeyTable.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using Keys = std::set<std::uint16_t>;

// Turns the table round: from one attribute bit to the set of keys that carry it. The result is a
// sorted set, so the comparison does not depend on the order of the rows.
Keys keysWithAttribute(unsigned bit)
{
    Keys keys;
    for (const auto& [key, row] : Common::propertyKeyTable()) {
        if (row.attributes.test(bit))
            keys.insert(key);
    }
    return keys;
}

TEST(PropertyKeys, NumberingAndRanges)
{
    // These numbers are anchor points: inserting a key in the middle of the enumeration shifts
    // those after it and shows up here. The values are not contiguous throughout, since LISTDATA_6
    // is 282 and LISTDATA_7 is 284.
    EXPECT_EQ(WIDGET_RAWVALUE, 2);
    EXPECT_EQ(GROUPS_BEGIN, 6);
    EXPECT_EQ(WIDGET_GENERAL_NAME, 28);
    EXPECT_EQ(CONTROLRANGE_END, 93);
    EXPECT_EQ(PAGE_NAME, 206);
    EXPECT_EQ(LISTDATA_6, 282);
    EXPECT_EQ(LISTDATA_7, 284);
    EXPECT_EQ(LISTDATA_11, 288);

    // The channel keys are exactly 53 to 55 at these edges, and the neighbours 52 and 56 are
    // tested to catch a bound that is off by one.
    for (std::uint16_t key : {53, 54, 55})
        EXPECT_TRUE(Common::isChannelKey(key)) << key;
    for (std::uint16_t key : {52, 56})
        EXPECT_FALSE(Common::isChannelKey(key)) << key;
    // Keys 7 to 13 are the groups. GROUPS_BEGIN is 6 and only marks the start, so it counts as a
    // non-group key itself, just like 14 on the other side.
    for (std::uint16_t key = 7; key <= 13; ++key)
        EXPECT_FALSE(Common::isNonGroupKey(key)) << key;
    for (std::uint16_t key : {6, 14, 2, 288})
        EXPECT_TRUE(Common::isNonGroupKey(key)) << key;
    // The control range runs from 35 to 92. CONTROLRANGE_END is 93 and lies outside, so it is an
    // exclusive end.
    EXPECT_TRUE(Common::isControlRangeKey(35));
    EXPECT_TRUE(Common::isControlRangeKey(92));
    EXPECT_FALSE(Common::isControlRangeKey(34));
    EXPECT_FALSE(Common::isControlRangeKey(93));
}

TEST(PropertyKeyTable, EveryRowDefaultHoldsItsValueType)
{
    const PropertyKeyTable& table = Common::propertyKeyTable();
    // A new or removed row must change this count as well.
    EXPECT_EQ(table.size(), 179u);
    for (const auto& [key, row] : table) {
        // A boost::any remembers the exact type put into it and does not convert on the way out.
        // An int 0 in a Real row would look right in the source but fail a cast to double, so the
        // stored type itself is compared with the declared one.
        const boost::any& value = row.defaultValue;
        switch (row.valueType) {
        case PropertyValueType::Integer: EXPECT_EQ(value.type(), typeid(int)) << key; break;
        case PropertyValueType::Real: EXPECT_EQ(value.type(), typeid(double)) << key; break;
        case PropertyValueType::Boolean: EXPECT_EQ(value.type(), typeid(bool)) << key; break;
        case PropertyValueType::Text: EXPECT_EQ(value.type(), typeid(std::string)) << key; break;
        // An image default is a pair of an image type id and the number -1, the same for each
        // image row.
        case PropertyValueType::Image:
            EXPECT_EQ(anyCastStringIntPairOrEmpty(value), std::make_pair(std::string("ID_RESSTR_LISTS_IMAGETYPE_SETTINGS"), -1))
                << key;
            break;
        // A colour is a nested dictionary. Each of the four components must occur exactly once: a
        // count of 0 would mean an incomplete colour, and 2 would mean a component entered twice.
        case PropertyValueType::Colour: {
            const DictionaryType colour = anyCastDictionaryOrEmpty(value);
            for (std::uint16_t component : {COLOR_RED, COLOR_GREEN, COLOR_BLUE, COLOR_ALPHA})
                EXPECT_EQ(colour.valueCount(component), 1u) << key;
            break;
        }
        }
        // The rfind with position 0 tests for a prefix, as it can only match at the very start. An
        // empty id is allowed for rows without a display name.
        EXPECT_TRUE(row.displayNameId.empty() || row.displayNameId.rfind("ID_RESSTR_PROPERTIESEDITOR_", 0) == 0) << key;
    }
}

TEST(PropertyKeyTable, AttributeCarriers)
{
    // Each entry lists the complete set of carriers, so giving a row an attribute, or taking one
    // away, requires a change here too. Sets may overlap because the attributes are independent
    // bits: WIDGET_APPEARANCE_MOVINGRADIUS is both read-only and measured in points.
    const std::pair<unsigned, Keys> carriers[] = {
        {PropertyAttribute::ReadOnly,
         {WIDGET_GENERAL_TYPE, WIDGET_CONTROL_MODEL, WIDGET_CONTROL_PARAMETERID, WIDGET_CONTROL_PARAMETERADDRESS,
          WIDGET_CONTROL_BEHAVIOR, WIDGET_APPEARANCE_ARGUMENT, WIDGET_APPEARANCE_MOVINGRADIUS, CONTROLLER_TYPE,
          CONTROLLER_DISPLAYASPECTRATIO, PAGE_HOME, PAGE_FALLBACKPAGE, DEVICE_MODELNAME}},
        {PropertyAttribute::FontDescription,
         {WIDGET_TEXT_FONT, WIDGET_SCALE_VALUEFONTDESCRIPTION, WIDGET_LABEL_FONT, WIDGET_VALUELABEL_FONT}},
        {PropertyAttribute::PassCode, {CONTROLLER_ADMINCODE, CONTROLLER_POWERUSERCODE, CONTROLLER_UNLOCKCODE}},
        {PropertyAttribute::Selector,
         {WIDGET_CONTROL_PAGECONTROLACTION, WIDGET_APPEARANCE_SHAPE, WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_TEXT_OFFVISIBLE,
          WIDGET_TEXT_ONVISIBLE, WIDGET_LABEL_VISIBLE, WIDGET_LABEL_POSITION, WIDGET_VALUELABEL_VISIBLE,
          WIDGET_VALUELABEL_POSITION, CONTROLLER_INHERITPROJECTSETUPPASSWORD, WIDGET_CONTROLLER_QZCENTRESETTING,
          WIDGET_CONTROLLER_QZCENTREDESTINATION}},
        {PropertyAttribute::SizePosition,
         {WIDGET_APPEARANCE_POSITIONX, WIDGET_APPEARANCE_POSITIONY, WIDGET_APPEARANCE_STARTPOINTX,
          WIDGET_APPEARANCE_STARTPOINTY, WIDGET_APPEARANCE_SIZEWIDTH, WIDGET_APPEARANCE_SIZEHEIGHT, LINE_KEY116,
          WIDGET_APPEARANCE_SLIDER_SLITWIDTH, WIDGET_APPEARANCE_SLIDER_KNOBWIDTH, WIDGET_APPEARANCE_METER_BARWIDTH,
          WIDGET_APPEARANCE_DIAL_GRIPSIZE, WIDGET_SCALE_WIDTH, WIDGET_LABEL_MARGIN, WIDGET_VALUELABEL_MARGIN}},
        {PropertyAttribute::Points,
         {WIDGET_APPEARANCE_MOVINGRADIUS, WIDGET_APPEARANCE_CORNERRADIUS, WIDGET_APPEARANCE_BORDERWIDTH,
          PAGE_GRID_CELLWIDTH}},
        {PropertyAttribute::Degrees,
         {WIDGET_APPEARANCE_ARGUMENT, WIDGET_APPEARANCE_DIAL_STARTANGLE, WIDGET_APPEARANCE_DIAL_ENDANGLE}},
        {PropertyAttribute::Name,
         {WIDGET_GENERAL_NAME, CONTROLLER_NAME, WIDGET_CONTROLLER_QZCENTREIPADDRESS, PAGE_NAME, DEVICE_FRIENDLYNAME}},
        {PropertyAttribute::Text,
         {WIDGET_CONTROL_CONFIRMATIONTEXT, WIDGET_TEXT_OFFTEXT, WIDGET_TEXT_ONTEXT, WIDGET_LABEL_TEXT, CONTROLLER_COMMENT,
          CONTROLLER_ADMINCOMMENT, PAGE_COMMENT}},
        {PropertyAttribute::RangeMinimum, {WIDGET_CONTROL_OFFVALUE, WIDGET_CONTROL_LOWERBOUNDVALUE, WIDGET_CONTROL_BASEVALUE}},
        {PropertyAttribute::RangeMaximum,
         {WIDGET_CONTROL_THRESHOLDA, WIDGET_CONTROL_THRESHOLDA_2, WIDGET_CONTROL_PRESSVALUE, WIDGET_CONTROL_ONVALUE,
          WIDGET_CONTROL_UPPERBOUNDVALUE}},
        {PropertyAttribute::RangeRatio98, {WIDGET_CONTROL_COLORTHRESHOLD1}},
        {PropertyAttribute::RangeRatio45, {WIDGET_CONTROL_COLORTHRESHOLD2}},
        {PropertyAttribute::FileName, {WIDGET_CONTROL_PLAYTARGETNAME}},
    };
    for (const auto& [bit, keys] : carriers)
        EXPECT_EQ(keysWithAttribute(bit), keys) << "attribute bit " << bit;
    // For this attribute only the number of carriers is checked, so swapping one key for another
    // would go unnoticed here.
    EXPECT_EQ(keysWithAttribute(PropertyAttribute::TranslatedValue).size(), 42u);
}

TEST(PropertyKeyTable, LookupsAndTheirFallbacks)
{
    EXPECT_EQ(Common::propertyDisplayNameId(GROUP_SCALE), "ID_RESSTR_PROPERTIESEDITOR_GROUPLABELSCALE");
    // There are two different answers for a key without a name of its own: GROUPS_BEGIN gives the
    // UNKNOWN id, while WIDGET_CONTROL_CHANNELX gives an empty string.
    EXPECT_EQ(Common::propertyDisplayNameId(GROUPS_BEGIN), "ID_RESSTR_PROPERTIESEDITOR_UNKNOWN");
    EXPECT_EQ(Common::propertyDisplayNameId(WIDGET_CONTROL_CHANNELX), "");
    // The value label's font shares the id of the label's font, so the display name cannot be
    // derived from the key's own name.
    EXPECT_EQ(Common::propertyDisplayNameId(WIDGET_VALUELABEL_FONT), "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_FONT");
    EXPECT_EQ(Common::propertyDisplayNameId(WIDGET_GENERAL_NAME), "ID_RESSTR_PROPERTIESEDITOR_WIDGET_GENERAL_NAME");

    EXPECT_EQ(Common::propertyValueType(COLOR_RED), PropertyValueType::Integer);
    EXPECT_EQ(anyCastIntOrZero(Common::propertyDefaultValue(COLOR_RED)), 0);
    EXPECT_EQ(Common::propertyDefaultValue(COLOR_RED).type(), typeid(int));
    EXPECT_EQ(Common::propertyValueType(WIDGET_CONTROL_CHANNELY), PropertyValueType::Text);

    // Bit 15 is outside the attribute set, so asking for it throws for WIDGET_GENERAL_TYPE.
    // COLOR_RED answers false for the same bit, so callers cannot count on the exception to find a
    // wrong bit number.
    EXPECT_THROW(Common::propertyHasAttribute(WIDGET_GENERAL_TYPE, 15), std::out_of_range);
    EXPECT_FALSE(Common::propertyHasAttribute(COLOR_RED, 15));
    EXPECT_TRUE(Common::isReadOnlyProperty(WIDGET_GENERAL_TYPE));
    EXPECT_TRUE(Common::isTranslatedValueProperty(WIDGET_GENERAL_TYPE));

    // The ratio follows from the attribute: RangeRatio98 gives 0.98 and RangeRatio45 gives 0.45.
    // WIDGET_CONTROL_ONVALUE carries RangeMaximum instead and gets 0, although it belongs to the
    // range as well.
    EXPECT_FLOAT_EQ(Common::rangeRatioOf(WIDGET_CONTROL_COLORTHRESHOLD1), 0.98f);
    EXPECT_FLOAT_EQ(Common::rangeRatioOf(WIDGET_CONTROL_COLORTHRESHOLD2), 0.45f);
    EXPECT_FLOAT_EQ(Common::rangeRatioOf(WIDGET_CONTROL_ONVALUE), 0.0f);
    // Being derived from the range covers the minimum and the ratio attributes alike, as these two
    // keys show. The step carries none of the range attributes and is the counterexample.
    EXPECT_TRUE(Common::isRangeDerivedProperty(WIDGET_CONTROL_OFFVALUE));
    EXPECT_TRUE(Common::isRangeDerivedProperty(WIDGET_CONTROL_COLORTHRESHOLD2));
    EXPECT_FALSE(Common::isRangeDerivedProperty(WIDGET_CONTROL_INCDECSTEP));

    // Several kinds of property count as free-form: the unlock code carries PassCode and the page
    // comment carries Text.
    EXPECT_TRUE(Common::isFreeFormProperty(DEVICE_IDENTIFIER));
    EXPECT_TRUE(Common::isFreeFormProperty(WIDGET_SCALE_IMAGE));
    EXPECT_TRUE(Common::isFreeFormProperty(CONTROLLER_UNLOCKCODE));
    EXPECT_TRUE(Common::isFreeFormProperty(PAGE_COMMENT));
    EXPECT_FALSE(Common::isFreeFormProperty(WIDGET_CONTROL_INCDECSTEP));
    EXPECT_TRUE(Common::isColorProperty(PAGE_BACKGROUND_COLOR));
    EXPECT_TRUE(Common::isImageProperty(PAGE_BACKGROUND_IMAGE));
}

TEST(PropertyKeyTable, SampleDefaults)
{
    const DictionaryType onColour = anyCastDictionaryOrEmpty(Common::propertyDefaultValue(WIDGET_APPEARANCE_ONCOLOR));
    EXPECT_EQ(anyCastIntOrZero(onColour.get(COLOR_RED)), 53);
    EXPECT_EQ(anyCastIntOrZero(onColour.get(COLOR_GREEN)), 161);
    EXPECT_EQ(anyCastIntOrZero(onColour.get(COLOR_BLUE)), 107);
    EXPECT_EQ(anyCastIntOrZero(onColour.get(COLOR_ALPHA)), 255);

    // The two angles are symmetrical about zero, so the default dial sweeps 300 degrees.
    EXPECT_EQ(anyCastIntOrZero(Common::propertyDefaultValue(WIDGET_APPEARANCE_DIAL_STARTANGLE)), -150);
    EXPECT_EQ(anyCastIntOrZero(Common::propertyDefaultValue(WIDGET_APPEARANCE_DIAL_ENDANGLE)), 150);
    EXPECT_EQ(anyCastIntOrZero(Common::propertyDefaultValue(WIDGET_GENERAL_ZORDER)), -1);
    EXPECT_TRUE(anyCastBoolOrFalse(Common::propertyDefaultValue(WIDGET_APPEARANCE_ROUNDEDCORNERS)));
    // This cast is made directly, so it throws if the default is not stored as a double; the
    // anyCast helpers used around it are named for a fallback value instead.
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(Common::propertyDefaultValue(CONTROLLER_DISPLAYSIZE)), 12.3);
    EXPECT_EQ(anyCastStringOrEmpty(Common::propertyDefaultValue(WIDGET_APPEARANCE_SHAPEPOINTS)),
              "0.00,0.40 0.50,0.00 1.00,0.40 0.81,1.00 0.19,1.00");
    EXPECT_EQ(anyCastStringOrEmpty(Common::propertyDefaultValue(WIDGET_TEXT_FONT)), "Noto Sans,26,-1,5,50,0,0,0,0,0");
    EXPECT_EQ(anyCastStringOrEmpty(Common::propertyDefaultValue(WIDGET_CONTROL_SWITCHINGMODE)),
              "ID_RESSTR_LISTS_SWITCHINGMODE_ALTERNATE");
    EXPECT_EQ(anyCastStringOrEmpty(Common::propertyDefaultValue(WIDGET_CONTROL_CONFIRMATIONTEXT)), "Are you sure?");
    EXPECT_EQ(anyCastStringOrEmpty(Common::propertyDefaultValue(WIDGET_CONTROL_LINKMODE)), "Absolute");
    // Only the length is compared, so the placeholder's characters can change but must stay four
    // long.
    for (std::uint16_t key : {CONTROLLER_ADMINCODE, CONTROLLER_POWERUSERCODE, CONTROLLER_UNLOCKCODE})
        EXPECT_EQ(anyCastStringOrEmpty(Common::propertyDefaultValue(key)).size(), 4u) << key;
}

TEST(PropertyKeyTable, SettingsSupplyTranslationsAndPlaceholder)
{
    PropertyKeyTableSettings settings;
    // The brackets make it visible that a default went through the translate function and which id
    // was handed to it.
    settings.translate = [](const std::string& id) { return "<" + id + ">"; };
    settings.passCodePlaceholder = "----";
    // This table is a separate value, so the bracketed texts do not leak into the shared table
    // that the other tests read.
    const PropertyKeyTable table = Common::buildPropertyKeyTable(settings);
    EXPECT_EQ(anyCastStringOrEmpty(table.at(WIDGET_CONTROL_LINKMODE).defaultValue),
              "<ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_LINKMODEABSOLUTE>");
    EXPECT_EQ(anyCastStringOrEmpty(table.at(CONTROLLER_UNLOCKCODE).defaultValue), "----");

    // The call forces the shared table to exist before configuring is tried. Without it, the
    // result would depend on whether an earlier test had already built the table, for example when
    // this test is run alone.
    Common::propertyKeyTable();
    EXPECT_FALSE(Common::configurePropertyKeyTable(settings)) << "the shared table is fixed once built";
    EXPECT_EQ(anyCastStringOrEmpty(Common::propertyDefaultValue(WIDGET_CONTROL_LINKMODE)), "Absolute");
}

} // namespace
