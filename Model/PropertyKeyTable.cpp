/*
 * Answers questions about property keys: display name, default value, value type and attribute
 * bits. The rows are written as a literal list in rowSpecs, turned into a lookup table by
 * buildPropertyKeyTable, and kept in one table that propertyKeyTable builds on its first call. The
 * table lookups go through findRow, so the first of them also fixes the settings;
 * configurePropertyKeyTable has to run before that or it is refused. Keys without a row get
 * fallback answers instead of an error. The group, channel and control range tests compare key
 * numbers only and leave the table alone.
 */
#include "Model/PropertyKeyTable.h"

#include "Model/DictionaryType.h"
#include "Model/ImageTypeIDPair.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Returned by propertyDisplayNameId for a key that has neither a table row nor a group label. A
// row whose display name is empty does not lead here; its empty text is returned as it is.
const char* const unknownDisplayNameId = "ID_RESSTR_PROPERTIESEDITOR_UNKNOWN";

// The pass-code keys show this until a code is set. It is only a placeholder
// for the property editor; deployments may replace it through the settings.
const char* const builtInPassCodePlaceholder = "0000";

// One line of the literal list in rowSpecs, before conversion to a PropertyKeyRow. The braces
// there fill the fields by position, so reordering or inserting a field here changes the meaning
// of each line in the list. The value type comes before the default value, while PropertyKeyRow
// has them the other way round.
struct RowSpec
{
    std::uint16_t key;
    // A resource id, not display text. Keys may share one, as WIDGET_CONTROL_INCDECSTEP and
    // WIDGET_CONTROL_INCDECSTEP_2 do, and it is empty in rows that carry no name.
    const char* displayNameId;
    PropertyValueType valueType;
    boost::any defaultValue;
    // Bit positions, not a mask: {8} sets the Name bit, and {0, 1} sets ReadOnly and
    // TranslatedValue. An empty list leaves all bits clear.
    std::vector<unsigned> attributeBits;
};

// Packs four channels into the dictionary form that Colour rows hold. The rows pass values from 0
// to 255, for example 53, 161, 107 with alpha 255 for WIDGET_APPEARANCE_ONCOLOR; the range is not
// checked here.
DictionaryType colour(int red, int green, int blue, int alpha)
{
    DictionaryType value;
    value.set(COLOR_RED, 0, red);
    value.set(COLOR_GREEN, 0, green);
    value.set(COLOR_BLUE, 0, blue);
    value.set(COLOR_ALPHA, 0, alpha);
    return value;
}

// Five points of a pentagon in coordinates relative to the widget's box.
std::string shapePointsDefault()
{
    // Flat list of x, y pairs, so the count must stay even: the loop reads entry i + 1 without a
    // test of its own. The size in the array's type has to follow the number of values, here ten
    // for five points.
    static constexpr std::array<double, 10> coordinates = {0.00, 0.40, 0.50, 0.00, 1.00, 0.40, 0.81, 1.00, 0.19, 1.00};
    std::string text;
    for (std::size_t i = 0; i < coordinates.size(); i += 2) {
        char point[32];
        // Each pair becomes two numbers with two decimals, so 0.00 and 0.40 give "0.00,0.40": nine
        // characters and the terminating null, ten of the 32 bytes.
        std::snprintf(point, sizeof point, "%.2f,%.2f", coordinates[i], coordinates[i + 1]);
        // Spaces go between points only, with none at the start or end. The result begins
        // "0.00,0.40 0.50,0.00" and ends with "0.19,1.00".
        if (!text.empty())
            text += ' ';
        text += point;
    }
    return text;
}

// Built-in translate function, used when the settings bring none. It knows the two ids that
// rowSpecs passes to translate; another id comes back unchanged, so a new translate call in the
// list yields its raw resource id until a text is added here.
std::string englishCatalogueText(const std::string& resourceId)
{
    if (resourceId == "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_DEFAULTCONFIRMATION")
        return "Are you sure?";
    if (resourceId == "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_LINKMODEABSOLUTE")
        return "Absolute";
    return resourceId;
}

// Turns bit positions into the set kept in the row. {1, 4} sets the second and fifth bits, which
// is 18 as a number; a repeated position has no further effect and the order does not matter.
std::bitset<PropertyAttribute::Count> attributeSet(const std::vector<unsigned>& bits)
{
    std::bitset<PropertyAttribute::Count> set;
    for (unsigned bit : bits) {
        // Positions run from 0 to 14, as Count is 15 and is not itself a bit. A larger number in
        // the list stops the whole table build with an exception instead of giving a row with a
        // missing bit.
        if (bit >= PropertyAttribute::Count)
            throw std::out_of_range("invalid bitset<N> position");
        set.set(bit);
    }
    return set;
}

