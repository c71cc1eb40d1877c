/*
 * Translates 34 enumerated properties between the names they are stored under and their integer
 * values. Each enumeration has one table accessor, and its two public conversions forward to that
 * accessor, so reading and writing work from the same rows. Neither direction reports a miss: an
 * unlisted name becomes the table's read fallback, and an unlisted value is written under the name
 * of the write fallback. In nine tables these two fallbacks differ, so the result of a miss
 * depends on the direction. allEnumerations lists the same accessors under the enumerations'
 * names.
 */
#include "Model/Enumerations.h"

#include "Model/EnumTable.h"

namespace {

// Each table is a function-local static: built on the first call of either of
// its conversions, with the one-time construction the language makes
// thread-safe, and read-only afterwards. Arguments after the rows are the read
// fallback, the write fallback and, for some tables, names accepted only on
// reading (older names, or the empty text).

const EnumTable& aspectRatioTable()
{
    // An unlisted ratio reads as 3X2: a name ending in 5X4 matches no row and gives
    // ASPECTRATIO_3X2, which is then written back under the 3X2 name, so the original text is
    // lost.
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X2", ASPECTRATIO_3X2},
            {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_4X3", ASPECTRATIO_4X3},
            {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_16X9", ASPECTRATIO_16X9},
            {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_16X10", ASPECTRATIO_16X10},
            {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X4", ASPECTRATIO_3X4},
        },
        ASPECTRATIO_3X2, ASPECTRATIO_3X2);
    return table;
}

// MIN is the fallback in both directions although it is the last row; the order of the rows has no
// part in choosing a fallback.
const EnumTable& barBasePointTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_BARBASEPOINT_MAX", BARBASEPOINT_MAX},
            {"ID_RESSTR_LISTS_BARBASEPOINT_CENTER", BARBASEPOINT_CENTER},
            {"ID_RESSTR_LISTS_BARBASEPOINT_MIN", BARBASEPOINT_MIN},
        },
        BARBASEPOINT_MIN, BARBASEPOINT_MIN);
    return table;
}

// The last argument adds a name that reads as BORDERSTYLE_NONE but is never written:
// toString(BORDERSTYLE_NONE) gives the name from the rows, since only the rows fill the write
// direction.
const EnumTable& borderStyleTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_BORDERSTYLE_NONE", BORDERSTYLE_NONE},
            {"ID_RESSTR_LISTS_BORDERSTYLE_THICK", BORDERSTYLE_THICK},
            {"ID_RESSTR_LISTS_BORDERSTYLE_THINONWHITE", BORDERSTYLE_THINONWHITE},
            {"ID_RESSTR_LISTS_BORDERSTYLE_THINONBLACK", BORDERSTYLE_THINONBLACK},
            {"ID_RESSTR_LISTS_BORDERSTYLE_SOLID", BORDERSTYLE_SOLID},
        },
        BORDERSTYLE_NONE, BORDERSTYLE_NONE,
        {
            {"", BORDERSTYLE_NONE},
        });
    return table;
}

// The fallbacks differ. An unknown name reads as COLORSTYLE_D and is written back as the D name,
// while a value outside the six rows is written as the SINGLE name and reads back as
// COLORSTYLE_SINGLE.
const EnumTable& colorStyleTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_COLORSTYLE_SINGLE", COLORSTYLE_SINGLE},
            {"ID_RESSTR_LISTS_COLORSTYLE_TRI", COLORSTYLE_TRI},
            {"ID_RESSTR_LISTS_COLORSTYLE_A", COLORSTYLE_A},
            {"ID_RESSTR_LISTS_COLORSTYLE_B", COLORSTYLE_B},
            {"ID_RESSTR_LISTS_COLORSTYLE_C", COLORSTYLE_C},
            {"ID_RESSTR_LISTS_COLORSTYLE_D", COLORSTYLE_D},
        },
        COLORSTYLE_D, COLORSTYLE_SINGLE);
    return table;
}

// A controller type that is not listed is treated as SIMPLE both ways, so TILE and QZTOUCH are
// reached only through their exact names.
const EnumTable& controllerTypeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_CONTROLLERTYPE_SIMPLE", CONTROLLERTYPE_SIMPLE},
            {"ID_RESSTR_LISTS_CONTROLLERTYPE_TILE", CONTROLLERTYPE_TILE},
            {"ID_RESSTR_LISTS_CONTROLLERTYPE_QZTOUCH", CONTROLLERTYPE_QZTOUCH},
        },
        CONTROLLERTYPE_SIMPLE, CONTROLLERTYPE_SIMPLE);
    return table;
}

