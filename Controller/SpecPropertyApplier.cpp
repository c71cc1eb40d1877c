/*
 * Converts specification properties, which arrive as text or numbers, into typed values in a
 * widget's dictionary. The call operator maps the name to a key, compares the widget's type with
 * the list's "type" entry, turns the value into text and parses it by the key's value type. A
 * failed conversion leaves the boost::any empty, and the dictionary is then not touched. The
 * applier holds references to both the dictionary and the list, so both must outlive it.
 */
#include "Controller/SpecPropertyApplier.h"

#include "Model/PropertyKeyTable.h"
#include "Model/PropertyKeys.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace {

using Key = DictionaryType::Key;

// A name without a row here gets key 0 from keyOfSpecName and is skipped by the call operator.
// That is also how the list's own "type" entry passes through applyAll without effect.
const std::map<std::string, Key>& specNameKeys()
{
    static const std::map<std::string, Key> keys{
        {"band_base_value", WIDGET_CONTROL_BASEVALUE},
        {"bar_base_point", WIDGET_CONTROL_BARBASEPOINT},
    };
    return keys;
}

// Specification texts of enumeration keys, per key.
const std::map<Key, std::map<std::string, std::string>>& enumerationTexts()
{
    static const std::map<std::string, std::string> logic{
        {"x = A", "ID_RESSTR_LISTS_INDICATORLOGIC_EQUALTOTHRESHOLDA"},
        {"x < A", "ID_RESSTR_LISTS_INDICATORLOGIC_NOTEQUALTOTHRESHOLDA"},
    };
    static const std::map<Key, std::map<std::string, std::string>> tables{
        {WIDGET_CONTROL_BARBASEPOINT,
         {{"Center", "ID_RESSTR_LISTS_BARBASEPOINT_CENTER"},
          {"Min", "ID_RESSTR_LISTS_BARBASEPOINT_MIN"},
          {"Max", "ID_RESSTR_LISTS_BARBASEPOINT_MAX"}}},
        {WIDGET_CONTROL_LOGIC, logic},
        {WIDGET_CONTROL_LOGIC_2, logic},
    };
    return tables;
}

// Brings both kinds of value to one form, so that the number 5 and the text "5" take the same path
// later. Any other kind gives an empty text, which the integer and real parsers turn down.
std::string textOf(const ParamValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return std::to_string(*number);
    return std::string();
}

// A whole text as a base-10 number of the type; none when anything follows
// or it is out of range.
std::optional<int> wholeInteger(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    // strtoll sets errno on overflow but never resets it, so an old ERANGE would otherwise reject
    // a good number. The value is read as long long and then held against the limits of int:
    // "2147483647" passes, "2147483648" gives none, and "12x" gives none because end stops at the
    // x.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0' || value < std::numeric_limits<int>::min()
        || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// Works like wholeInteger but for double: "1.5e3" gives 1500, while "1e999" overflows, sets ERANGE
// and gives none. strtod takes the decimal separator from the current C locale.
std::optional<double> wholeReal(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || *end != '\0')
        return std::nullopt;
    return value;
}

} // namespace

// Callers must look at the result before they use the value: "1x" sets value to true yet returns
// false. "0" and "2" both succeed with false, since only 1 counts as true.
bool textToBool(bool& value, const std::string& text)
{
    if (text == "true" || text == "false") {
        value = text == "true";
        return true;
    }
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    const bool inRange = errno != ERANGE && number >= std::numeric_limits<std::int32_t>::min()
                         && number <= std::numeric_limits<std::int32_t>::max();
    value = inRange && number == 1;
    return inRange && *end == '\0';
}

// The return value does not tell whether the table knew the text. For translated keys an empty out
// is that sign, and the call operator relies on it: with such a key "Center" becomes the centre id
// of the bar base point, while "Centre" leaves out empty.
bool specTextToPropertyText(std::string& out, const std::string& text, Key key)
{
    if (!Common::propertyHasAttribute(key, PropertyAttribute::TranslatedValue)) {
        out = text;
        return true;
    }
    out.clear();
    const auto table = enumerationTexts().find(key);
    if (table != enumerationTexts().end()) {
        const auto entry = table->second.find(text);
        if (entry != table->second.end())
            out = entry->second;
    }
    return true;
}

