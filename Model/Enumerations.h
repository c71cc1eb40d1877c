#pragma once

// The enumerated design properties of the project model. Each is held in
// memory as an int and stored (in project XML and property dictionaries) as a
// name: a key of the text catalogue, plain words for ZoneRangeValueType, and
// the empty text for "no scale" in QZTScaleType.
//
// For each enumeration a pair of conversions: <name>FromString reads a name
// (exact, case-sensitive match; an unlisted name gives the enumeration's
// read fallback) and <name>ToString writes a value (an unlisted value gives
// the name of the write fallback). Neither throws; both may be called from
// any thread. Each enumeration's table is built on its first use.

#include <string>
#include <vector>

class EnumTable;

// Display aspect ratio of a panel or page.
enum AspectRatio
{
    ASPECTRATIO_3X2 = 0,
    ASPECTRATIO_4X3 = 1,
    ASPECTRATIO_16X9 = 2,
    ASPECTRATIO_16X10 = 3,
    ASPECTRATIO_3X4 = 4
};
int aspectRatioFromString(const std::string& name);
std::string aspectRatioToString(int value);

// Point a meter bar grows from.
enum BarBasePoint
{
    BARBASEPOINT_MAX = 0,
    BARBASEPOINT_CENTER = 1,
    BARBASEPOINT_MIN = 2
};
int barBasePointFromString(const std::string& name);
std::string barBasePointToString(int value);

// Frame drawn around a widget.
enum BorderStyle
{
    BORDERSTYLE_NONE = 0,
    BORDERSTYLE_THICK = 1,
    BORDERSTYLE_THINONWHITE = 2,
    BORDERSTYLE_THINONBLACK = 3,
    BORDERSTYLE_SOLID = 4
};
int borderStyleFromString(const std::string& name);
std::string borderStyleToString(int value);

// Colouring of a meter.
enum ColorStyle
{
    COLORSTYLE_SINGLE = 0,
    COLORSTYLE_TRI = 1,
    COLORSTYLE_A = 2,
    COLORSTYLE_B = 3,
    COLORSTYLE_C = 4,
    COLORSTYLE_D = 5
};
int colorStyleFromString(const std::string& name);
std::string colorStyleToString(int value);

// Kind of panel (controller).
enum ControllerType
{
    CONTROLLERTYPE_SIMPLE = 0,
    CONTROLLERTYPE_TILE = 1,
    CONTROLLERTYPE_QZTOUCH = 2
};
int controllerTypeFromString(const std::string& name);
std::string controllerTypeToString(int value);

// Look of a dial widget.
enum DialType
{
    DIALTYPE_A = 0,
    DIALTYPE_B = 1,
    DIALTYPE_C = 2,
    DIALTYPE_D = 3
};
int dialTypeFromString(const std::string& name);
std::string dialTypeToString(int value);

// What a direct-play button does to the player.
enum DirectPlayBehavior
{
    DIRECTPLAYBEHAVIOR_PLAY = 0,
    DIRECTPLAYBEHAVIOR_PAUSE = 1
};
int directPlayBehaviorFromString(const std::string& name);
std::string directPlayBehaviorToString(int value);

// Play mode a direct-play button selects.
enum DirectPlayMode
{
    DIRECTPLAYMODE_SONG_NORMAL = 0,
    DIRECTPLAYMODE_SONG_REPEAT = 1,
    DIRECTPLAYMODE_FOLDER_NORMAL = 2,
    DIRECTPLAYMODE_FOLDER_REPEAT = 3,
    DIRECTPLAYMODE_FOLDER_SHUFFLE = 4
};
int directPlayModeFromString(const std::string& name);
std::string directPlayModeToString(int value);

// What a direct-play button plays.
enum DirectPlayTarget
{
    DIRECTPLAYTARGET_ONESONG = 0,
    DIRECTPLAYTARGET_FOLDER = 1
};
int directPlayTargetFromString(const std::string& name);
std::string directPlayTargetToString(int value);

// Drop shadow of a design.
enum Effect
{
    EFFECT_NONE = 0,
    EFFECT_SHADOW_BOTTOMRIGHT = 1,
    EFFECT_SHADOW_BOTTOMLEFT = 2,
    EFFECT_SHADOW_TOPRIGHT = 3,
    EFFECT_SHADOW_TOPLEFT = 4,
    EFFECT_SHADOW_RIGHT = 5,
    EFFECT_SHADOW_LEFT = 6,
    EFFECT_SHADOW_BOTTOM = 7,
    EFFECT_SHADOW_TOP = 8
};
int effectFromString(const std::string& name);
std::string effectToString(int value);