// The fallback is C, not the first row: a name for a type outside A to D reads as DIALTYPE_C.
const EnumTable& dialTypeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_DIALTYPE_A", DIALTYPE_A},
            {"ID_RESSTR_LISTS_DIALTYPE_B", DIALTYPE_B},
            {"ID_RESSTR_LISTS_DIALTYPE_C", DIALTYPE_C},
            {"ID_RESSTR_LISTS_DIALTYPE_D", DIALTYPE_D},
        },
        DIALTYPE_C, DIALTYPE_C);
    return table;
}

// The fallbacks are opposite: an unknown name reads as PAUSE, but an unlisted value is written as
// the PLAY name. Swapping the two arguments would still compile, as both parameters are plain
// ints, and would silently change both directions.
const EnumTable& directPlayBehaviorTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYBEHAVIOR_PLAY", DIRECTPLAYBEHAVIOR_PLAY},
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYBEHAVIOR_PAUSE", DIRECTPLAYBEHAVIOR_PAUSE},
        },
        DIRECTPLAYBEHAVIOR_PAUSE, DIRECTPLAYBEHAVIOR_PLAY);
    return table;
}

// One value combines what is played and how: two rows for a song, three for a folder. There is no
// SONG_SHUFFLE row, so such a name reads as FOLDER_NORMAL and changes the song part as well.
const EnumTable& directPlayModeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_SONG_NORMAL", DIRECTPLAYMODE_SONG_NORMAL},
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_SONG_REPEAT", DIRECTPLAYMODE_SONG_REPEAT},
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_FOLDER_NORMAL", DIRECTPLAYMODE_FOLDER_NORMAL},
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_FOLDER_REPEAT", DIRECTPLAYMODE_FOLDER_REPEAT},
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_FOLDER_SHUFFLE", DIRECTPLAYMODE_FOLDER_SHUFFLE},
        },
        DIRECTPLAYMODE_FOLDER_NORMAL, DIRECTPLAYMODE_FOLDER_NORMAL);
    return table;
}

// Names here begin with ID_RESSTR_PROPERTIESEDITOR_LISTS_, not ID_RESSTR_LISTS_. The match covers
// the whole text, so the FOLDER name under the shorter prefix would read as ONESONG.
const EnumTable& directPlayTargetTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYTARGET_ONESONG", DIRECTPLAYTARGET_ONESONG},
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYTARGET_FOLDER", DIRECTPLAYTARGET_FOLDER},
        },
        DIRECTPLAYTARGET_ONESONG, DIRECTPLAYTARGET_ONESONG);
    return table;
}

// EFFECT_NONE is read only from its own name; an unknown name turns into a TOPLEFT shadow, and an
// unlisted value is written as the TOP name. The numbered names SHADOW1 to SHADOW8 are the
// read-only ones: text ending in EFFECT_SHADOW5 reads as EFFECT_SHADOW_RIGHT and is written back
// ending in EFFECT_SHADOW_RIGHT, so reading and writing replaces the numbered form.
const EnumTable& effectTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_EFFECT_NONE", EFFECT_NONE},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT", EFFECT_SHADOW_BOTTOMRIGHT},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMLEFT", EFFECT_SHADOW_BOTTOMLEFT},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW_TOPRIGHT", EFFECT_SHADOW_TOPRIGHT},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW_TOPLEFT", EFFECT_SHADOW_TOPLEFT},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW_RIGHT", EFFECT_SHADOW_RIGHT},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW_LEFT", EFFECT_SHADOW_LEFT},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOM", EFFECT_SHADOW_BOTTOM},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW_TOP", EFFECT_SHADOW_TOP},
        },
        EFFECT_SHADOW_TOPLEFT, EFFECT_SHADOW_TOP,
        {
            {"ID_RESSTR_LISTS_EFFECT_SHADOW1", EFFECT_SHADOW_BOTTOMRIGHT},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW2", EFFECT_SHADOW_BOTTOMLEFT},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW3", EFFECT_SHADOW_TOPRIGHT},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW4", EFFECT_SHADOW_TOPLEFT},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW5", EFFECT_SHADOW_RIGHT},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW6", EFFECT_SHADOW_LEFT},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW7", EFFECT_SHADOW_BOTTOM},
            {"ID_RESSTR_LISTS_EFFECT_SHADOW8", EFFECT_SHADOW_TOP},
        });
    return table;
}

// Unlisted input falls to ASPECTFIT both ways, never to NONE, which needs its exact name.
const EnumTable& expansionModeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_EXPANSIONMODE_NONE", EXPANSIONMODE_NONE},
            {"ID_RESSTR_LISTS_EXPANSIONMODE_FULL", EXPANSIONMODE_FULL},
            {"ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFILL", EXPANSIONMODE_ASPECTFILL},
            {"ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT", EXPANSIONMODE_ASPECTFIT},
        },
        EXPANSIONMODE_ASPECTFIT, EXPANSIONMODE_ASPECTFIT);
    return table;
}

