/*
 * Checks the small builders and lookup tables that turn model values into export values: fonts,
 * backgrounds, knobs, guide lines, shapes, slits and numeric codes. The tests call these functions
 * directly with hand-made model objects, so they share no state and can run in any order. Besides
 * the ordinary values they pin down the edges: null pointers, empty texts, rounding, and texts
 * that have no code and must raise ExportError.
 */
#include "Export/Conversion/ExportCodes.h"
#include "Export/Conversion/ExportError.h"
#include "Export/Conversion/ExportRules.h"
#include "Model/BackgroundInfo.h"
#include "Model/BorderInfo.h"
#include "Model/Designs/MeterWidgetInfo.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/ScaleInfo.h"

#include <gtest/gtest.h>

using namespace QZTExport;

// The first three numbers that matter in a description are the size (second field), the weight
// (fifth) and the italic flag (sixth). The size grows by a tenth and is cut to a whole number: 12
// gives 13.2 and so 13, 9 gives 9.9 and so 9, 30 gives 33.
TEST(ExportFonts, FamiliesOfTheTableAndOthers)
{
    struct Case
    {
        const char* description;
        int size;
        const char* family;
        const char* name;
    };
    // Weights 57 and 58 mark the border between normal and bold: with italic set, Fira Sans
    // becomes FiraSans-Italic at 57 and FiraSans-BoldItalic at 58. Noto Kufi Arabic keeps its
    // plain name even at weight 75. Two rows also change the family itself: Palatino Linotype
    // becomes Palatino, and the CJK family drops its trailing Regular.
    const Case cases[] = {
        {"Arial,12,-1,5,75,1,0,0,0,0", 13, "Arial", "Arial-BoldItalicMT"},
        {"Arial,12,-1,5,50,0,0,0,0,0", 13, "Arial", "ArialMT"},
        {"Arial,9,-1,5,50,1,0,0,0,0", 9, "Arial", "Arial-ItalicMT"},
        {"Noto Kufi Arabic,10,-1,5,75,0,0,0,0,0", 11, "Noto Kufi Arabic", "NotoKufiArabic"},
        {"Trebuchet MS,20,-1,5,75,1,0,0,0,0", 22, "Trebuchet MS", "Trebuchet-BoldItalic"},
        {"Palatino Linotype,14,-1,5,50,0,0,0,0,0", 15, "Palatino", "Palatino-Roman"},
        {"Noto Sans CJK JP Regular,8,-1,5,50,0,0,0,0,0", 8, "Noto Sans CJK JP", "NotoSansCJKjp-Regular"},
        {"Fira Sans,12,-1,5,58,1,0,0,0,0", 13, "Fira Sans", "FiraSans-BoldItalic"},
        {"Fira Sans,12,-1,5,57,1,0,0,0,0", 13, "Fira Sans", "FiraSans-Italic"},
        {"Fira Sans,12,-1,5,63,0,0,0,0,0", 13, "Fira Sans", "FiraSans-Bold"},
        {"Fira Sans,30,-1,5,50,0,0,0,0,0", 33, "Fira Sans", "FiraSans"},
    };
    // An alpha other than 255 shows that the given colour is taken over, as 255 is what a font
    // without a colour gets.
    const ColorInfo red(200, 0, 0, 128);
    for (const Case& c : cases) {
        const auto font = makeFont(c.description, &red);
        SCOPED_TRACE(c.description);
        EXPECT_EQ(font->Size, c.size);
        EXPECT_EQ(font->FontFamily, c.family);
        EXPECT_EQ(font->FontName, c.name);
        EXPECT_EQ(font->Color->Red, 200);
        EXPECT_EQ(font->Color->Alpha, 128);
    }
    EXPECT_EQ(makeFont("Arial,12,-1,5,50,0,0,0,0,0", nullptr)->Color->Alpha, 255);
}

