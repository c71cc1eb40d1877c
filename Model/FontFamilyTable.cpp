/*
 * Holds a fixed table of font families with their PostScript face names and looks entries up in it
 * by a linear search on the first name.
 */
#include "Model/FontFamilyTable.h"

#include <algorithm>

const std::array<FontFamilyEntry, 11>& fontFamilyTable()
{
    // Built once, on the first call, and never changed, so references and pointers to its entries
    // stay valid until the program ends.
    static const std::array<FontFamilyEntry, 11> table {{
        {"Arial", "Arial", "ArialMT", "Arial-BoldMT", "Arial-ItalicMT", "Arial-BoldItalicMT"},
        {"Courier New", "Courier New", "CourierNewPSMT", "CourierNewPS-BoldMT", "CourierNewPS-ItalicMT",
         "CourierNewPS-BoldItalicMT"},
        {"Georgia", "Georgia", "Georgia", "Georgia-Bold", "Georgia-Italic", "Georgia-BoldItalic"},
        {"Noto Kufi Arabic", "Noto Kufi Arabic", "NotoKufiArabic", "", "", ""},
        {"Noto Naskh Arabic", "Noto Naskh Arabic", "NotoNaskhArabic", "", "", ""},
        {"Noto Sans CJK JP Regular", "Noto Sans CJK JP", "NotoSansCJKjp-Regular", "", "", ""},
        {"Noto Sans Mono", "Noto Sans Mono", "NotoSansMono-Regular", "", "", ""},
        {"Palatino Linotype", "Palatino", "Palatino-Roman", "Palatino-Bold", "Palatino-Italic", "Palatino-BoldItalic"},
        {"Times New Roman", "Times New Roman", "TimesNewRomanPSMT", "TimesNewRomanPS-BoldMT",
         "TimesNewRomanPS-ItalicMT", "TimesNewRomanPS-BoldItalicMT"},
        {"Trebuchet MS", "Trebuchet MS", "TrebuchetMS", "TrebuchetMS-Bold", "TrebuchetMS-Italic",
         "Trebuchet-BoldItalic"},
        {"Verdana", "Verdana", "Verdana", "Verdana-Bold", "Verdana-Italic", "Verdana-BoldItalic"},
    }};
    return table;
}

const FontFamilyEntry* findFontFamily(const std::string& family)
{
    const auto& table = fontFamilyTable();
    // Compares characters exactly, case included, and only with the first name: "Palatino
    // Linotype" is found, while "Palatino", its second name, and "arial" are not.
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const FontFamilyEntry& entry) { return family == entry.family; });
    // The pointer leads into the static table, so the caller must not release it.
    return found == table.end() ? nullptr : &*found;
}