// Every gradient except NONE also has a numbered read-only name, STYLE1 to STYLE13, in the order
// of the rows after NONE. Matching the whole text keeps STYLE1 and STYLE10 apart: the first reads
// as LINEARTOPTOBOTTOMANDBLACKRADIAL, the second as LINEARTOPTOBOTTOM. An unknown name such as
// STYLE14 reads as RADIALCENTER, while an unlisted value is written as the LINEARLEFTTORIGHT name.
// The numbers are part of names that may be read, so a new row must not shift them.
const EnumTable& gradientTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_GRADIENT_NONE", GRADIENT_NONE},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL", GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARRIGHTTOLEFTANDBLACKRADIAL", GRADIENT_STYLE_LINEARRIGHTTOLEFTANDBLACKRADIAL},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALCENTER", GRADIENT_STYLE_RADIALCENTER},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALTOPLEFT", GRADIENT_STYLE_RADIALTOPLEFT},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALTOPRIGHT", GRADIENT_STYLE_RADIALTOPRIGHT},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALBOTTOMLEFT", GRADIENT_STYLE_RADIALBOTTOMLEFT},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALBOTTOMRIGHT", GRADIENT_STYLE_RADIALBOTTOMRIGHT},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARLEFTTORIGHT", GRADIENT_STYLE_LINEARLEFTTORIGHT},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARRIGHTTOLEFT", GRADIENT_STYLE_LINEARRIGHTTOLEFT},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOM", GRADIENT_STYLE_LINEARTOPTOBOTTOM},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARBOTTOMTOTOP", GRADIENT_STYLE_LINEARBOTTOMTOTOP},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPLEFTTOBOTTOMRIGHT", GRADIENT_STYLE_LINEARTOPLEFTTOBOTTOMRIGHT},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPRIGHTTOBOTTOMLEFT", GRADIENT_STYLE_LINEARTOPRIGHTTOBOTTOMLEFT},
        },
        GRADIENT_STYLE_RADIALCENTER, GRADIENT_STYLE_LINEARLEFTTORIGHT,
        {
            {"ID_RESSTR_LISTS_GRADIENT_STYLE1", GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE2", GRADIENT_STYLE_LINEARRIGHTTOLEFTANDBLACKRADIAL},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE3", GRADIENT_STYLE_RADIALCENTER},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE4", GRADIENT_STYLE_RADIALTOPLEFT},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE5", GRADIENT_STYLE_RADIALTOPRIGHT},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE6", GRADIENT_STYLE_RADIALBOTTOMLEFT},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE7", GRADIENT_STYLE_RADIALBOTTOMRIGHT},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE8", GRADIENT_STYLE_LINEARLEFTTORIGHT},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE9", GRADIENT_STYLE_LINEARRIGHTTOLEFT},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE10", GRADIENT_STYLE_LINEARTOPTOBOTTOM},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE11", GRADIENT_STYLE_LINEARBOTTOMTOTOP},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE12", GRADIENT_STYLE_LINEARTOPLEFTTOBOTTOMRIGHT},
            {"ID_RESSTR_LISTS_GRADIENT_STYLE13", GRADIENT_STYLE_LINEARTOPRIGHTTOBOTTOMLEFT},
        });
    return table;
}

// CIRCLE, the last row, stands in for an unknown shape in either direction.
const EnumTable& gripShapeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_GRIPSHAPE_TRIANGLE", GRIPSHAPE_TRIANGLE},
            {"ID_RESSTR_LISTS_GRIPSHAPE_LINE", GRIPSHAPE_LINE},
            {"ID_RESSTR_LISTS_GRIPSHAPE_CIRCLE", GRIPSHAPE_CIRCLE},
        },
        GRIPSHAPE_CIRCLE, GRIPSHAPE_CIRCLE);
    return table;
}

// Only the PRESET name gives PRESET; any other text reads as SETTINGS, and any value but PRESET is
// written as the SETTINGS name.
const EnumTable& imageTypeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_IMAGETYPE_PRESET", IMAGETYPE_PRESET},
            {"ID_RESSTR_LISTS_IMAGETYPE_SETTINGS", IMAGETYPE_SETTINGS},
        },
        IMAGETYPE_SETTINGS, IMAGETYPE_SETTINGS);
    return table;
}

// A misspelt NOTEQUALTOTHRESHOLDA name reads as EQUALTOTHRESHOLDA, so it silently becomes the
// opposite condition instead of raising an error.
const EnumTable& indicatorLogicTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_INDICATORLOGIC_EQUALTOTHRESHOLDA", INDICATORLOGIC_EQUALTOTHRESHOLDA},
            {"ID_RESSTR_LISTS_INDICATORLOGIC_NOTEQUALTOTHRESHOLDA", INDICATORLOGIC_NOTEQUALTOTHRESHOLDA},
        },
        INDICATORLOGIC_EQUALTOTHRESHOLDA, INDICATORLOGIC_EQUALTOTHRESHOLDA);
    return table;
}