// Red, green and blue are halved, 200, 100 and 50 giving 100, 50 and 25, while alpha stays at 255,
// so a pressed button gets darker but not more transparent.
TEST(ExportLooks, ThePressedLookHalvesTheValue)
{
    BackgroundInfo background;
    background.Color.reset(std::make_unique<ColorInfo>(200, 100, 50, 255));
    const auto pressed = makePressedBackground(&background);
    EXPECT_EQ(pressed->Color->Red, 100);
    EXPECT_EQ(pressed->Color->Green, 50);
    EXPECT_EQ(pressed->Color->Blue, 25);
    EXPECT_EQ(pressed->Color->Alpha, 255);
    // A null background gives full red and alpha, not a halved 127.
    const auto none = makePressedBackground(nullptr);
    EXPECT_EQ(none->Color->Red, 255);
    EXPECT_EQ(none->Color->Alpha, 255);
    // With its colour reset, an existing background yields red 0, unlike the 255 of the null case
    // above.
    background.Color.reset();
    EXPECT_EQ(makeBackground(&background)->Color->Red, 0);
}

// Types A, C and D export half the knob width, while type B, the circle and ring A export it
// unchanged. Each style also has its own type code, here 3 to 8.
TEST(ExportLooks, KnobWidthIsHalvedForThreeStyles)
{
    struct Case
    {
        int style;
        int width;
        int code;
    };
    const Case cases[] = {{KNOBSTYLE_TYPEA, 10, 3}, {KNOBSTYLE_TYPEB, 21, 4}, {KNOBSTYLE_TYPEC, 10, 5},
                          {KNOBSTYLE_TYPED, 10, 6}, {KNOBSTYLE_CIRCLE, 21, 7}, {KNOBSTYLE_RINGA, 21, 8}};
    for (const Case& c : cases) {
        SliderWidgetInfo slider;
        // An odd width makes the rounding visible: 21 halved is 10.5, and 10 is exported.
        slider.KnobWidth = 21;
        slider.KnobStyle = c.style;
        const auto knob = makeKnob(slider);
        EXPECT_EQ(knob->Width, c.width) << c.style;
        EXPECT_EQ(knob->Type, c.code) << c.style;
    }
}

TEST(ExportLooks, GuideLinesFollowTheScalePosition)
{
    ScaleInfo scale;
    // Without a position there are no guide lines: type 0 results although the scale type is a
    // valid meter type.
    scale.Position = SCALEPOSITION_NONE;
    scale.Type = QZTSCALETYPE_METER_LEVEL;
    const auto none = makeMeterGuideLine(&scale);
    EXPECT_EQ(none->Type, 0);
    EXPECT_EQ(none->Position, 0);
    scale.Position = SCALEPOSITION_LEFT;
    scale.Type = QZTSCALETYPE_NONE; // the empty text
    // Type 1 is the code of a scale without a type, and differs from 0, which stands for no guide
    // line. Position cannot tell the two apart, since left is 0 as well.
    EXPECT_EQ(makeMeterGuideLine(&scale)->Type, 1);
    EXPECT_EQ(makeMeterGuideLine(&scale)->Position, 0);
    scale.Position = SCALEPOSITION_BOTH;
    scale.Type = QZTSCALETYPE_SLIDER_TENDB;
    EXPECT_EQ(makeSliderGuideLine(&scale)->Type, 3);
    EXPECT_EQ(makeSliderGuideLine(&scale)->Position, 2);
    // A slider scale type has no meter code.
    EXPECT_THROW(makeMeterGuideLine(&scale), ExportError);
    // A missing scale is treated like one with no position.
    EXPECT_EQ(makeSliderGuideLine(nullptr)->Type, 0);
}

TEST(ExportLooks, PolygonPointsAreSplitAtEverySingleBlank)
{
    const std::string polygon = "ID_RESSTR_LISTS_SHAPE_POLYGON";
    EXPECT_EQ(makeShapeOption(polygon, "1,2 3,4 5,6")->ShapePolygonPoints,
              (std::vector<std::string>{"{1,2}", "{3,4}", "{5,6}"}));
    // A trailing blank opens one more point, which stays empty and is kept as {}. Blanks are not
    // merged either, so two in a row leave an empty point between their neighbours.
    EXPECT_EQ(makeShapeOption(polygon, "1,2 3,4 ")->ShapePolygonPoints,
              (std::vector<std::string>{"{1,2}", "{3,4}", "{}"}));
    EXPECT_EQ(makeShapeOption(polygon, "1,2  3,4")->ShapePolygonPoints,
              (std::vector<std::string>{"{1,2}", "{}", "{3,4}"}));
    // Empty text gives an empty list, not one {} as the splitting rule alone would suggest. The
    // shape type is still that of a polygon.
    EXPECT_EQ(makeShapeOption(polygon, "")->ShapePolygonPoints.size(), 0u);
    EXPECT_EQ(makeShapeOption(polygon, "")->ShapeType, 2);
    EXPECT_THROW(makeShapeOption("ID_RESSTR_LISTS_SHAPE_STAR", ""), ExportError);
}

