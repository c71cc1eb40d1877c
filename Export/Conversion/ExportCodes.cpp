/*
 * Translates the resource ids stored in a project's designs into the integer codes of the export.
 * Each public function owns constant tables, built on its first call, and passes the text to
 * lookup, which throws ExportError when there is no entry. Codes have a meaning only within their
 * own table: the same number, or even the same text, can stand for something else in another.
 * Adding a text means adding an entry to the matching table.
 */
#include "Export/Conversion/ExportCodes.h"

#include "Export/Conversion/ExportError.h"

#include <map>

namespace QZTExport {

namespace {

using CodeTable = std::map<std::string, std::int32_t>;

// Matches the whole text, including case. An unknown text throws instead of yielding a default,
// and tableName serves only to make the message readable, as in: shape without a code for "X". In
// the tables themselves a repeated key would be ignored silently, since std::map keeps the first
// entry.
std::int32_t lookup(const CodeTable& table, const std::string& text, const char* tableName)
{
    const auto found = table.find(text);
    if (found == table.end())
        throw ExportError(std::string(tableName) + " without a code for \"" + text + "\"");
    return found->second;
}

// Shared beginnings of the direct-play ids. They are built during static initialisation, so the
// two direct-play functions must not be called from static initialisers of other source files,
// where these strings may not exist yet.
const std::string kTarget = "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYTARGET_";
const std::string kMode = "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_";

} // namespace

// THICK and SOLID share code 1, so the text cannot be recovered from the code.
std::int32_t borderStyleCode(const std::string& text)
{
    static const CodeTable table{{"ID_RESSTR_LISTS_BORDERSTYLE_NONE", 0},
                                 {"ID_RESSTR_LISTS_BORDERSTYLE_THICK", 1},
                                 {"ID_RESSTR_LISTS_BORDERSTYLE_SOLID", 1},
                                 {"ID_RESSTR_LISTS_BORDERSTYLE_THINONWHITE", 2},
                                 {"ID_RESSTR_LISTS_BORDERSTYLE_THINONBLACK", 3}};
    return lookup(table, text, "border style");
}

// Not interchangeable with textDirectionCode: both accept the same texts, but here positive ninety
// degrees is 1 and negative ninety is 2.
std::int32_t directionCode(const std::string& text)
{
    static const CodeTable table{{"ID_RESSTR_LISTS_DIRECTION_ZERODEGREES", 0},
                                 {"ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES", 1},
                                 {"ID_RESSTR_LISTS_DIRECTION_NEGATIVENINETYDEGREES", 2}};
    return lookup(table, text, "direction");
}

// Takes the texts of directionCode with the two quarter turns swapped: negative ninety degrees is
// 1 and positive ninety is 2. Calling the wrong one of the two raises no error and just turns the
// other way.
std::int32_t textDirectionCode(const std::string& text)
{
    static const CodeTable table{{"ID_RESSTR_LISTS_DIRECTION_ZERODEGREES", 0},
                                 {"ID_RESSTR_LISTS_DIRECTION_NEGATIVENINETYDEGREES", 1},
                                 {"ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES", 2}};
    return lookup(table, text, "text direction");
}

// Codes 1 to 4 are the corner shadows and 5 to 8 the shadows toward one side.
std::int32_t effectCode(const std::string& text)
{
    static const CodeTable table{{"ID_RESSTR_LISTS_EFFECT_NONE", 0},
                                 {"ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT", 1},
                                 {"ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMLEFT", 2},
                                 {"ID_RESSTR_LISTS_EFFECT_SHADOW_TOPRIGHT", 3},
                                 {"ID_RESSTR_LISTS_EFFECT_SHADOW_TOPLEFT", 4},
                                 {"ID_RESSTR_LISTS_EFFECT_SHADOW_RIGHT", 5},
                                 {"ID_RESSTR_LISTS_EFFECT_SHADOW_LEFT", 6},
                                 {"ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOM", 7},
                                 {"ID_RESSTR_LISTS_EFFECT_SHADOW_TOP", 8}};
    return lookup(table, text, "effect");
}

// Each mode has its own code, so FULL, ASPECTFILL and ASPECTFIT stay distinct in the export.
std::int32_t expansionModeCode(const std::string& text)
{
    static const CodeTable table{{"ID_RESSTR_LISTS_EXPANSIONMODE_NONE", 0},
                                 {"ID_RESSTR_LISTS_EXPANSIONMODE_FULL", 1},
                                 {"ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFILL", 2},
                                 {"ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT", 3}};
    return lookup(table, text, "expansion mode");
}

std::int32_t gradientCode(const std::string& text)
{
    // Has to be declared before the table, whose entries are built from it. The id for no gradient
    // lacks the STYLE part and is therefore written out in full.
    static const std::string style = "ID_RESSTR_LISTS_GRADIENT_STYLE_";
    static const CodeTable table{{"ID_RESSTR_LISTS_GRADIENT_NONE", 0},
                                 {style + "LINEARTOPTOBOTTOMANDBLACKRADIAL", 1},
                                 {style + "LINEARRIGHTTOLEFTANDBLACKRADIAL", 2},
                                 {style + "RADIALCENTER", 3},
                                 {style + "RADIALTOPLEFT", 4},
                                 {style + "RADIALTOPRIGHT", 5},
                                 {style + "RADIALBOTTOMLEFT", 6},
                                 {style + "RADIALBOTTOMRIGHT", 7},
                                 {style + "LINEARLEFTTORIGHT", 8},
                                 {style + "LINEARRIGHTTOLEFT", 9},
                                 {style + "LINEARTOPTOBOTTOM", 10},
                                 {style + "LINEARBOTTOMTOTOP", 11},
                                 {style + "LINEARTOPLEFTTOBOTTOMRIGHT", 12},
                                 {style + "LINEARTOPRIGHTTOBOTTOMLEFT", 13}};
    return lookup(table, text, "gradient");
}

// NONE and LEFT both give 0. A caller that has to know whether there is a scale at all must look
// at the text, not at the code.
std::int32_t scalePositionCode(const std::string& text)
{
    static const CodeTable table{{"ID_RESSTR_LISTS_SCALEPOSITION_NONE", 0},
                                 {"ID_RESSTR_LISTS_SCALEPOSITION_LEFT", 0},
                                 {"ID_RESSTR_LISTS_SCALEPOSITION_RIGHT", 1},
                                 {"ID_RESSTR_LISTS_SCALEPOSITION_BOTH", 2}};
    return lookup(table, text, "scale position");
}

// Only the preset and settings ids are accepted; any other image type throws.
std::int32_t imageTypeCode(const std::string& text)
{
    static const CodeTable table{{"ID_RESSTR_LISTS_IMAGETYPE_PRESET", 0}, {"ID_RESSTR_LISTS_IMAGETYPE_SETTINGS", 1}};
    return lookup(table, text, "image type");
}

// Numbering starts at 1, so 0 is never returned, and two keys share code 1.
std::int32_t meterScaleTypeCode(const std::string& text)
{
    static const CodeTable table{{"", 1},
                                 {"ID_RESSTR_LISTS_QZTMETERSCALETYPE_NORMALIZED", 1},
                                 {"ID_RESSTR_LISTS_QZTMETERSCALETYPE_LEVEL", 2}};
    return lookup(table, text, "meter scale type");
}

// Starts at 1 like meterScaleTypeCode, but the ids differ: a meter's NORMALIZED id is unknown here
// and throws, although both normalized ids map to 1.
std::int32_t sliderScaleTypeCode(const std::string& text)
{
    static const CodeTable table{{"", 1},
                                 {"ID_RESSTR_LISTS_QZTSLIDERSCALETYPE_NORMALIZED", 1},
                                 {"ID_RESSTR_LISTS_QZTSLIDERSCALETYPE_ZERODB", 2},
                                 {"ID_RESSTR_LISTS_QZTSLIDERSCALETYPE_TENDB", 3}};
    return lookup(table, text, "slider scale type");
}

// The single and tri styles come first, then the lettered styles A to D follow as 2 to 5.
std::int32_t colorStyleCode(const std::string& text)
{
    static const CodeTable table{{"ID_RESSTR_LISTS_COLORSTYLE_SINGLE", 0}, {"ID_RESSTR_LISTS_COLORSTYLE_TRI", 1},
                                 {"ID_RESSTR_LISTS_COLORSTYLE_A", 2},      {"ID_RESSTR_LISTS_COLORSTYLE_B", 3},
                                 {"ID_RESSTR_LISTS_COLORSTYLE_C", 4},      {"ID_RESSTR_LISTS_COLORSTYLE_D", 5}};
    return lookup(table, text, "colour style");
}

std::int32_t shapeCode(const std::string& text)
{
    static const CodeTable table{{"ID_RESSTR_LISTS_SHAPE_RECTANGLE", 0},
                                 {"ID_RESSTR_LISTS_SHAPE_ELLIPSE", 1},
                                 {"ID_RESSTR_LISTS_SHAPE_POLYGON", 2}};
    return lookup(table, text, "shape");
}

// The numbers do not follow the names: CIRCLEB is 1 but CIRCLE is 7, and RINGB is 2 but RINGA is
// 8. Keep the existing pairs when adding a style.
std::int32_t knobStyleCode(const std::string& text)
{
    static const CodeTable table{{"ID_RESSTR_LISTS_KNOBSTYLE_NONE", 0},   {"ID_RESSTR_LISTS_KNOBSTYLE_CIRCLEB", 1},
                                 {"ID_RESSTR_LISTS_KNOBSTYLE_RINGB", 2},  {"ID_RESSTR_LISTS_KNOBSTYLE_TYPEA", 3},
                                 {"ID_RESSTR_LISTS_KNOBSTYLE_TYPEB", 4},  {"ID_RESSTR_LISTS_KNOBSTYLE_TYPEC", 5},
                                 {"ID_RESSTR_LISTS_KNOBSTYLE_TYPED", 6},  {"ID_RESSTR_LISTS_KNOBSTYLE_CIRCLE", 7},
                                 {"ID_RESSTR_LISTS_KNOBSTYLE_RINGA", 8}};
    return lookup(table, text, "knob style");
}

// Used for sliders, where the code ends up in the same TooltipType member that displayTypeCode
// fills for value widgets.
std::int32_t tooltipTypeCode(const std::string& text)
{
    static const CodeTable table{{"ID_RESSTR_LISTS_QZTPRMTOOLTIPTYPE_RAW", 0},
                                 {"ID_RESSTR_LISTS_QZTPRMTOOLTIPTYPE_NORMALIZED", 1}};
    return lookup(table, text, "tooltip type");
}

// Gives the same codes as tooltipTypeCode, but its ids have a different beginning, so a text meant
// for one function makes the other throw.
std::int32_t displayTypeCode(const std::string& text)
{
    static const CodeTable table{{"ID_RESSTR_PROPERTIESEDITOR_LISTS_QZTWIDGETPRMDISPLAYTYPE_RAW", 0},
                                 {"ID_RESSTR_PROPERTIESEDITOR_LISTS_QZTWIDGETPRMDISPLAYTYPE_NORMALIZED", 1}};
    return lookup(table, text, "display type");
}

std::int32_t directPlayTargetCode(const std::string& text)
{
    static const CodeTable table{{kTarget + "ONESONG", 0}, {kTarget + "FOLDER", 1}};
    return lookup(table, text, "direct-play target");
}

// The valid modes depend on the target: FOLDER_SHUFFLE gives 2 for a folder but throws for a
// single song, which has no such entry. For a target that is neither, the result is 0 and the mode
// is not examined, so an unknown target has to be caught by directPlayTargetCode.
std::int32_t directPlayModeCode(const std::string& target, const std::string& mode)
{
    static const CodeTable song{{kMode + "SONG_NORMAL", 0}, {kMode + "SONG_REPEAT", 1}};
    static const CodeTable folder{{kMode + "FOLDER_NORMAL", 0}, {kMode + "FOLDER_REPEAT", 1}, {kMode + "FOLDER_SHUFFLE", 2}};
    if (target == kTarget + "ONESONG")
        return lookup(song, mode, "direct-play mode");
    if (target == kTarget + "FOLDER")
        return lookup(folder, mode, "direct-play mode");
    return 0;
}

// Numbers the nine positions row by row from 0 at top left to 8 at bottom right. Center with right
// gives 3 * 1 + 2 = 5. The factor 3 is the number of columns and must change with it, or codes
// would collide. Either text may throw; if both are unknown, which one is reported is unspecified.
std::int32_t alignmentCode(const std::string& vertical, const std::string& horizontal)
{
    static const CodeTable rows{{"ID_RESSTR_LISTS_VALIGNMENT_TOP", 0},
                                {"ID_RESSTR_LISTS_VALIGNMENT_CENTER", 1},
                                {"ID_RESSTR_LISTS_VALIGNMENT_BOTTOM", 2}};
    static const CodeTable columns{{"ID_RESSTR_LISTS_HALIGNMENT_LEFT", 0},
                                   {"ID_RESSTR_LISTS_HALIGNMENT_CENTER", 1},
                                   {"ID_RESSTR_LISTS_HALIGNMENT_RIGHT", 2}};
    return 3 * lookup(rows, vertical, "vertical alignment") + lookup(columns, horizontal, "horizontal alignment");
}

} // namespace QZTExport