// With two rows and PRESS as both fallbacks, STATEFUL results only from its exact name.
const EnumTable& indicatorModeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_INDICATORMODE_PRESS", INDICATORMODE_PRESS},
            {"ID_RESSTR_LISTS_INDICATORMODE_STATEFUL", INDICATORMODE_STATEFUL},
        },
        INDICATORMODE_PRESS, INDICATORMODE_PRESS);
    return table;
}

// These names are plain words without the ID_RESSTR_ prefix. Case counts: "none" does not match
// "None" and reads as INPUT, the read fallback, whereas an unlisted value is written as "None".
const EnumTable& zoneRangeValueTypeTable()
{
    static const EnumTable table(
        {
            {"None", ZONERANGEVALUETYPE_NONE},
            {"Input", ZONERANGEVALUETYPE_INPUT},
            {"List", ZONERANGEVALUETYPE_LIST},
        },
        ZONERANGEVALUETYPE_INPUT, ZONERANGEVALUETYPE_NONE);
    return table;
}

// KNOBSTYLE_NONE is not the fallback, so a name that cannot be matched gives RINGA, not NONE.
// CIRCLE and CIRCLEB are separate rows, and a lookup never takes one as a shortened form of the
// other.
const EnumTable& knobStyleTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_KNOBSTYLE_NONE", KNOBSTYLE_NONE},
            {"ID_RESSTR_LISTS_KNOBSTYLE_CIRCLE", KNOBSTYLE_CIRCLE},
            {"ID_RESSTR_LISTS_KNOBSTYLE_CIRCLEB", KNOBSTYLE_CIRCLEB},
            {"ID_RESSTR_LISTS_KNOBSTYLE_RINGA", KNOBSTYLE_RINGA},
            {"ID_RESSTR_LISTS_KNOBSTYLE_RINGB", KNOBSTYLE_RINGB},
            {"ID_RESSTR_LISTS_KNOBSTYLE_TYPEA", KNOBSTYLE_TYPEA},
            {"ID_RESSTR_LISTS_KNOBSTYLE_TYPEB", KNOBSTYLE_TYPEB},
            {"ID_RESSTR_LISTS_KNOBSTYLE_TYPEC", KNOBSTYLE_TYPEC},
            {"ID_RESSTR_LISTS_KNOBSTYLE_TYPED", KNOBSTYLE_TYPED},
        },
        KNOBSTYLE_RINGA, KNOBSTYLE_RINGA);
    return table;
}

// An unknown position reads as BOTTOM, and an unlisted value is written as the BOTTOM name.
const EnumTable& labelPositionTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_LABELPOSITION_TOP", LABELPOSITION_TOP},
            {"ID_RESSTR_LISTS_LABELPOSITION_BOTTOM", LABELPOSITION_BOTTOM},
            {"ID_RESSTR_LISTS_LABELPOSITION_LEFT", LABELPOSITION_LEFT},
            {"ID_RESSTR_LISTS_LABELPOSITION_RIGHT", LABELPOSITION_RIGHT},
            {"ID_RESSTR_LISTS_LABELPOSITION_CENTER", LABELPOSITION_CENTER},
        },
        LABELPOSITION_BOTTOM, LABELPOSITION_BOTTOM);
    return table;
}

// An unknown name reads as DOTLINE, but an unlisted value is written as the SOLIDLINE name. So a
// value of no row, once written and read again, comes back as LINESTYLE_SOLIDLINE, not as the read
// fallback.
const EnumTable& lineStyleTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_LINESTYLE_SOLIDLINE", LINESTYLE_SOLIDLINE},
            {"ID_RESSTR_LISTS_LINESTYLE_DASHLINE", LINESTYLE_DASHLINE},
            {"ID_RESSTR_LISTS_LINESTYLE_DOTLINE", LINESTYLE_DOTLINE},
            {"ID_RESSTR_LISTS_LINESTYLE_DASHDOTLINE", LINESTYLE_DASHDOTLINE},
            {"ID_RESSTR_LISTS_LINESTYLE_DASHDOTDOTLINE", LINESTYLE_DASHDOTDOTLINE},
        },
        LINESTYLE_DOTLINE, LINESTYLE_SOLIDLINE);
    return table;
}

// POINT needs its exact name or value; everything else becomes BAR.
const EnumTable& meterTypeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_METERTYPE_BAR", METERTYPE_BAR},
            {"ID_RESSTR_LISTS_METERTYPE_POINT", METERTYPE_POINT},
        },
        METERTYPE_BAR, METERTYPE_BAR);
    return table;
}