// How an image is fitted into its area.
enum ExpansionMode
{
    EXPANSIONMODE_NONE = 0,
    EXPANSIONMODE_FULL = 1,
    EXPANSIONMODE_ASPECTFILL = 2,
    EXPANSIONMODE_ASPECTFIT = 3
};
int expansionModeFromString(const std::string& name);
std::string expansionModeToString(int value);

// Gradient fill of a design.
enum Gradient
{
    GRADIENT_NONE = 0,
    GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL = 1,
    GRADIENT_STYLE_LINEARRIGHTTOLEFTANDBLACKRADIAL = 2,
    GRADIENT_STYLE_RADIALCENTER = 3,
    GRADIENT_STYLE_RADIALTOPLEFT = 4,
    GRADIENT_STYLE_RADIALTOPRIGHT = 5,
    GRADIENT_STYLE_RADIALBOTTOMLEFT = 6,
    GRADIENT_STYLE_RADIALBOTTOMRIGHT = 7,
    GRADIENT_STYLE_LINEARLEFTTORIGHT = 8,
    GRADIENT_STYLE_LINEARRIGHTTOLEFT = 9,
    GRADIENT_STYLE_LINEARTOPTOBOTTOM = 10,
    GRADIENT_STYLE_LINEARBOTTOMTOTOP = 11,
    GRADIENT_STYLE_LINEARTOPLEFTTOBOTTOMRIGHT = 12,
    GRADIENT_STYLE_LINEARTOPRIGHTTOBOTTOMLEFT = 13
};
int gradientFromString(const std::string& name);
std::string gradientToString(int value);

// Grip mark of a dial.
enum GripShape
{
    GRIPSHAPE_TRIANGLE = 0,
    GRIPSHAPE_LINE = 1,
    GRIPSHAPE_CIRCLE = 2
};
int gripShapeFromString(const std::string& name);
std::string gripShapeToString(int value);

// Source of an image reference.
enum ImageType
{
    IMAGETYPE_PRESET = 0,
    IMAGETYPE_SETTINGS = 1
};
int imageTypeFromString(const std::string& name);
std::string imageTypeToString(int value);

// Comparison an indication threshold makes.
enum IndicatorLogic
{
    INDICATORLOGIC_EQUALTOTHRESHOLDA = 0,
    INDICATORLOGIC_NOTEQUALTOTHRESHOLDA = 1
};
int indicatorLogicFromString(const std::string& name);
std::string indicatorLogicToString(int value);

// When a direct-set or recall button lights.
enum IndicatorMode
{
    INDICATORMODE_PRESS = 0,
    INDICATORMODE_STATEFUL = 1
};
int indicatorModeFromString(const std::string& name);
std::string indicatorModeToString(int value);

// How the values of a zone range are given.
enum ZoneRangeValueType
{
    ZONERANGEVALUETYPE_NONE = 0,
    ZONERANGEVALUETYPE_INPUT = 1,
    ZONERANGEVALUETYPE_LIST = 2
};
int zoneRangeValueTypeFromString(const std::string& name);
std::string zoneRangeValueTypeToString(int value);

// Knob of a slider.
enum KnobStyle
{
    KNOBSTYLE_NONE = 0,
    KNOBSTYLE_CIRCLE = 1,
    KNOBSTYLE_CIRCLEB = 2,
    KNOBSTYLE_RINGA = 3,
    KNOBSTYLE_RINGB = 4,
    KNOBSTYLE_TYPEA = 5,
    KNOBSTYLE_TYPEB = 6,
    KNOBSTYLE_TYPEC = 7,
    KNOBSTYLE_TYPED = 8
};
int knobStyleFromString(const std::string& name);
std::string knobStyleToString(int value);

// Where a widget label sits.
enum LabelPosition
{
    LABELPOSITION_TOP = 0,
    LABELPOSITION_BOTTOM = 1,
    LABELPOSITION_LEFT = 2,
    LABELPOSITION_RIGHT = 3,
    LABELPOSITION_CENTER = 4
};
int labelPositionFromString(const std::string& name);
std::string labelPositionToString(int value);

// Pen style of a line widget.
enum LineStyle
{
    LINESTYLE_SOLIDLINE = 0,
    LINESTYLE_DASHLINE = 1,
    LINESTYLE_DOTLINE = 2,
    LINESTYLE_DASHDOTLINE = 3,
    LINESTYLE_DASHDOTDOTLINE = 4
};
int lineStyleFromString(const std::string& name);
std::string lineStyleToString(int value);

// Meter drawn as a bar or as a point.
enum MeterType
{
    METERTYPE_BAR = 0,
    METERTYPE_POINT = 1
};
int meterTypeFromString(const std::string& name);
std::string meterTypeToString(int value);