// The literal source of the table. Each default is given in its exact type, such as
// std::string(...), int(...) or double(...), because boost::any remembers the type it receives and
// converts nothing when read; a bare string literal would not be held as a std::string. Defaults
// of rows with the TranslatedValue bit are resource ids or empty, so they do not depend on the
// language the table is built in.
std::vector<RowSpec> rowSpecs(const PropertyKeyTableSettings& s)
{
    // Two defaults pass through s.translate, the link mode and the confirmation text, and
    // therefore hold display text fixed at build time. The admin, power user and unlock codes all
    // start from s.passCodePlaceholder. Keys ending in _2 or _3 share a display name with another
    // key but may differ in the rest: WIDGET_CONTROL_THRESHOLDA_3 starts at the integer 100,
    // whereas WIDGET_CONTROL_THRESHOLDA is an empty text marked RangeMaximum.
    return {
        {WIDGET_BUTTONSTATE, "", PropertyValueType::Text, std::string(), {}},
        {WIDGET_GENERAL_GROUP, "", PropertyValueType::Text, std::string(), {}},
        {WIDGET_GENERAL_NAME, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_GENERAL_NAME", PropertyValueType::Text, std::string(), {8}},
        {WIDGET_GENERAL_TYPE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_GENERAL_TYPE", PropertyValueType::Text, std::string(), {0, 1}},
        {WIDGET_GENERAL_VISIBLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_GENERAL_VISIBLE", PropertyValueType::Boolean, true, {}},
        {WIDGET_GENERAL_PARAMREADONLY, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_GENERAL_PARAMREADONLY", PropertyValueType::Boolean, false, {}},
        {WIDGET_GENERAL_READONLY, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_GENERAL_READONLY", PropertyValueType::Boolean, false, {}},
        {WIDGET_CONTROL_MODEL, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_MODEL", PropertyValueType::Text, std::string(), {0}},
        {WIDGET_CONTROL_DEVICEID, "", PropertyValueType::Integer, int(0), {}},
        {WIDGET_CONTROL_DEVICEIDENTIFIER, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_DEVICEIDENTIFIER", PropertyValueType::Text, std::string(), {}},
        {WIDGET_CONTROL_PARAMETERID, "", PropertyValueType::Text, std::string(), {0}},
        {WIDGET_CONTROL_PARAMETERADDRESS, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_PARAMETERADDRESS", PropertyValueType::Text, std::string(), {0}},
        {WIDGET_CONTROL_COMPONENTLABEL, "", PropertyValueType::Text, std::string(), {}},
        {WIDGET_CONTROL_LINKMODE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_LINKMODE", PropertyValueType::Text, std::string(s.translate("ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_LINKMODEABSOLUTE")), {}},
        {WIDGET_CONTROL_THRESHOLDA, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_THRESHOLDA", PropertyValueType::Text, std::string(), {11}},
        {WIDGET_CONTROL_THRESHOLDA_2, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_THRESHOLDA", PropertyValueType::Text, std::string(), {11}},
        {WIDGET_CONTROL_THRESHOLDA_3, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_THRESHOLDA", PropertyValueType::Integer, int(100), {}},
        {WIDGET_CONTROL_LOGIC, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_LOGIC", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_INDICATORLOGIC_EQUALTOTHRESHOLDA"), {1}},
        {WIDGET_CONTROL_LOGIC_2, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_LOGIC", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_INDICATORLOGIC_EQUALTOTHRESHOLDA"), {1}},
        {WIDGET_CONTROL_CHANNELX, "", PropertyValueType::Text, std::string(), {}},
        {WIDGET_CONTROL_CHANNELY, "", PropertyValueType::Text, std::string(), {}},
        {WIDGET_CONTROL_CHANNEL3, "", PropertyValueType::Text, std::string(), {}},
        {WIDGET_CONTROL_PLAYBEHAVIOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_PLAYBEHAVIOR", PropertyValueType::Text, std::string("ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYBEHAVIOR_PLAY"), {1}},
        {WIDGET_CONTROL_PLAYTARGET, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_PLAYTARGET", PropertyValueType::Text, std::string("ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYTARGET_ONESONG"), {1}},
        {WIDGET_CONTROL_PLAYMODE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_PLAYMODE", PropertyValueType::Text, std::string("ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_SONG_NORMAL"), {1}},
        {WIDGET_CONTROL_PLAYBACKFROMTOP, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_PLAYBACKFROMTOP", PropertyValueType::Boolean, false, {}},
        {WIDGET_CONTROL_PLAYINTERVALSEC, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_PLAYINTERVALSEC", PropertyValueType::Real, double(3.0), {}},
        {WIDGET_CONTROL_PLAYTARGETNAME, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_PLAYTARGETNAME", PropertyValueType::Text, std::string(".mp3"), {14}},
        {WIDGET_CONTROL_BEHAVIOR, "", PropertyValueType::Text, std::string(), {0}},
        {WIDGET_CONTROL_CONFIRMATIONENABLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_CONFIRMATIONENABLE", PropertyValueType::Boolean, false, {}},
        {WIDGET_CONTROL_CONFIRMATIONTEXT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_CONFIRMATIONTEXT", PropertyValueType::Text, std::string(s.translate("ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_DEFAULTCONFIRMATION")), {9}},
        {WIDGET_CONTROL_PAGECONTROLACTION, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_PAGECONTROLACTION", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_PAGECONTROLACTION_PAGEJUMP"), {1, 4}},
        {WIDGET_CONTROL_PAGEID, "", PropertyValueType::Integer, int(0), {}},
        {WIDGET_CONTROL_PAGENAME, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_PAGENAME", PropertyValueType::Text, std::string(), {}},
        {WIDGET_CONTROL_PRESSVALUE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_PRESSVALUE", PropertyValueType::Text, std::string(), {11}},
        {WIDGET_CONTROL_INDICATORMODE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_INDICATORMODE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_INDICATORMODE_PRESS"), {1}},
        {WIDGET_CONTROL_ONVALUE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_ONVALUE", PropertyValueType::Text, std::string(), {11}},
        {WIDGET_CONTROL_OFFVALUE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_OFFVALUE", PropertyValueType::Text, std::string(), {10}},
        {WIDGET_CONTROL_SWITCHINGMODE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_SWITCHINGMODE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_SWITCHINGMODE_ALTERNATE"), {1}},
        {WIDGET_CONTROL_LOWERBOUNDVALUE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_LOWERBOUNDVALUE", PropertyValueType::Text, std::string(), {10}},
        {WIDGET_CONTROL_UPPERBOUNDVALUE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_UPPERBOUNDVALUE", PropertyValueType::Text, std::string(), {11}},
        {WIDGET_CONTROL_BASEVALUE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_BASEVALUE", PropertyValueType::Text, std::string(), {10}},
        {WIDGET_CONTROL_METERTYPE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_METERTYPE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_METERTYPE_BAR"), {1}},
        {WIDGET_CONTROL_BARBASEPOINT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_BARBASEPOINT", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_BARBASEPOINT_MIN"), {1}},
        {WIDGET_CONTROL_COLORTHRESHOLD1, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_COLORTHRESHOLD1", PropertyValueType::Text, std::string(), {12}},
        {WIDGET_CONTROL_COLORTHRESHOLD2, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_COLORTHRESHOLD2", PropertyValueType::Text, std::string(), {13}},
        {WIDGET_CONTROL_INCDECSTEP, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_INCDECSTEP", PropertyValueType::Integer, int(1), {}},
        {WIDGET_CONTROL_REPEAT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_REPEAT", PropertyValueType::Boolean, false, {}},
        {WIDGET_CONTROL_ROTATION, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_ROTATION", PropertyValueType::Boolean, false, {}},
        {WIDGET_CONTROL_STATELESSPARAMETER, "", PropertyValueType::Boolean, false, {}},
        {WIDGET_CONTROL_VALUEWIDGETHOMEPOSITION, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_VALUEWIDGETHOMEPOSITION", PropertyValueType::Integer, int(0), {}},
        {WIDGET_CONTROL_VALUEWIDGETDISPLAYTYPE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_VALUEWIDGETDISPLAYTYPE", PropertyValueType::Text, std::string("ID_RESSTR_PROPERTIESEDITOR_LISTS_QZTWIDGETPRMDISPLAYTYPE_RAW"), {1}},
        {WIDGET_CONTROL_INCDECSTEP_2, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_INCDECSTEP", PropertyValueType::Integer, int(10), {}},
        {WIDGET_CONTROL_LOWERBOUNDVALUE_2, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_LOWERBOUNDVALUE", PropertyValueType::Integer, int(0), {}},
        {WIDGET_CONTROL_UPPERBOUNDVALUE_2, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_UPPERBOUNDVALUE", PropertyValueType::Integer, int(100), {}},
        {WIDGET_APPEARANCE_POSITIONX, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_POSITIONX", PropertyValueType::Integer, int(0), {5}},
        {WIDGET_APPEARANCE_POSITIONY, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_POSITIONY", PropertyValueType::Integer, int(0), {5}},
        {WIDGET_APPEARANCE_STARTPOINTX, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_STARTPOINTX", PropertyValueType::Integer, int(0), {5}},
        {WIDGET_APPEARANCE_STARTPOINTY, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_STARTPOINTY", PropertyValueType::Integer, int(0), {5}},
        {WIDGET_APPEARANCE_ENDPOINTX, "", PropertyValueType::Integer, int(0), {}},
        {WIDGET_APPEARANCE_ENDPOINTY, "", PropertyValueType::Integer, int(0), {}},
        {WIDGET_GENERAL_ZORDER, "", PropertyValueType::Integer, int(-1), {}},
        {WIDGET_APPEARANCE_ARGUMENT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_ARGUMENT", PropertyValueType::Real, double(45.0), {0, 7}},
        {WIDGET_APPEARANCE_MOVINGRADIUS, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_MOVINGRADIUS", PropertyValueType::Real, double(160.0), {0, 6}},
        {WIDGET_APPEARANCE_SIZEWIDTH, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SIZEWIDTH", PropertyValueType::Integer, int(0), {5}},
        {WIDGET_APPEARANCE_SIZEHEIGHT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SIZEHEIGHT", PropertyValueType::Integer, int(0), {5}},
        {WIDGET_APPEARANCE_LOCKASPECTRATIO, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_LOCKASPECTRATIO", PropertyValueType::Boolean, false, {}},
        {WIDGET_APPEARANCE_DIRECTION, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_DIRECTION", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_DIRECTION_ZERODEGREES"), {1}},
        {WIDGET_APPEARANCE_SHAPE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SHAPE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_SHAPE_RECTANGLE"), {1, 4}},
        {WIDGET_APPEARANCE_SHAPEPOINTS, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SHAPEPOINTS", PropertyValueType::Text, shapePointsDefault(), {}},
        {WIDGET_APPEARANCE_ROUNDEDCORNERS, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_ROUNDEDCORNERS", PropertyValueType::Boolean, true, {}},
        {WIDGET_APPEARANCE_CORNERRADIUS, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_CORNERRADIUS", PropertyValueType::Integer, int(0), {6}},
        {WIDGET_APPEARANCE_BORDERSTYLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_BORDERSTYLE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_BORDERSTYLE_NONE"), {1, 4}},
        {WIDGET_APPEARANCE_BORDERCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_BORDERCOLOR", PropertyValueType::Colour, colour(0, 0, 0, 255), {}},
        {WIDGET_APPEARANCE_BORDERWIDTH, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_BORDERWIDTH", PropertyValueType::Integer, int(4), {6}},
        {WIDGET_APPEARANCE_LINESTYLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_LINESTYLE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_LINESTYLE_SOLIDLINE"), {1}},
        {LINE_KEY116, "", PropertyValueType::Integer, int(0), {5}},
        {WIDGET_APPEARANCE_GRADIENTSTYLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_GRADIENTSTYLE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_GRADIENT_NONE"), {1}},
        {WIDGET_APPEARANCE_COLORSTYLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_COLORSTYLE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_COLORSTYLE_SINGLE"), {1}},
        {WIDGET_APPEARANCE_ONCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_ONCOLOR", PropertyValueType::Colour, colour(53, 161, 107, 255), {}},
        {WIDGET_APPEARANCE_BUTTON_ONIMAGE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_BUTTON_ONIMAGE", PropertyValueType::Image, ImageTypeIDPair().toPair(), {}},
        {WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE", PropertyValueType::Boolean, true, {}},
        {WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT"), {1}},
        {WIDGET_APPEARANCE_OFFCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_OFFCOLOR", PropertyValueType::Colour, colour(62, 62, 62, 255), {}},
        {WIDGET_APPEARANCE_BUTTON_OFFIMAGE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_BUTTON_OFFIMAGE", PropertyValueType::Image, ImageTypeIDPair().toPair(), {}},
        {WIDGET_APPEARANCE_BUTTON_OFFIMAGEVISIBLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_BUTTON_OFFIMAGEVISIBLE", PropertyValueType::Boolean, true, {}},
        {WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT"), {1}},
        {WIDGET_APPEARANCE_EFFECTTYPE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_EFFECTTYPE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_EFFECT_NONE"), {1}},
        {WIDGET_APPEARANCE_SLIDER_SLITWIDTH, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SLIDER_SLITWIDTH", PropertyValueType::Integer, int(0), {5}},
        {WIDGET_APPEARANCE_SLIDER_KNOBSTYLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SLIDER_KNOBSTYLE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_KNOBSTYLE_RINGA"), {1}},
        {WIDGET_APPEARANCE_SLIDER_KNOBWIDTH, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SLIDER_KNOBWIDTH", PropertyValueType::Integer, int(0), {5}},
        {WIDGET_APPEARANCE_SLIDER_KNOBIMAGE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SLIDER_KNOBIMAGE", PropertyValueType::Image, ImageTypeIDPair().toPair(), {}},
        {WIDGET_APPEARANCE_SLIDER_KNOBIMAGEVISIBLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SLIDER_KNOBIMAGEVISIBLE", PropertyValueType::Boolean, true, {}},
        {WIDGET_APPEARANCE_SLIDER_KNOBIMAGEEXPANSIONMODE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SLIDER_KNOBIMAGEEXPANSIONMODE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT"), {1}},
        {WIDGET_APPEARANCE_METER_BARWIDTH, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_METER_BARWIDTH", PropertyValueType::Integer, int(0), {5}},
        {WIDGET_APPEARANCE_DIAL_DIALTYPE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_DIAL_DIALTYPE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_DIALTYPE_C"), {1}},
        {WIDGET_APPEARANCE_DIAL_STARTANGLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_DIAL_STARTANGLE", PropertyValueType::Integer, int(-150), {7}},
        {WIDGET_APPEARANCE_DIAL_ENDANGLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_DIAL_ENDANGLE", PropertyValueType::Integer, int(150), {7}},
        {WIDGET_APPEARANCE_DIAL_KNOBCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_DIAL_KNOBCOLOR", PropertyValueType::Colour, colour(36, 37, 41, 255), {}},
        {WIDGET_APPEARANCE_DIAL_GRIPSHAPE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_DIAL_GRIPSHAPE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_GRIPSHAPE_CIRCLE"), {1}},
        {WIDGET_APPEARANCE_DIAL_GRIPSIZE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_DIAL_GRIPSIZE", PropertyValueType::Integer, int(0), {5}},
        {WIDGET_APPEARANCE_DIAL_GRIPCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_DIAL_GRIPCOLOR", PropertyValueType::Colour, colour(255, 255, 255, 255), {}},
        {WIDGET_APPEARANCE_TRANSPORT_BUTTONCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_BUTTONCOLOR", PropertyValueType::Colour, colour(213, 213, 213, 255), {}},
        {WIDGET_APPEARANCE_SLIDER_KNOBTOOLTIP, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SLIDER_KNOBTOOLTIP", PropertyValueType::Boolean, true, {}},
        {WIDGET_APPEARANCE_SLIDER_PRMTOOLTIPTYPE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SLIDER_PRMTOOLTIPTYPE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_QZTPRMTOOLTIPTYPE_NORMALIZED"), {1}},
        {WIDGET_APPEARANCE_SLIDER_HOMEPOSITION, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_SLIDER_HOMEPOSITION", PropertyValueType::Integer, int(0), {}},
        {WIDGET_TEXT_FONT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_FONT", PropertyValueType::Text, std::string("Noto Sans,26,-1,5,50,0,0,0,0,0"), {2}},
        {WIDGET_TEXT_OFFVISIBLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_OFFVISIBLE", PropertyValueType::Boolean, true, {4}},
        {WIDGET_TEXT_OFFTEXT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_OFFTEXT", PropertyValueType::Text, std::string(), {9}},
        {WIDGET_TEXT_OFFCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_OFFCOLOR", PropertyValueType::Colour, colour(255, 255, 255, 255), {}},
        {WIDGET_TEXT_ONVISIBLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_ONVISIBLE", PropertyValueType::Boolean, true, {4}},
        {WIDGET_TEXT_ONTEXT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_ONTEXT", PropertyValueType::Text, std::string(), {9}},
        {WIDGET_TEXT_ONCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_ONCOLOR", PropertyValueType::Colour, colour(0, 0, 0, 255), {}},
        {WIDGET_TEXT_VALIGNMENT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_VALIGNMENT", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_VALIGNMENT_CENTER"), {1}},
        {WIDGET_TEXT_HALIGNMENT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_HALIGNMENT", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_HALIGNMENT_CENTER"), {1}},
        {WIDGET_APPEARANCE_DIRECTION_2, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_DIRECTION", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_DIRECTION_ZERODEGREES"), {1}},
        {WIDGET_SCALE_POSITION, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_SCALE_POSITION", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_SCALEPOSITION_RIGHT"), {1}},
        {WIDGET_SCALE_WIDTH, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_SCALE_WIDTH", PropertyValueType::Integer, int(0), {5}},
        {WIDGET_SCALE_COLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_SCALE_COLOR", PropertyValueType::Colour, colour(0, 0, 0, 255), {}},
        {WIDGET_SCALE_VALUEVISIBLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_SCALE_VALUEVISIBLE", PropertyValueType::Boolean, true, {}},
        {WIDGET_SCALE_VALUEFONTDESCRIPTION, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_SCALE_VALUEFONTDESCRIPTION", PropertyValueType::Text, std::string("Noto Sans Mono,20,-1,5,50,0,0,0,0,0"), {2}},
        {WIDGET_SCALE_VALUEFONTCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_SCALE_VALUEFONTCOLOR", PropertyValueType::Colour, colour(0, 0, 0, 255), {}},
        {WIDGET_SCALE_IMAGE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_SCALE_IMAGE", PropertyValueType::Image, ImageTypeIDPair().toPair(), {}},
        {WIDGET_SCALE_IMAGEVISIBLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_SCALE_IMAGEVISIBLE", PropertyValueType::Boolean, true, {}},
        {WIDGET_SCALE_QZTSLIDERTYPE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_SCALE_QZTSLIDERTYPE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_QZTSLIDERSCALETYPE_NORMALIZED"), {1}},
        {WIDGET_SCALE_QZTMETERTYPE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_SCALE_QZTMETERTYPE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_QZTMETERSCALETYPE_NORMALIZED"), {1}},
        {WIDGET_LABEL_FONT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_FONT", PropertyValueType::Text, std::string("Noto Sans,26,-1,5,50,0,0,0,0,0"), {2}},
        {WIDGET_LABEL_VISIBLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_VISIBLE", PropertyValueType::Boolean, true, {4}},
        {WIDGET_LABEL_TEXT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_TEXT", PropertyValueType::Text, std::string(), {9}},
        {WIDGET_LABEL_COLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_COLOR", PropertyValueType::Colour, colour(0, 0, 0, 255), {}},
        {WIDGET_LABEL_ALIGNMENT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_ALIGNMENT", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_HALIGNMENT_CENTER"), {1}},
        {WIDGET_LABEL_VALIGNMENT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_VALIGNMENT", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_VALIGNMENT_CENTER"), {}},
        {WIDGET_LABEL_HALIGNMENT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_HALIGNMENT", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_HALIGNMENT_CENTER"), {}},
        {WIDGET_LABEL_POSITION, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_POSITION", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_LABELPOSITION_BOTTOM"), {1, 4}},
        {WIDGET_LABEL_MARGIN, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_MARGIN", PropertyValueType::Integer, int(0), {5}},
        {WIDGET_VALUELABEL_FONT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_FONT", PropertyValueType::Text, std::string("Noto Sans Mono,26,-1,5,50,0,0,0,0,0"), {2}},
        {WIDGET_VALUELABEL_VISIBLE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_VISIBLE", PropertyValueType::Boolean, true, {4}},
        {WIDGET_VALUELABEL_COLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_COLOR", PropertyValueType::Colour, colour(0, 0, 0, 255), {}},
        {WIDGET_VALUELABEL_ALIGNMENT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_ALIGNMENT", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_HALIGNMENT_CENTER"), {1}},
        {WIDGET_VALUELABEL_VALIGNMENT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_VALIGNMENT", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_VALIGNMENT_CENTER"), {}},
        {WIDGET_VALUELABEL_HALIGNMENT, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_HALIGNMENT", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_HALIGNMENT_CENTER"), {}},
        {WIDGET_VALUELABEL_POSITION, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_POSITION", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_LABELPOSITION_BOTTOM"), {1, 4}},
        {WIDGET_VALUELABEL_MARGIN, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_LABEL_MARGIN", PropertyValueType::Integer, int(0), {5}},
        {CONTROLLER_KEY185, "", PropertyValueType::Integer, int(-1), {}},
        {CONTROLLER_NAME, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_NAME", PropertyValueType::Text, std::string(), {8}},
        {CONTROLLER_TYPE, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_TYPE", PropertyValueType::Text, std::string(), {0, 1}},
        {CONTROLLER_COMMENT, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_COMMENT", PropertyValueType::Text, std::string(), {9}},
        {CONTROLLER_OPENWITHFULLSCREENSTYLE, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_OPENWITHFULLSCREENSTYLE", PropertyValueType::Boolean, false, {}},
        {CONTROLLER_SHOWWIDGETSELECTIONBORDER, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_SHOWWIDGETSELECTIONBORDER", PropertyValueType::Boolean, false, {}},
        {CONTROLLER_DISPLAYASPECTRATIO, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_DISPLAYASPECTRATIO", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X2"), {0, 1}},
        {CONTROLLER_DISPLAYSIZE, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_DISPLAYSIZE", PropertyValueType::Real, double(12.3), {}},
        {CONTROLLER_INHERITPROJECTSETUPPASSWORD, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_INHERITPROJECTSETUPPASSWORD", PropertyValueType::Text, std::string(), {1, 4}},
        {CONTROLLER_ADMINCODE, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_ADMINCODE", PropertyValueType::Text, std::string(s.passCodePlaceholder), {3}},
        {CONTROLLER_POWERUSERCODE, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_POWERUSERCODE", PropertyValueType::Text, std::string(s.passCodePlaceholder), {3}},
        {CONTROLLER_UNLOCKCODE, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_UNLOCKCODE", PropertyValueType::Text, std::string(s.passCodePlaceholder), {3}},
        {WIDGET_CONTROLLER_QZCENTRESETTING, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROLLER_QZCENTRESETTING", PropertyValueType::Text, std::string(), {1, 4}},
        {WIDGET_CONTROLLER_QZCENTREDESTINATION, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROLLER_QZCENTREDESTINATION", PropertyValueType::Text, std::string(), {1, 4}},
        {WIDGET_CONTROLLER_QZCENTREIPADDRESS, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROLLER_QZCENTREIPADDRESS", PropertyValueType::Text, std::string(), {8}},
        {CONTROLLER_FILEOPERATIONS, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_FILEOPERATIONS", PropertyValueType::Boolean, false, {}},
        {CONTROLLER_ADMINCOMMENT, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_ADMINCOMMENT", PropertyValueType::Text, std::string(), {9}},
        {CONTROLLER_AUTOCLOSE, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_AUTOCLOSE", PropertyValueType::Boolean, false, {}},
        {CONTROLLER_MENUCLOSETIME, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_MENUCLOSETIME", PropertyValueType::Integer, int(1), {}},
        {CONTROLLER_OFFLINEINDICATOR, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_OFFLINEINDICATOR", PropertyValueType::Boolean, false, {}},
        {CONTROLLER_NOASSIGNINDICATOR, "ID_RESSTR_PROPERTIESEDITOR_CONTROLLER_NOASSIGNINDICATOR", PropertyValueType::Boolean, false, {}},
        {PAGE_NAME, "ID_RESSTR_PROPERTIESEDITOR_PAGE_NAME", PropertyValueType::Text, std::string(), {8}},
        {PAGE_COMMENT, "ID_RESSTR_PROPERTIESEDITOR_PAGE_COMMENT", PropertyValueType::Text, std::string(), {9}},
        {PAGE_HOME, "ID_RESSTR_PROPERTIESEDITOR_PAGE_HOME", PropertyValueType::Boolean, false, {0}},
        {PAGE_FALLBACKPAGE, "ID_RESSTR_PROPERTIESEDITOR_PAGE_FALLBACKPAGE", PropertyValueType::Boolean, false, {0}},
        {PAGE_POWERUSERCODEENABLE, "ID_RESSTR_PROPERTIESEDITOR_PAGE_POWERUSERCODEENABLE", PropertyValueType::Boolean, false, {}},
        {PAGE_BACKGROUND_COLOR, "ID_RESSTR_PROPERTIESEDITOR_PAGE_BACKGROUND_COLOR", PropertyValueType::Colour, colour(255, 255, 255, 255), {}},
        {PAGE_BACKGROUND_IMAGE, "ID_RESSTR_PROPERTIESEDITOR_PAGE_BACKGROUND_IMAGE", PropertyValueType::Image, ImageTypeIDPair().toPair(), {}},
        {PAGE_BACKGROUND_IMAGEVISIBLE, "ID_RESSTR_PROPERTIESEDITOR_PAGE_BACKGROUND_IMAGEVISIBLE", PropertyValueType::Boolean, true, {}},
        {PAGE_BACKGROUND_IMAGEEXPANSIONMODE, "ID_RESSTR_PROPERTIESEDITOR_PAGE_BACKGROUND_IMAGEEXPANSIONMODE", PropertyValueType::Text, std::string("ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT"), {1}},
        {PAGE_GRID_DOTCOLOR, "ID_RESSTR_PROPERTIESEDITOR_PAGE_GRID_DOTCOLOR", PropertyValueType::Colour, colour(0, 0, 0, 255), {}},
        {PAGE_GRID_SNAPENABLE, "ID_RESSTR_PROPERTIESEDITOR_PAGE_GRID_SNAPENABLE", PropertyValueType::Boolean, false, {}},
        {PAGE_GRID_CELLWIDTH, "ID_RESSTR_PROPERTIESEDITOR_PAGE_GRID_CELLWIDTH", PropertyValueType::Integer, int(20), {6}},
        {DEVICE_MODELNAME, "ID_RESSTR_PROPERTIESEDITOR_DEVICE_MODELNAME", PropertyValueType::Text, std::string(), {0}},
        {DEVICE_IDENTIFIER, "ID_RESSTR_PROPERTIESEDITOR_DEVICE_IDENTIFIER", PropertyValueType::Text, std::string(), {}},
        {DEVICE_FRIENDLYNAME, "ID_RESSTR_PROPERTIESEDITOR_DEVICE_FRIENDLYNAME", PropertyValueType::Text, std::string(), {8}},
    };
}

// Display name ids for group keys, which have no line in rowSpecs. propertyDisplayNameId looks
// here only after the row lookup has failed, so giving one of these keys a row would hide its
// label.
const std::map<std::uint16_t, const char*>& groupLabels()
{
    static const std::map<std::uint16_t, const char*> labels = {
        {GROUP_GENERAL, "ID_RESSTR_PROPERTIESEDITOR_GROUPLABELGENERAL"},
        {GROUP_CONTROL, "ID_RESSTR_PROPERTIESEDITOR_GROUPLABELCONTROL"},
        {GROUP_APPEARANCE, "ID_RESSTR_PROPERTIESEDITOR_GROUPLABELAPPEARANCE"},
        {GROUP_TEXT, "ID_RESSTR_PROPERTIESEDITOR_GROUPLABELTEXT"},
        {GROUP_SCALE, "ID_RESSTR_PROPERTIESEDITOR_GROUPLABELSCALE"},
        {GROUP_LABEL, "ID_RESSTR_PROPERTIESEDITOR_GROUPLABELLABEL"},
        {GROUP_VALLABEL, "ID_RESSTR_PROPERTIESEDITOR_GROUPLABELVALLABEL"},
    };
    return labels;
}

// Guards pendingSettings and ties each use of it to the state of tableBuilt. It is held for the
// copy and not during the table build, so a translate function that calls
// configurePropertyKeyTable gets false back rather than blocking on this mutex.
std::mutex settingsMutex;
// Starts as the defaults, so the table can be built without any call to configurePropertyKeyTable.
PropertyKeyTableSettings pendingSettings = PropertyKeyTableSettings::defaults();
// Goes from false to true once and is never reset. It is set when the settings are handed out,
// before any row exists, so true means that the settings are fixed and not that the table is
// ready.
std::atomic<bool> tableBuilt{false};

// Hands out the settings and closes them to further changes. Doing both under one lock leaves two
// outcomes for a concurrent configurePropertyKeyTable: it finishes first and its settings are
// used, or it comes later and returns false.
PropertyKeyTableSettings settingsForFirstBuild()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    tableBuilt = true;
    return pendingSettings;
}

// Common path of the table lookups: a pointer to the row, or null for an unknown key. The pointer
// stays valid after the return because the table is a constant static object. The first call here
// builds the table.
const PropertyKeyRow* findRow(std::uint16_t key)
{
    const PropertyKeyTable& table = Common::propertyKeyTable();
    const auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

// True when the key's row has at least one of the listed bits; the search stops at the first
// match. An unknown key gives false for each bit, and an empty list gives false too.
bool hasAnyAttribute(std::uint16_t key, std::initializer_list<unsigned> bits)
{
    for (unsigned bit : bits) {
        if (Common::propertyHasAttribute(key, bit))
            return true;
    }
    return false;
}

} // namespace

PropertyKeyTableSettings PropertyKeyTableSettings::defaults()
{
    return {englishCatalogueText, builtInPassCodePlaceholder};
}

namespace Common {

// Replaces the settings for the shared table, as long as its build has not been started. Returns
// true when they were accepted and false when they came too late, in which case nothing changes.
// It may be called repeatedly before the first lookup; the last call wins.
bool configurePropertyKeyTable(const PropertyKeyTableSettings& settings)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    // Checked under the lock: outside it, settingsForFirstBuild could take the old settings
    // between this test and the assignment, and the call would report success for settings that
    // are not used.
    if (tableBuilt)
        return false;
    pendingSettings = settings;
    // A missing translate function is filled in, because rowSpecs calls it unconditionally. The
    // placeholder gets no such treatment and is used as given.
    if (!pendingSettings.translate)
        pendingSettings.translate = englishCatalogueText;
    return true;
}

// Makes a separate table from the given settings on each call, without touching pendingSettings or
// tableBuilt. The lookup functions do not see a table built by a direct call; they use the one
// held by propertyKeyTable. Listed rows go in first and the channel range is filled afterwards, an
// order that lets a listed channel key keep its own row.
PropertyKeyTable buildPropertyKeyTable(const PropertyKeyTableSettings& settings)
{
    // A working copy, so that the translate function can be filled in for direct callers without
    // changing their settings.
    PropertyKeyTableSettings s = settings;
    if (!s.translate)
        s.translate = englishCatalogueText;

    PropertyKeyTable table;
    // The list returned by rowSpecs lives until the loop ends. The reference is not const so that
    // each default value can be moved out instead of copied.
    for (RowSpec& spec : rowSpecs(s)) {
        PropertyKeyRow row{spec.displayNameId, attributeSet(spec.attributeBits), std::move(spec.defaultValue),
                           spec.valueType};
        // emplace does not overwrite: for a repeated key the earlier row stays and the later one
        // is dropped without an error. The channel loop below relies on this, since it offers an
        // empty text row for each key of the range and must not replace rows from the list.
        table.emplace(spec.key, std::move(row));
    }
    // Every channel key has a text row, whether or not it is listed above.
    for (unsigned key = CHANNELRANGE_BEGIN + 1; key < CHANNELRANGE_END; ++key)
        table.emplace(static_cast<std::uint16_t>(key), PropertyKeyRow{"", {}, std::string(), PropertyValueType::Text});
    // Both markers of the channel range are exclusive: if they were 10 and 14, the loop would have
    // offered rows for 11, 12 and 13. Those rows hold an empty std::string, the type a Text row
    // needs, and have no attribute bits.
    return table;
}

// The one table shared by the lookups. The language runs the initialiser on the first call and
// makes other threads wait until it is done. If the build throws, the next call tries again with
// the same settings, as tableBuilt remains set.
const PropertyKeyTable& propertyKeyTable()
{
    // The translate function runs inside this initialisation, so it must not call a function that
    // looks up the table: re-entering the initialiser of a local static is undefined behaviour.
    static const PropertyKeyTable table = buildPropertyKeyTable(settingsForFirstBuild());
    return table;
}

// Looks for the key in the rows, then in the group labels, and ends with the unknown id. The
// result is a resource id, not translated text. For WIDGET_CONTROL_PAGEID it is empty, since that
// row has an empty name; for GROUP_TEXT it comes from the group labels.
std::string propertyDisplayNameId(std::uint16_t key)
{
    if (const PropertyKeyRow* row = findRow(key))
        return row->displayNameId;
    const auto& labels = groupLabels();
    const auto it = labels.find(key);
    return it != labels.end() ? it->second : unknownDisplayNameId;
}

boost::any propertyDefaultValue(std::uint16_t key)
{
    if (const PropertyKeyRow* row = findRow(key))
        return row->defaultValue;
    // The literal becomes a boost::any holding an int, not an empty one. That agrees with
    // propertyValueType, which answers Integer for the same unknown keys, so a cast to int works.
    return 0;
}

// Tells which type to cast the result of propertyDefaultValue to. Because unknown keys are
// reported as Integer, the answer does not show whether a key exists.
PropertyValueType propertyValueType(std::uint16_t key)
{
    const PropertyKeyRow* row = findRow(key);
    return row ? row->valueType : PropertyValueType::Integer;
}

// An unknown key is answered before the bit is examined. A position of 15 or more therefore gives
// false for an unknown key and an exception for a known one.
bool propertyHasAttribute(std::uint16_t key, unsigned bit)
{
    const PropertyKeyRow* row = findRow(key);
    if (!row)
        return false;
    if (bit >= PropertyAttribute::Count)
        throw std::out_of_range("invalid bitset<N> position");
    return row->attributes.test(bit);
}

// Rests on the value type and not on an attribute bit, as does the image test below. An unknown
// key counts as Integer and so gives false in both.
bool isColorProperty(std::uint16_t key) { return propertyValueType(key) == PropertyValueType::Colour; }
bool isImageProperty(std::uint16_t key) { return propertyValueType(key) == PropertyValueType::Image; }
// The two markers are exclusive, so they themselves count as non-group keys. Only the number is
// compared: a key need not have a row to give true.
bool isNonGroupKey(std::uint16_t key) { return !(key > GROUPS_BEGIN && key < GROUPS_END); }
// Uses the same exclusive bounds as the fill loop in buildPropertyKeyTable, so each key accepted
// here has a table row. Change the two together.
bool isChannelKey(std::uint16_t key) { return key > CHANNELRANGE_BEGIN && key < CHANNELRANGE_END; }
bool isControlRangeKey(std::uint16_t key) { return key > CONTROLRANGE_BEGIN && key < CONTROLRANGE_END; }

// Gives the factor that two of the attribute bits record. WIDGET_CONTROL_COLORTHRESHOLD1 has bit
// 12 and gives 0.98, WIDGET_CONTROL_COLORTHRESHOLD2 has bit 13 and gives 0.45. If a row had both
// bits, 0.98 would win by order.
float rangeRatioOf(std::uint16_t key)
{
    if (propertyHasAttribute(key, PropertyAttribute::RangeRatio98))
        return 0.98f;
    if (propertyHasAttribute(key, PropertyAttribute::RangeRatio45))
        return 0.45f;
    // Means that the key has no ratio bit, and is also the answer for an unknown key.
    return 0.0f;
}

// DEVICE_IDENTIFIER is named on its own because it is a plain Text row without attribute bits, so
// none of the other tests would catch it. A row such as WIDGET_CONTROL_ONVALUE, text with only the
// RangeMaximum bit, gives false.
bool isFreeFormProperty(std::uint16_t key)
{
    return key == DEVICE_IDENTIFIER || isColorProperty(key) || isFontProperty(key) || isImageProperty(key)
           || isPassCodeProperty(key) || isNameOrTextProperty(key);
}

// Reads the fixed bit of the key, not the value of a property. WIDGET_GENERAL_READONLY is itself a
// Boolean property without this bit, so the answer for it is false.
bool isReadOnlyProperty(std::uint16_t key) { return propertyHasAttribute(key, PropertyAttribute::ReadOnly); }
// WIDGET_CONTROL_LINKMODE lacks this bit: its default has already been through translate when the
// table was built, unlike the resource id that WIDGET_CONTROL_LOGIC holds.
bool isTranslatedValueProperty(std::uint16_t key) { return propertyHasAttribute(key, PropertyAttribute::TranslatedValue); }
// Set on rows whose text is a comma-separated font description, such as "Noto
// Sans,26,-1,5,50,0,0,0,0,0". Their value type is plain Text, so propertyValueType alone cannot
// tell them from other text.
bool isFontProperty(std::uint16_t key) { return propertyHasAttribute(key, PropertyAttribute::FontDescription); }
bool isPassCodeProperty(std::uint16_t key) { return propertyHasAttribute(key, PropertyAttribute::PassCode); }
bool isSelectorProperty(std::uint16_t key) { return propertyHasAttribute(key, PropertyAttribute::Selector); }
// Covers the SizePosition bit only. WIDGET_APPEARANCE_BORDERWIDTH is marked Points instead and
// gives false.
bool isSizePositionProperty(std::uint16_t key) { return propertyHasAttribute(key, PropertyAttribute::SizePosition); }
// Wider than hasTextAttribute: PAGE_NAME has the Name bit and passes only here, whereas
// PAGE_COMMENT has the Text bit and passes both.
bool isNameOrTextProperty(std::uint16_t key) { return hasAnyAttribute(key, {PropertyAttribute::Name, PropertyAttribute::Text}); }
bool hasTextAttribute(std::uint16_t key) { return propertyHasAttribute(key, PropertyAttribute::Text); }
bool isRangeMinimumProperty(std::uint16_t key) { return propertyHasAttribute(key, PropertyAttribute::RangeMinimum); }
bool isRangeMaximumProperty(std::uint16_t key) { return propertyHasAttribute(key, PropertyAttribute::RangeMaximum); }
bool isRangeRatioProperty(std::uint16_t key) { return hasAnyAttribute(key, {PropertyAttribute::RangeRatio98, PropertyAttribute::RangeRatio45}); }

// The union of the minimum, maximum and ratio tests. It separates variants of one property:
// WIDGET_CONTROL_UPPERBOUNDVALUE has the RangeMaximum bit and gives true, while
// WIDGET_CONTROL_UPPERBOUNDVALUE_2 has a fixed default of 100 and gives false. A new range bit has
// to be added to this list too.
bool isRangeDerivedProperty(std::uint16_t key)
{
    return hasAnyAttribute(key, {PropertyAttribute::RangeMinimum, PropertyAttribute::RangeMaximum, PropertyAttribute::RangeRatio45, PropertyAttribute::RangeRatio98});
}

// Tests bit 14, the highest valid position. In the list it is set on
// WIDGET_CONTROL_PLAYTARGETNAME, whose default is ".mp3".
bool isFileNameProperty(std::uint16_t key) { return propertyHasAttribute(key, PropertyAttribute::FileName); }

} // namespace Common