// Anything unrecognised counts as THISPC, so OTHERPC is read only from its full name,
// PROPERTIESEDITOR part included.
const EnumTable& qzCentreDestinationTypeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_THISPC", QZCENTREDESTINATIONTYPE_THISPC},
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_OTHERPC", QZCENTREDESTINATIONTYPE_OTHERPC},
        },
        QZCENTREDESTINATIONTYPE_THISPC, QZCENTREDESTINATIONTYPE_THISPC);
    return table;
}

// PROJECT and CONTROLLER also appear in passCodeSettingTypeTable, but under another prefix, so a
// name from one table is unknown to the other and reads there as PROJECT.
const EnumTable& qzCentreIpSettingTypeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREIPSETTINGTYPE_PROJECT", QZCENTREIPSETTINGTYPE_PROJECT},
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREIPSETTINGTYPE_CONTROLLER", QZCENTREIPSETTINGTYPE_CONTROLLER},
        },
        QZCENTREIPSETTINGTYPE_PROJECT, QZCENTREIPSETTINGTYPE_PROJECT);
    return table;
}

// The read fallback is LOGOFF and the write fallback PAGEJUMP. A misspelt HOME name therefore
// reads as PAGECONTROLACTION_LOGOFF, while a value outside the four rows is written as the
// PAGEJUMP name.
const EnumTable& pageControlActionTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_PAGECONTROLACTION_PAGEJUMP", PAGECONTROLACTION_PAGEJUMP},
            {"ID_RESSTR_LISTS_PAGECONTROLACTION_HOME", PAGECONTROLACTION_HOME},
            {"ID_RESSTR_LISTS_PAGECONTROLACTION_CLOSE", PAGECONTROLACTION_CLOSE},
            {"ID_RESSTR_LISTS_PAGECONTROLACTION_LOGOFF", PAGECONTROLACTION_LOGOFF},
        },
        PAGECONTROLACTION_LOGOFF, PAGECONTROLACTION_PAGEJUMP);
    return table;
}

// A new row here needs both a name and a value that no other row uses: EnumTable asserts on either
// duplicate, and keeps the first one where asserts are compiled out.
const EnumTable& passCodeSettingTypeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_PASSCODESETTINGTYPE_PROJECT", PASSCODESETTINGTYPE_PROJECT},
            {"ID_RESSTR_LISTS_PASSCODESETTINGTYPE_CONTROLLER", PASSCODESETTINGTYPE_CONTROLLER},
        },
        PASSCODESETTINGTYPE_PROJECT, PASSCODESETTINGTYPE_PROJECT);
    return table;
}

// NORMALIZED is the fallback here, while qztWidgetPrmDisplayTypeTable, which also offers RAW and
// NORMALIZED, falls back to RAW; one table cannot stand in for the other.
const EnumTable& qztPrmTooltipTypeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_QZTPRMTOOLTIPTYPE_RAW", QZTPRMTOOLTIPTYPE_RAW},
            {"ID_RESSTR_LISTS_QZTPRMTOOLTIPTYPE_NORMALIZED", QZTPRMTOOLTIPTYPE_NORMALIZED},
        },
        QZTPRMTOOLTIPTYPE_NORMALIZED, QZTPRMTOOLTIPTYPE_NORMALIZED);
    return table;
}

// Slider and meter scales share one enumeration, so NORMALIZED exists twice, told apart by
// QZTSLIDERSCALETYPE or QZTMETERSCALETYPE in the name. No row name contains QZTSCALETYPE, the text
// used for this table in allEnumerations. The name of NONE stands among the rows, not in a
// read-only list, so it is written as well as read, and it is also written for every unlisted
// value.
const EnumTable& qztScaleTypeTable()
{
    static const EnumTable table(
        {
            {"", QZTSCALETYPE_NONE},
            {"ID_RESSTR_LISTS_QZTSLIDERSCALETYPE_NORMALIZED", QZTSCALETYPE_SLIDER_NORMALIZED},
            {"ID_RESSTR_LISTS_QZTSLIDERSCALETYPE_ZERODB", QZTSCALETYPE_SLIDER_ZERODB},
            {"ID_RESSTR_LISTS_QZTSLIDERSCALETYPE_TENDB", QZTSCALETYPE_SLIDER_TENDB},
            {"ID_RESSTR_LISTS_QZTMETERSCALETYPE_NORMALIZED", QZTSCALETYPE_METER_NORMALIZED},
            {"ID_RESSTR_LISTS_QZTMETERSCALETYPE_LEVEL", QZTSCALETYPE_METER_LEVEL},
        },
        QZTSCALETYPE_NONE, QZTSCALETYPE_NONE);
    return table;
}