// Where the monitoring service runs.
enum QZCentreDestinationType
{
    QZCENTREDESTINATIONTYPE_THISPC = 0,
    QZCENTREDESTINATIONTYPE_OTHERPC = 1
};
int qzCentreDestinationTypeFromString(const std::string& name);
std::string qzCentreDestinationTypeToString(int value);

// Which address setting the monitoring service uses.
enum QZCentreIPSettingType
{
    QZCENTREIPSETTINGTYPE_PROJECT = 0,
    QZCENTREIPSETTINGTYPE_CONTROLLER = 1
};
int qzCentreIpSettingTypeFromString(const std::string& name);
std::string qzCentreIpSettingTypeToString(int value);

// Action of a page-control button.
enum PageControlAction
{
    PAGECONTROLACTION_PAGEJUMP = 0,
    PAGECONTROLACTION_HOME = 1,
    PAGECONTROLACTION_CLOSE = 2,
    PAGECONTROLACTION_LOGOFF = 3
};
int pageControlActionFromString(const std::string& name);
std::string pageControlActionToString(int value);

// Which pass code a panel uses.
enum PassCodeSettingType
{
    PASSCODESETTINGTYPE_PROJECT = 0,
    PASSCODESETTINGTYPE_CONTROLLER = 1
};
int passCodeSettingTypeFromString(const std::string& name);
std::string passCodeSettingTypeToString(int value);

// Value shown in a slider tooltip.
enum QZTPrmTooltipType
{
    QZTPRMTOOLTIPTYPE_RAW = 0,
    QZTPRMTOOLTIPTYPE_NORMALIZED = 1
};
int qztPrmTooltipTypeFromString(const std::string& name);
std::string qztPrmTooltipTypeToString(int value);

// Scale of a slider (1 to 3) or of a meter (4 and 5); 0 is no scale.
enum QZTScaleType
{
    QZTSCALETYPE_NONE = 0,
    QZTSCALETYPE_SLIDER_NORMALIZED = 1,
    QZTSCALETYPE_SLIDER_ZERODB = 2,
    QZTSCALETYPE_SLIDER_TENDB = 3,
    QZTSCALETYPE_METER_NORMALIZED = 4,
    QZTSCALETYPE_METER_LEVEL = 5
};
int qztScaleTypeFromString(const std::string& name);
std::string qztScaleTypeToString(int value);

// Value shown by a value or line-edit widget.
enum QZTWidgetPrmDisplayType
{
    QZTWIDGETPRMDISPLAYTYPE_RAW = 0,
    QZTWIDGETPRMDISPLAYTYPE_NORMALIZED = 1
};
int qztWidgetPrmDisplayTypeFromString(const std::string& name);
std::string qztWidgetPrmDisplayTypeToString(int value);

// Side a scale is drawn on.
enum ScalePosition
{
    SCALEPOSITION_NONE = 0,
    SCALEPOSITION_LEFT = 1,
    SCALEPOSITION_RIGHT = 2,
    SCALEPOSITION_BOTH = 3
};
int scalePositionFromString(const std::string& name);
std::string scalePositionToString(int value);

// Outline of a design.
enum Shape
{
    SHAPE_RECTANGLE = 0,
    SHAPE_ELLIPSE = 1,
    SHAPE_POLYGON = 2
};
int shapeFromString(const std::string& name);
std::string shapeToString(int value);

// Latching of an on/off button.
enum SwitchingMode
{
    SWITCHINGMODE_MOMENTARY = 0,
    SWITCHINGMODE_ALTERNATE = 1
};
int switchingModeFromString(const std::string& name);
std::string switchingModeToString(int value);

// Rotation of a text.
enum Direction
{
    DIRECTION_ZERODEGREES = 0,
    DIRECTION_NEGATIVENINETYDEGREES = 1,
    DIRECTION_POSITIVENINETYDEGREES = 2
};
int directionFromString(const std::string& name);
std::string directionToString(int value);

// Horizontal alignment of a text.
enum HAlignment
{
    HALIGNMENT_LEFT = 0,
    HALIGNMENT_CENTER = 1,
    HALIGNMENT_RIGHT = 2
};
int hAlignmentFromString(const std::string& name);
std::string hAlignmentToString(int value);

// Vertical alignment of a text.
enum VAlignment
{
    VALIGNMENT_CENTER = 0,
    VALIGNMENT_TOP = 1,
    VALIGNMENT_BOTTOM = 2
};
int vAlignmentFromString(const std::string& name);
std::string vAlignmentToString(int value);
// One enumeration's table together with the group name it is known by
// (for example "SHAPE"), for code that walks every enumeration.
struct EnumerationInfo
{
    const char* group;
    const EnumTable& (*table)();
};

// Every enumeration, in a fixed order. Listing them does not build the tables.
const std::vector<EnumerationInfo>& allEnumerations();
