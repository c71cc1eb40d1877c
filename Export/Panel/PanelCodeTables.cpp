/*
 * Translates between numeric style codes and their key texts for indicators, meters and sliders.
 * Each public pair of functions passes its own table to the two shared lookups, textOf and codeOf,
 * so both directions stay in step when an entry changes.
 */
#include "Export/Panel/PanelCodeTables.h"

#include <map>

namespace QZTExport {

namespace {

using CodeTable = std::map<std::int32_t, std::string>;

std::string textOf(const CodeTable& table, std::int32_t code)
{
    // find is used because operator[] would insert a missing code and cannot be called on a const
    // map. An unknown code gives an empty text.
    const auto found = table.find(code);
    return found == table.end() ? std::string() : found->second;
}

std::int32_t codeOf(const CodeTable& table, const std::string& text)
{
    for (const auto& [code, entry] : table) {
        if (entry == text)
            return code;
    }
    // An unknown text gives 0, which is also a real code in these tables, so a caller cannot tell
    // the two apart.
    return 0;
}

const CodeTable& indicatorOnTypes()
{
    static const CodeTable table{
        {0, "KEY_SF_1Color"}, {1, "KEY_SF_IndicatorA"}, {2, "KEY_SF_IndicatorB"}, {3, "KEY_SF_IndicatorC"}};
    return table;
}

const CodeTable& meterSlitTypes()
{
    static const CodeTable table{{0, "KEY_SF_1Color"}, {1, "KEY_SF_3Colors"}, {2, "KEY_SF_MeterA"},
                                 {3, "KEY_SF_MeterB"}, {4, "KEY_SF_MeterC"},  {5, "KEY_SF_MeterD"}};
    return table;
}

const CodeTable& meterScaleTypes()
{
    static const CodeTable table{{0, "KEY_SF_None"}, {1, "KEY_SF_Normalized"}, {2, "KEY_SF_Level"}};
    return table;
}

const CodeTable& sliderScaleTypes()
{
    // Codes have meaning only within their table: 2 is "KEY_SF_0dB" here but "KEY_SF_Level" for
    // meter scales.
    static const CodeTable table{
        {0, "KEY_SF_None"}, {1, "KEY_SF_Normalized"}, {2, "KEY_SF_0dB"}, {3, "KEY_SF_10dB"}};
    return table;
}

} // namespace

std::string indicatorOnTypeToString(std::int32_t code)
{
    return textOf(indicatorOnTypes(), code);
}

std::int32_t indicatorOnTypeFromString(const std::string& text)
{
    return codeOf(indicatorOnTypes(), text);
}

std::string meterSlitTypeToString(std::int32_t code)
{
    return textOf(meterSlitTypes(), code);
}

std::int32_t meterSlitTypeFromString(const std::string& text)
{
    return codeOf(meterSlitTypes(), text);
}

std::string meterScaleTypeToString(std::int32_t code)
{
    return textOf(meterScaleTypes(), code);
}

std::int32_t meterScaleTypeFromString(const std::string& text)
{
    return codeOf(meterScaleTypes(), text);
}

std::string sliderScaleTypeToString(std::int32_t code)
{
    return textOf(sliderScaleTypes(), code);
}

std::int32_t sliderScaleTypeFromString(const std::string& text)
{
    // "KEY_SF_10dB" gives 3, while the meter text "KEY_SF_Level" is not in this table and gives 0.
    return codeOf(sliderScaleTypes(), text);
}

} // namespace QZTExport