// RAW is the answer to unknown input in both directions; NORMALIZED must match in full, including
// the PROPERTIESEDITOR part of its name.
const EnumTable& qztWidgetPrmDisplayTypeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_QZTWIDGETPRMDISPLAYTYPE_RAW", QZTWIDGETPRMDISPLAYTYPE_RAW},
            {"ID_RESSTR_PROPERTIESEDITOR_LISTS_QZTWIDGETPRMDISPLAYTYPE_NORMALIZED", QZTWIDGETPRMDISPLAYTYPE_NORMALIZED},
        },
        QZTWIDGETPRMDISPLAYTYPE_RAW, QZTWIDGETPRMDISPLAYTYPE_RAW);
    return table;
}

// An unknown name reads as RIGHT, not as NONE, so a scale position of NONE comes only from its
// exact name.
const EnumTable& scalePositionTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_SCALEPOSITION_NONE", SCALEPOSITION_NONE},
            {"ID_RESSTR_LISTS_SCALEPOSITION_LEFT", SCALEPOSITION_LEFT},
            {"ID_RESSTR_LISTS_SCALEPOSITION_RIGHT", SCALEPOSITION_RIGHT},
            {"ID_RESSTR_LISTS_SCALEPOSITION_BOTH", SCALEPOSITION_BOTH},
        },
        SCALEPOSITION_RIGHT, SCALEPOSITION_RIGHT);
    return table;
}

// A shape name without a row, a misspelt POLYGON for instance, reads as SHAPE_RECTANGLE.
const EnumTable& shapeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_SHAPE_RECTANGLE", SHAPE_RECTANGLE},
            {"ID_RESSTR_LISTS_SHAPE_ELLIPSE", SHAPE_ELLIPSE},
            {"ID_RESSTR_LISTS_SHAPE_POLYGON", SHAPE_POLYGON},
        },
        SHAPE_RECTANGLE, SHAPE_RECTANGLE);
    return table;
}

// Reading and writing fall back to opposite modes: an unknown name gives MOMENTARY, an unlisted
// value is written as the ALTERNATE name. An unlisted value therefore turns into ALTERNATE once it
// has been written and read again.
const EnumTable& switchingModeTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_SWITCHINGMODE_MOMENTARY", SWITCHINGMODE_MOMENTARY},
            {"ID_RESSTR_LISTS_SWITCHINGMODE_ALTERNATE", SWITCHINGMODE_ALTERNATE},
        },
        SWITCHINGMODE_MOMENTARY, SWITCHINGMODE_ALTERNATE);
    return table;
}

// The angle is spelled out in words, sign included; a name with digits such as DIRECTION_90 has no
// row and reads as ZERODEGREES.
const EnumTable& directionTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_DIRECTION_ZERODEGREES", DIRECTION_ZERODEGREES},
            {"ID_RESSTR_LISTS_DIRECTION_NEGATIVENINETYDEGREES", DIRECTION_NEGATIVENINETYDEGREES},
            {"ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES", DIRECTION_POSITIVENINETYDEGREES},
        },
        DIRECTION_ZERODEGREES, DIRECTION_ZERODEGREES);
    return table;
}

// CENTER serves as both fallbacks here, unlike in vAlignmentTable, whose read fallback is TOP.
const EnumTable& hAlignmentTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_HALIGNMENT_LEFT", HALIGNMENT_LEFT},
            {"ID_RESSTR_LISTS_HALIGNMENT_CENTER", HALIGNMENT_CENTER},
            {"ID_RESSTR_LISTS_HALIGNMENT_RIGHT", HALIGNMENT_RIGHT},
        },
        HALIGNMENT_CENTER, HALIGNMENT_CENTER);
    return table;
}

// An unknown name reads as TOP although CENTER is the first row and the write fallback; making the
// two arguments equal would change what unknown names read as.
const EnumTable& vAlignmentTable()
{
    static const EnumTable table(
        {
            {"ID_RESSTR_LISTS_VALIGNMENT_CENTER", VALIGNMENT_CENTER},
            {"ID_RESSTR_LISTS_VALIGNMENT_TOP", VALIGNMENT_TOP},
            {"ID_RESSTR_LISTS_VALIGNMENT_BOTTOM", VALIGNMENT_BOTTOM},
        },
        VALIGNMENT_TOP, VALIGNMENT_CENTER);
    return table;
}
} // namespace

// An unknown name is not reported. A caller that must tell a real 3X2 from the fallback has to
// look for the name in the table's rows().
int aspectRatioFromString(const std::string& name)
{
    return aspectRatioTable().fromString(name);
}

// The name is returned by value, so the caller may change or keep it without touching the table.
std::string aspectRatioToString(int value)
{
    return aspectRatioTable().toString(value);
}

int barBasePointFromString(const std::string& name)
{
    return barBasePointTable().fromString(name);
}

std::string barBasePointToString(int value)
{
    return barBasePointTable().toString(value);
}

