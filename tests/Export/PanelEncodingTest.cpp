/*
 * Checks the helpers that turn panel values into text and back: Base64 with its line breaks, the
 * boolean words and the tables of code texts. Encoding and decoding are first pinned down
 * separately by line lengths and known strings, and a round trip over many lengths ties them
 * together. The functions are called directly with no setup or shared state, so the cases do not
 * depend on each other.
 */
#include "Export/Panel/PanelBase64.h"
#include "Export/Panel/PanelBaseXML.h"
#include "Export/Panel/PanelCodeTables.h"
#include "Model/Base64Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace QZTExport;

namespace {

// The cast wraps the value at 256. As 37 is odd, the first 256 bytes are all different, so lost or
// swapped bytes cannot go unnoticed in the lengths used here.
std::vector<unsigned char> bytesOf(std::size_t count)
{
    std::vector<unsigned char> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    return bytes;
}

} // namespace

TEST(PanelBase64, LinesOfSeventyTwoCharacters)
{
    struct Case
    {
        std::size_t bytes;
        std::vector<std::size_t> lines; // the length of every line
        std::size_t padding;
    };
    const Case cases[] = {
        {0, {}, 0},         //
        {1, {4}, 2},        //
        {54, {72}, 0},      // exactly one full line, no line feed
        {55, {72, 4}, 2},   // a second line of two characters and "=="
        {56, {72, 4}, 1},   //
        {108, {72, 72}, 0}, //
        {109, {72, 72, 4}, 2},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> bytes = bytesOf(c.bytes);
        const std::string text = base64Encode(bytes.data(), bytes.size());
        SCOPED_TRACE(c.bytes);
        std::vector<std::size_t> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            // find gives npos on the last line, which has no line feed after it; min turns that
            // into the end of the text and lets the loop finish.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(end - start);
            start = end + 1;
        }
        EXPECT_EQ(lines, c.lines);
        // back is undefined on an empty string, so the case of zero bytes compares a blank
        // instead.
        EXPECT_NE(text.empty() ? ' ' : text.back(), '\n');
        EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '=')), c.padding);
    }
}

TEST(PanelBase64, DecodingGivesBackEveryLength)
{
    // These lengths cover each remainder of a division by three, and so each amount of padding,
    // and cross the line ends at 54, 108 and 162 bytes.
    for (std::size_t count = 0; count <= 200; ++count) {
        const std::vector<unsigned char> bytes = bytesOf(count);
        const std::string decoded = base64Decode(base64Encode(bytes.data(), bytes.size()));
        ASSERT_EQ(std::vector<unsigned char>(decoded.begin(), decoded.end()), bytes) << count;
    }
}

TEST(PanelBase64, PaddingAnywhereCountsAndForeignCharactersFail)
{
    // "QUJD" is "ABC"; an "=" in the middle reads as "A" and still trims one
    // byte from the end.
    EXPECT_EQ(base64Decode("QU=D"), std::string("A@", 2));
    EXPECT_EQ(base64Decode("QUJD\n RE\tVG"), "ABCDEF");
    EXPECT_THROW(base64Decode("QU*D"), Base64Error);
    // By the same rule four "=" would trim four bytes, but one group gives only three.
    EXPECT_THROW(base64Decode("===="), Base64Error);
    EXPECT_EQ(base64Decode(""), "");
}

TEST(PanelFlags, OnlyTheExactWordIsTrue)
{
    EXPECT_TRUE(BaseXML::isTrue("true"));
    for (const char* text : {"True", "TRUE", "1", "true ", " true", ""})
        EXPECT_FALSE(BaseXML::isTrue(text)) << text;
    EXPECT_EQ(BaseXML::boolToString(true), "true");
    EXPECT_EQ(BaseXML::boolToString(false), "false");
}

TEST(PanelCodeTables, TextsAndCodesBothWays)
{
    EXPECT_EQ(meterSlitTypeToString(5), "KEY_SF_MeterD");
    // Codes past either end of the table give an empty text instead of failing.
    EXPECT_EQ(meterSlitTypeToString(6), "");
    EXPECT_EQ(meterSlitTypeToString(-1), "");
    EXPECT_EQ(meterSlitTypeFromString("KEY_SF_MeterD"), 5);
    // A text the table lacks gives 0. The same text is code 2 in the meter scale table below, so a
    // text must be looked up in the table of its own kind.
    EXPECT_EQ(meterSlitTypeFromString("KEY_SF_Level"), 0);
    EXPECT_EQ(indicatorOnTypeToString(3), "KEY_SF_IndicatorC");
    EXPECT_EQ(indicatorOnTypeFromString("KEY_SF_1Color"), 0);
    EXPECT_EQ(meterScaleTypeFromString("KEY_SF_Level"), 2);
    EXPECT_EQ(meterScaleTypeFromString("KEY_SF_0dB"), 0);
    EXPECT_EQ(sliderScaleTypeToString(2), "KEY_SF_0dB");
    EXPECT_EQ(sliderScaleTypeFromString("KEY_SF_10dB"), 3);
    EXPECT_EQ(sliderScaleTypeFromString("KEY_SF_10db"), 0);
}