TEST(ExportLooks, SlitsCarryTheirColoursAndImage)
{
    MeterWidgetInfo meter;
    meter.SlitWidth = 12;
    // The On colour becomes the slit's own colour and the Off colour goes into its nested Off
    // part; different numbers in all eight channels would expose a swap.
    meter.On.reset(std::make_unique<ColorInfo>(1, 2, 3, 4));
    meter.Off.reset(std::make_unique<ColorInfo>(5, 6, 7, 8));
    meter.ColorStyle = COLORSTYLE_D;
    const auto slit = makeMeterSlit(meter);
    EXPECT_EQ(slit->Width, 12);
    EXPECT_EQ(slit->Color->Blue, 3);
    EXPECT_EQ(slit->Off->Color->Alpha, 8);
    EXPECT_EQ(slit->MeterSlitType, 5);
    // The meter was given no image, and -1 is the id that says so.
    EXPECT_EQ(slit->Image->ImageId, -1);
    SliderWidgetInfo slider;
    slider.KnobImage->ImageId = 7;
    slider.KnobImage->Enable = true;
    slider.KnobImage->ExpansionMode = EXPANSIONMODE_FULL;
    const auto sliderSlit = makeSliderSlit(slider);
    EXPECT_EQ(sliderSlit->Image->ImageId, 7);
    EXPECT_TRUE(sliderSlit->Image->Enable);
    EXPECT_EQ(sliderSlit->Image->ExpansionMode, 1);
    EXPECT_EQ(sliderSlit->Image->ImageType, 1);
}

TEST(ExportCodes, TablesAndTheirGaps)
{
    EXPECT_EQ(borderStyleCode("ID_RESSTR_LISTS_BORDERSTYLE_SOLID"), 1);
    // Solid and thick share code 1, so the code cannot be turned back into one style.
    EXPECT_EQ(borderStyleCode("ID_RESSTR_LISTS_BORDERSTYLE_THICK"), 1);
    // The same direction text has code 1 in one table and 2 in the other, so the two functions are
    // not interchangeable.
    EXPECT_EQ(directionCode("ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES"), 1);
    EXPECT_EQ(textDirectionCode("ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES"), 2);
    // Vertical comes first, then horizontal. The two opposite corners are checked: top left is 0
    // and bottom right is 8.
    EXPECT_EQ(alignmentCode("ID_RESSTR_LISTS_VALIGNMENT_BOTTOM", "ID_RESSTR_LISTS_HALIGNMENT_RIGHT"), 8);
    EXPECT_EQ(alignmentCode("ID_RESSTR_LISTS_VALIGNMENT_TOP", "ID_RESSTR_LISTS_HALIGNMENT_LEFT"), 0);
    EXPECT_EQ(directPlayModeCode("ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYTARGET_FOLDER",
                                 "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_FOLDER_SHUFFLE"),
              2);
    // With an empty target the result is 0 and the mode text is not checked, so even an unknown
    // one raises no error.
    EXPECT_EQ(directPlayModeCode("", "anything"), 0);
    // The mode is looked up within its target: folder shuffle gives 2 for a folder but has no code
    // for a single song.
    EXPECT_THROW(directPlayModeCode("ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYTARGET_ONESONG",
                                    "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_FOLDER_SHUFFLE"),
                 ExportError);
    // Empty text is a valid scale type with code 1, whereas the gradient table below rejects it.
    EXPECT_EQ(meterScaleTypeCode(""), 1);
    EXPECT_EQ(sliderScaleTypeCode(""), 1);
    EXPECT_THROW(gradientCode(""), ExportError);
    EXPECT_THROW(effectCode("ID_RESSTR_LISTS_EFFECT_SHADOW1"), ExportError);
}