int borderStyleFromString(const std::string& name)
{
    return borderStyleTable().fromString(name);
}

std::string borderStyleToString(int value)
{
    return borderStyleTable().toString(value);
}

int colorStyleFromString(const std::string& name)
{
    return colorStyleTable().fromString(name);
}

std::string colorStyleToString(int value)
{
    return colorStyleTable().toString(value);
}

int controllerTypeFromString(const std::string& name)
{
    return controllerTypeTable().fromString(name);
}

std::string controllerTypeToString(int value)
{
    return controllerTypeTable().toString(value);
}

int dialTypeFromString(const std::string& name)
{
    return dialTypeTable().fromString(name);
}

std::string dialTypeToString(int value)
{
    return dialTypeTable().toString(value);
}

int directPlayBehaviorFromString(const std::string& name)
{
    return directPlayBehaviorTable().fromString(name);
}

std::string directPlayBehaviorToString(int value)
{
    return directPlayBehaviorTable().toString(value);
}

int directPlayModeFromString(const std::string& name)
{
    return directPlayModeTable().fromString(name);
}

std::string directPlayModeToString(int value)
{
    return directPlayModeTable().toString(value);
}

int directPlayTargetFromString(const std::string& name)
{
    return directPlayTargetTable().fromString(name);
}

std::string directPlayTargetToString(int value)
{
    return directPlayTargetTable().toString(value);
}

// Accepts both the current names and the numbered ones, so the value does not show which form was
// read.
int effectFromString(const std::string& name)
{
    return effectTable().fromString(name);
}

std::string effectToString(int value)
{
    return effectTable().toString(value);
}

int expansionModeFromString(const std::string& name)
{
    return expansionModeTable().fromString(name);
}

std::string expansionModeToString(int value)
{
    return expansionModeTable().toString(value);
}

int gradientFromString(const std::string& name)
{
    return gradientTable().fromString(name);
}

// A gradient read under a numbered name is written under its descriptive one: STYLE9 goes in,
// LINEARRIGHTTOLEFT comes out.
std::string gradientToString(int value)
{
    return gradientTable().toString(value);
}

int gripShapeFromString(const std::string& name)
{
    return gripShapeTable().fromString(name);
}

std::string gripShapeToString(int value)
{
    return gripShapeTable().toString(value);
}

int imageTypeFromString(const std::string& name)
{
    return imageTypeTable().fromString(name);
}

std::string imageTypeToString(int value)
{
    return imageTypeTable().toString(value);
}

int indicatorLogicFromString(const std::string& name)
{
    return indicatorLogicTable().fromString(name);
}

std::string indicatorLogicToString(int value)
{
    return indicatorLogicTable().toString(value);
}

int indicatorModeFromString(const std::string& name)
{
    return indicatorModeTable().fromString(name);
}

std::string indicatorModeToString(int value)
{
    return indicatorModeTable().toString(value);
}

int zoneRangeValueTypeFromString(const std::string& name)
{
    return zoneRangeValueTypeTable().fromString(name);
}

std::string zoneRangeValueTypeToString(int value)
{
    return zoneRangeValueTypeTable().toString(value);
}

int knobStyleFromString(const std::string& name)
{
    return knobStyleTable().fromString(name);
}

std::string knobStyleToString(int value)
{
    return knobStyleTable().toString(value);
}

int labelPositionFromString(const std::string& name)
{
    return labelPositionTable().fromString(name);
}

std::string labelPositionToString(int value)
{
    return labelPositionTable().toString(value);
}

int lineStyleFromString(const std::string& name)
{
    return lineStyleTable().fromString(name);
}

std::string lineStyleToString(int value)
{
    return lineStyleTable().toString(value);
}

int meterTypeFromString(const std::string& name)
{
    return meterTypeTable().fromString(name);
}

std::string meterTypeToString(int value)
{
    return meterTypeTable().toString(value);
}

int qzCentreDestinationTypeFromString(const std::string& name)
{
    return qzCentreDestinationTypeTable().fromString(name);
}

std::string qzCentreDestinationTypeToString(int value)
{
    return qzCentreDestinationTypeTable().toString(value);
}

int qzCentreIpSettingTypeFromString(const std::string& name)
{
    return qzCentreIpSettingTypeTable().fromString(name);
}

std::string qzCentreIpSettingTypeToString(int value)
{
    return qzCentreIpSettingTypeTable().toString(value);
}

int pageControlActionFromString(const std::string& name)
{
    return pageControlActionTable().fromString(name);
}

// A value read from an unknown name is LOGOFF, which has a row, so it is written as the LOGOFF
// name; the PAGEJUMP fallback applies only to values outside the rows.
std::string pageControlActionToString(int value)
{
    return pageControlActionTable().toString(value);
}

int passCodeSettingTypeFromString(const std::string& name)
{
    return passCodeSettingTypeTable().fromString(name);
}