bool specTextToPropertyDictionary(DictionaryType& out, const std::string& text, Key key)
{
    QColor color;
    // Three or more comma-separated parts are read as numbers, anything shorter as a colour name.
    // "255, 128, 0" gives red 255, green 128, blue 0 and alpha 255, because a missing fourth part
    // means opaque. A part that is not a number counts as 0.
    const QStringList parts = QString::fromStdString(text).split(',');
    if (parts.size() >= 3) {
        color.setRgb(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(), parts[2].trimmed().toInt(),
                     parts.size() > 3 ? parts[3].trimmed().toInt() : 255);
    } else {
        color.setNamedColor(QString::fromStdString(text));
    }
    out = DictionaryType();
    out.set(COLOR_RED, 0, color.red());
    out.set(COLOR_GREEN, 0, color.green());
    out.set(COLOR_BLUE, 0, color.blue());
    out.set(COLOR_ALPHA, 0, color.alpha());
    // The result depends on the key alone, not on whether the text was a usable colour.
    return Common::propertyValueType(key) == PropertyValueType::Colour;
}

SpecPropertyApplier::SpecPropertyApplier(DictionaryType& target, const ParamQuery& specProperties)
    : m_target(target)
    , m_specProperties(specProperties)
{
}

DictionaryType::Key SpecPropertyApplier::keyOfSpecName(const std::string& name)
{
    const auto found = specNameKeys().find(name);
    return found == specNameKeys().end() ? Key(0) : found->second;
}

// Entries are applied in list order, so if two of them set the same key, the later one stands.
void SpecPropertyApplier::applyAll() const
{
    for (const auto& [name, value] : m_specProperties)
        (*this)(name, value);
}

void SpecPropertyApplier::operator()(const std::string& name, const ParamValue& value) const
{
    const Key key = keyOfSpecName(name);
    if (key == 0 || !m_target.contains(WIDGET_GENERAL_TYPE) || !paramQueryHasString(m_specProperties, "type"))
        return;
    // A specification property applies only to widgets of the type it names.
    if (anyCastStringOrEmpty(m_target.get(WIDGET_GENERAL_TYPE)) != paramQueryGetString(m_specProperties, "type"))
        return;
    const std::string text = textOf(value);
    // Stays empty unless one of the cases below succeeds, so each failure ends at the single check
    // after the switch.
    boost::any converted;
    switch (Common::propertyValueType(key)) {
    case PropertyValueType::Integer:
        if (const std::optional<int> number = wholeInteger(text))
            converted = *number;
        break;
    case PropertyValueType::Real:
        if (const std::optional<double> number = wholeReal(text))
            converted = *number;
        break;
    case PropertyValueType::Boolean: {
        bool flag = false;
        if (textToBool(flag, text))
            converted = flag;
        break;
    }
    case PropertyValueType::Text: {
        std::string out;
        specTextToPropertyText(out, text, key);
        // An enumeration text the table does not know changes nothing.
        if (!out.empty() || !Common::propertyHasAttribute(key, PropertyAttribute::TranslatedValue))
            converted = out;
        break;
    }
    case PropertyValueType::Colour: {
        DictionaryType colour;
        if (specTextToPropertyDictionary(colour, text, key))
            converted = colour;
        break;
    }
    default:
        break;
    }
    if (converted.empty())
        return;
    // The converted value replaces the key's whole value list.
    if (m_target.valueCount(key) <= 1) {
        // With at most one value present, writing index 0 already replaces the whole list.
        m_target.set(key, 0, converted);
        return;
    }
    // Writing index 0 alone would leave the values at index 1 and up in place. The dictionary is
    // therefore rebuilt without the key: with three old values under it, the other keys are copied
    // with all their values and the key returns with just the new one. Building a separate
    // dictionary also avoids changing m_target while it is being walked.
    DictionaryType replaced;
    m_target.forEachFirstValue([&](Key existing, const boost::any&) {
        if (existing == key)
            return;
        for (std::size_t i = 0; i < m_target.valueCount(existing); ++i)
            replaced.set(existing, static_cast<unsigned>(i), m_target.get(existing, static_cast<unsigned>(i)));
    });
    replaced.set(key, 0, converted);
    m_target = std::move(replaced);
}
