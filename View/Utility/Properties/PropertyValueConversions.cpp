/*
 * Converts property values between the boost::any kept in dictionaries and the QVariant used by
 * Qt. Both directions deal with images and channel pairs first and then switch on the type
 * declared for the key. A value that does not fit comes back as an empty QVariant or boost::any
 * instead of raising an error, so callers have to check for that. Booleans are the exception on
 * the way back, since they are compared as translated text.
 */
#include "View/Utility/Properties/PropertyValueConversions.h"

#include "Model/PropertyKeyTable.h"
#include "View/Utility/Properties/ColourFunctions.h"
#include "View/Utility/Images/ImageReference.h"
#include "View/Utility/Text/StringConversions.h"

#include <QColor>

#include <string>
#include <utility>

namespace Common {

namespace {

using TextPair = std::pair<std::string, std::string>;
using ImagePair = std::pair<std::string, int>;

QString yes()
{
    return tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_BOOLSTRINGT"));
}

QString no()
{
    return tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_BOOLSTRINGF"));
}

} // namespace

QVariant propertyValueToVariant(DictionaryType::Key key, const boost::any& value)
{
    // The held type decides here, not the key, so an image pair is converted under whichever key
    // it is stored. The pair ("logo", 3) becomes a reference with the texts "logo" and "3".
    if (const auto* image = boost::any_cast<ImagePair>(&value))
        return QVariant::fromValue(ImageReference(toQString(image->first), QString::number(image->second)));
    // Channel keys end here in either case; one without a pair of texts gives an empty variant and
    // does not reach the switch.
    if (isChannelKey(key)) {
        const auto* pair = boost::any_cast<TextPair>(&value);
        return pair ? QVariant::fromValue(ImageReference(toQString(pair->first), toQString(pair->second)))
                    : QVariant();
    }
    switch (propertyValueType(key)) {
    case PropertyValueType::Integer:
        // any_cast needs the exact type: a double held under an Integer key is not converted but
        // gives an empty variant.
        if (const auto* number = boost::any_cast<int>(&value))
            return *number;
        break;
    case PropertyValueType::Real:
        if (const auto* number = boost::any_cast<double>(&value))
            return *number;
        break;
    case PropertyValueType::Text:
        if (const auto* text = boost::any_cast<std::string>(&value))
            return toQString(*text);
        break;
    case PropertyValueType::Colour:
        if (const auto* colour = boost::any_cast<DictionaryType>(&value))
            return colorFromDictionary(*colour);
        break;
    case PropertyValueType::Boolean:
        // The flag leaves as display text, which variantToPropertyValue compares with yes() to get
        // it back.
        if (const auto* flag = boost::any_cast<bool>(&value))
            return *flag ? yes() : no();
        break;
    case PropertyValueType::Image:
        break;
    }
    return QVariant();
}

boost::any variantToPropertyValue(DictionaryType::Key key, const QVariant& variant)
{
    if (isImageProperty(key)) {
        const auto pair = variant.value<ImageReference>();
        bool numeric = false;
        const int id = pair.second.toInt(&numeric, 10);
        // The second text must be a whole decimal number: "12" gives 12, while "12a" or an empty
        // text gives an empty any.
        return numeric ? boost::any(ImagePair(toUtf8StdString(pair.first), id)) : boost::any();
    }
    if (isChannelKey(key)) {
        // value() would turn an unsuitable variant into a default reference, which looks the same
        // as a pair of empty texts. The test keeps the two apart, since such a pair is accepted.
        if (!variant.canConvert<ImageReference>())
            return {};
        const auto pair = variant.value<ImageReference>();
        return TextPair(toUtf8StdString(pair.first), toUtf8StdString(pair.second));
    }
    bool ok = false;
    switch (propertyValueType(key)) {
    case PropertyValueType::Integer: {
        const int number = variant.toInt(&ok);
        return ok ? boost::any(number) : boost::any();
    }
    case PropertyValueType::Real: {
        const double number = variant.toDouble(&ok);
        return ok ? boost::any(number) : boost::any();
    }
    case PropertyValueType::Text:
        return variant.canConvert<QString>() ? boost::any(toUtf8StdString(variant.toString())) : boost::any();
    case PropertyValueType::Colour: {
        // A variant that holds no colour gives an invalid QColor, which ends as an empty any
        // rather than as black.
        const QColor colour = variant.value<QColor>();
        return colour.isValid() ? boost::any(colorDictionaryFromQColor(colour)) : boost::any();
    }
    case PropertyValueType::Boolean:
        // The result is a bool for every input: text other than yes() counts as false and is not
        // rejected. The text must come from the same translation that propertyValueToVariant used,
        // or a shown yes would be read as false.
        return variant.toString() == yes();
    case PropertyValueType::Image:
        break;
    }
    return {};
}

} // namespace Common