std::string passCodeSettingTypeToString(int value)
{
    return passCodeSettingTypeTable().toString(value);
}

int qztPrmTooltipTypeFromString(const std::string& name)
{
    return qztPrmTooltipTypeTable().fromString(name);
}

std::string qztPrmTooltipTypeToString(int value)
{
    return qztPrmTooltipTypeTable().toString(value);
}

int qztScaleTypeFromString(const std::string& name)
{
    return qztScaleTypeTable().fromString(name);
}

std::string qztScaleTypeToString(int value)
{
    return qztScaleTypeTable().toString(value);
}

int qztWidgetPrmDisplayTypeFromString(const std::string& name)
{
    return qztWidgetPrmDisplayTypeTable().fromString(name);
}

std::string qztWidgetPrmDisplayTypeToString(int value)
{
    return qztWidgetPrmDisplayTypeTable().toString(value);
}

int scalePositionFromString(const std::string& name)
{
    return scalePositionTable().fromString(name);
}

// The parameter is a plain int, so a LABELPOSITION constant passed by mistake compiles; its number
// is simply looked up among the scale positions.
std::string scalePositionToString(int value)
{
    return scalePositionTable().toString(value);
}

int shapeFromString(const std::string& name)
{
    return shapeTable().fromString(name);
}

std::string shapeToString(int value)
{
    return shapeTable().toString(value);
}

int switchingModeFromString(const std::string& name)
{
    return switchingModeTable().fromString(name);
}

std::string switchingModeToString(int value)
{
    return switchingModeTable().toString(value);
}

int directionFromString(const std::string& name)
{
    return directionTable().fromString(name);
}

std::string directionToString(int value)
{
    return directionTable().toString(value);
}

int hAlignmentFromString(const std::string& name)
{
    return hAlignmentTable().fromString(name);
}

std::string hAlignmentToString(int value)
{
    return hAlignmentTable().toString(value);
}

int vAlignmentFromString(const std::string& name)
{
    return vAlignmentTable().fromString(name);
}

std::string vAlignmentToString(int value)
{
    return vAlignmentTable().toString(value);
}

// Pairs each enumeration's name with the address of its accessor, not with a built table, so
// asking for this list constructs no table; each one is built when its accessor is first called.
// The list is itself a local static, so the returned reference stays valid after the call. A new
// table needs an entry here by hand: its conversions work without one, but it would be absent from
// this list.
const std::vector<EnumerationInfo>& allEnumerations()
{
    static const std::vector<EnumerationInfo> enumerations = {
        {"ASPECTRATIO", &aspectRatioTable},
        {"BARBASEPOINT", &barBasePointTable},
        {"BORDERSTYLE", &borderStyleTable},
        {"COLORSTYLE", &colorStyleTable},
        {"CONTROLLERTYPE", &controllerTypeTable},
        {"DIALTYPE", &dialTypeTable},
        {"DIRECTPLAYBEHAVIOR", &directPlayBehaviorTable},
        {"DIRECTPLAYMODE", &directPlayModeTable},
        {"DIRECTPLAYTARGET", &directPlayTargetTable},
        {"EFFECT", &effectTable},
        {"EXPANSIONMODE", &expansionModeTable},
        {"GRADIENT", &gradientTable},
        {"GRIPSHAPE", &gripShapeTable},
        {"IMAGETYPE", &imageTypeTable},
        {"INDICATORLOGIC", &indicatorLogicTable},
        {"INDICATORMODE", &indicatorModeTable},
        {"ZONERANGEVALUETYPE", &zoneRangeValueTypeTable},
        {"KNOBSTYLE", &knobStyleTable},
        {"LABELPOSITION", &labelPositionTable},
        {"LINESTYLE", &lineStyleTable},
        {"METERTYPE", &meterTypeTable},
        {"QZCENTREDESTINATIONTYPE", &qzCentreDestinationTypeTable},
        {"QZCENTREIPSETTINGTYPE", &qzCentreIpSettingTypeTable},
        {"PAGECONTROLACTION", &pageControlActionTable},
        {"PASSCODESETTINGTYPE", &passCodeSettingTypeTable},
        {"QZTPRMTOOLTIPTYPE", &qztPrmTooltipTypeTable},
        {"QZTSCALETYPE", &qztScaleTypeTable},
        {"QZTWIDGETPRMDISPLAYTYPE", &qztWidgetPrmDisplayTypeTable},
        {"SCALEPOSITION", &scalePositionTable},
        {"SHAPE", &shapeTable},
        {"SWITCHINGMODE", &switchingModeTable},
        {"DIRECTION", &directionTable},
        {"HALIGNMENT", &hAlignmentTable},
        {"VALIGNMENT", &vAlignmentTable},
    };
    return enumerations;
}
