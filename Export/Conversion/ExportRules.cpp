/*
 * Turns single records of the project model into the small touch-panel records that pages and
 * widgets are assembled from. Each maker starts from a default-constructed record and returns it
 * unchanged when its source is absent, so callers get an object in either case. Larger makers call
 * the smaller ones: slits, borders, guide lines and fonts end in makeColor, backgrounds and slider
 * slits also in makeImageRef. Texts go through the code tables, whose ExportError passes straight
 * to the caller. No state is kept between calls.
 */
#include "Export/Conversion/ExportRules.h"

#include "Export/Conversion/ExportCodes.h"
#include "Model/BackgroundInfo.h"
#include "Model/BorderInfo.h"
#include "Model/ColorInfo.h"
#include "Model/FontFamilyTable.h"
#include "Model/Designs/MeterWidgetInfo.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/ImageInfoRef.h"
#include "Model/ScaleInfo.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <algorithm>
#include <array>

namespace QZTExport {

namespace {

// Qt's weight scale: above 57 counts as bold.
constexpr int kBoldAbove = 57;

// Falls back to a plainer face when a cell of the font table is empty. Bold italic text tries the
// bold italic face, then the bold one, then the regular one; the italic face is not tried for bold
// text. A family outside the table, such as "My Sans" in bold italic, gives "MySans-BoldItalic".
std::string faceName(const std::string& family, bool bold, bool italic)
{
    if (const FontFamilyEntry* row = findFontFamily(family)) {
        std::string name = row->regular;
        if (bold) {
            if (*row->bold)
                name = row->bold;
            if (italic && *row->boldItalic)
                name = row->boldItalic;
        } else if (italic && *row->italic) {
            name = row->italic;
        }
        return name;
    }
    std::string name = family;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    if (bold)
        name += italic ? "-BoldItalic" : "-Bold";
    else if (italic)
        name += "-Italic";
    return name;
}

// Outside the table the family keeps its blanks here; faceName removes them from the face name
// alone.
std::string storedFamily(const std::string& family)
{
    const FontFamilyEntry* row = findFontFamily(family);
    return row ? row->secondFamily : family;
}

// Replaces the target even when the source is null, so a missing colour becomes makeColor's 0, 0,
// 0, 255 and not the default colour of the surrounding record.
void setColor(Owned<PanelColor>& target, const ColorInfo* source)
{
    target.reset(makeColor(source));
}

// Shared by meter and slider, which differ in the record type and in the table passed as typeCode.
template <class GuideLine>
std::unique_ptr<GuideLine> makeGuideLine(const ScaleInfo* scale, std::int32_t (*typeCode)(const std::string&))
{
    auto line = std::make_unique<GuideLine>();
    if (!scale)
        return line;
    const std::string position = scale->getPosition();
    // The type text is not looked up for the position NONE, so an unknown type raises no error
    // there.
    line->Type = position == "ID_RESSTR_LISTS_SCALEPOSITION_NONE" ? 0 : typeCode(scale->getType());
    line->Position = scalePositionCode(position);
    line->Color.reset(makeColor(scale->Color.get()));
    return line;
}

} // namespace

std::unique_ptr<PanelColor> makeColor(const ColorInfo* color)
{
    if (!color)
        return std::make_unique<PanelColor>();
    return std::make_unique<PanelColor>(color->Red, color->Green, color->Blue, color->Alpha);
}

std::unique_ptr<PanelBackground> makeBackground(const BackgroundInfo* background)
{
    auto made = std::make_unique<PanelBackground>();
    if (!background)
        return made;
    setColor(made->Color, background->Color.get());
    made->Image.reset(makeImageRef(background->Image.get()));
    return made;
}

std::unique_ptr<PanelBackground> makePressedBackground(const BackgroundInfo* background)
{
    auto made = makeBackground(background);
    if (!background)
        return made;
    // The dereference relies on makeBackground having set a colour, which it does whenever the
    // background exists. The early return above keeps the default background undarkened.
    PanelColor& color = *made->Color;
    // For example 200, 100, 50 becomes about 100, 50, 25.
    const QColor pressed = QColor(color.Red, color.Green, color.Blue, color.Alpha).darker(200);
    color.Red = pressed.red();
    color.Green = pressed.green();
    color.Blue = pressed.blue();
    color.Alpha = pressed.alpha();
    return made;
}

std::unique_ptr<PanelBorder> makeBorder(const BorderInfo* border)
{
    auto made = std::make_unique<PanelBorder>();
    if (!border)
        return made;
    made->Size = border->Size;
    made->Enable = border->Enable;
    made->Type = borderStyleCode(border->getType());
    setColor(made->Color, border->Color.get());
    return made;
}

std::unique_ptr<PanelImageRef> makeImageRef(const ImageInfoRef* image)
{
    auto made = std::make_unique<PanelImageRef>();
    if (!image)
        return made;
    made->Enable = image->Enable;
    made->ImageId = image->ImageId;
    made->ExpansionMode = expansionModeCode(image->getExpansionMode());
    made->ImageType = imageTypeCode(image->getImageType());
    return made;
}

std::unique_ptr<PanelShapeOption> makeShapeOption(const std::string& shapeType, const std::string& polygonPoints)
{
    auto made = std::make_unique<PanelShapeOption>();
    made->ShapeType = shapeCode(shapeType);
    if (polygonPoints.empty())
        return made;
    std::size_t start = 0;
    // "0,0 10,0" gives "{0,0}" and "{10,0}". Two blanks in a row, or one at the end, give an empty
    // piece "{}".
    while (true) {
        const std::size_t blank = polygonPoints.find(' ', start);
        // For the last piece blank is npos; the length is then larger than what is left, and
        // substr stops at the end of the text.
        made->ShapePolygonPoints.push_back("{" + polygonPoints.substr(start, blank - start) + "}");
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    return made;
}

std::unique_ptr<PanelSlit> makeMeterSlit(const MeterWidgetInfo& meter)
{
    auto slit = std::make_unique<PanelSlit>();
    slit->Width = meter.SlitWidth;
    setColor(slit->Color, meter.On.get());
    // The slit's own colour is the lit part; the unlit colour sits in the nested Off record.
    setColor(slit->Off->Color, meter.Off.get());
    slit->MeterSlitType = colorStyleCode(meter.getColorStyle());
    return slit;
}

std::unique_ptr<PanelSlit> makeSliderSlit(const SliderWidgetInfo& slider)
{
    auto slit = std::make_unique<PanelSlit>();
    slit->Width = slider.SlitWidth;
    setColor(slit->Color, slider.On.get());
    setColor(slit->Off->Color, slider.Off.get());
    // The knob's picture travels with the slit, while makeKnob supplies only width and type.
    slit->Image.reset(makeImageRef(slider.KnobImage.get()));
    return slit;
}

std::unique_ptr<PanelKnob> makeKnob(const SliderWidgetInfo& slider)
{
    auto knob = std::make_unique<PanelKnob>();
    const std::string style = slider.getKnobStyle();
    const bool halved = style == "ID_RESSTR_LISTS_KNOBSTYLE_TYPEA" || style == "ID_RESSTR_LISTS_KNOBSTYLE_TYPEC"
                        || style == "ID_RESSTR_LISTS_KNOBSTYLE_TYPED";
    // Integer division: a width of 45 becomes 22 for a halved style and stays 45 for the others.
    knob->Width = halved ? slider.KnobWidth / 2 : slider.KnobWidth;
    knob->Type = knobStyleCode(style);
    return knob;
}

std::unique_ptr<PanelMeterGuideLine> makeMeterGuideLine(const ScaleInfo* scale)
{
    return makeGuideLine<PanelMeterGuideLine>(scale, meterScaleTypeCode);
}

std::unique_ptr<PanelSliderGuideLine> makeSliderGuideLine(const ScaleInfo* scale)
{
    return makeGuideLine<PanelSliderGuideLine>(scale, sliderScaleTypeCode);
}

std::unique_ptr<PanelFont> makeFont(const std::string& description, const ColorInfo* color)
{
    QFont font;
    font.fromString(QString::fromStdString(description));
    const std::string family = font.family().toStdString();
    const int points = font.pointSize();
    const bool bold = font.weight() > kBoldAbove;
    const bool italic = font.style() != QFont::StyleNormal;

    auto made = std::make_unique<PanelFont>();
    // The added tenth is an integer division too: 12 points become 13, 25 become 27, and sizes
    // below 10 stay as they are.
    made->Size = points + points / 10;
    made->FontFamily = storedFamily(family);
    made->FontName = faceName(family, bold, italic);
    made->Color.reset(makeColor(color));
    return made;
}

} // namespace QZTExport
