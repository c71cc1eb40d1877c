/*
 * Converts colours between property dictionaries, QColor and nine-character text. Reading a
 * dictionary is lenient and clamps each component, while parsing text is strict and gives up at
 * the first bad pair. Writers store each component at index 0 of its key.
 */
#include "View/Utility/Properties/ColourFunctions.h"

#include "Model/PropertyKeys.h"

#include <algorithm>

namespace Common {

namespace {

// Clamping keeps QColor within its valid range: 300 becomes 255 and -5 becomes 0.
int component(const DictionaryType& dictionary, DictionaryType::Key key)
{
    return std::clamp(anyCastIntOrZero(dictionary.get(key)), 0, 255);
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

QColor colorFromDictionary(const DictionaryType& dictionary)
{
    return QColor(component(dictionary, COLOR_RED), component(dictionary, COLOR_GREEN),
                  component(dictionary, COLOR_BLUE), component(dictionary, COLOR_ALPHA));
}

DictionaryType colorDictionaryFromQColor(const QColor& color)
{
    DictionaryType dictionary;
    dictionary.set(COLOR_RED, 0, color.red());
    dictionary.set(COLOR_GREEN, 0, color.green());
    dictionary.set(COLOR_BLUE, 0, color.blue());
    dictionary.set(COLOR_ALPHA, 0, color.alpha());
    return dictionary;
}

// Pairs start at positions 1, 3, 5 and 7, so "#FF800040" gives red 255, green 128, blue 0 and
// alpha 64.
DictionaryType colorDictionaryFromText(const QString& text)
{
    if (text.size() != 9)
        return {};
    static const DictionaryType::Key keys[] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE, COLOR_ALPHA};
    DictionaryType dictionary;
    for (int i = 0; i < 4; ++i) {
        const QString pair = text.mid(1 + 2 * i, 2);
        // Checked digit by digit because toInt alone would also accept a sign, as in "+F".
        // Returning a fresh dictionary drops the components already set.
        if (!isHexDigit(pair.at(0)) || !isHexDigit(pair.at(1)))
            return {};
        dictionary.set(keys[i], 0, pair.toInt(nullptr, 16));
    }
    return dictionary;
}

QColor grayColor(int level, int alpha)
{
    const int grey = std::clamp(level, 0, 255);
    return QColor(grey, grey, grey, std::clamp(alpha, 0, 255));
}

} // namespace Common
