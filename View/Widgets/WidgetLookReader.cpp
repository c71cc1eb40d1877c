/*
 * Answers typed reads of look keys, all of them through value(), which takes the lookup when one
 * is set and the widget otherwise.
 */
#include "View/Widgets/WidgetLookReader.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Properties/ColourFunctions.h"
#include "View/Widgets/WidgetBase.h"

WidgetLookReader::WidgetLookReader(const WidgetBase& widget)
    : m_widget(&widget)
{
}

WidgetLookReader::WidgetLookReader(Lookup lookup)
    : m_lookup(std::move(lookup))
{
}

const boost::any& WidgetLookReader::value(Key key) const
{
    // A reader built from a lookup has no widget, so its lookup must not be empty.
    return m_lookup ? m_lookup(key) : m_widget->storedValue(key);
}

std::string WidgetLookReader::text(Key key) const
{
    return anyCastStringOrEmpty(value(key));
}

int WidgetLookReader::number(Key key) const
{
    return anyCastIntOrZero(value(key));
}

bool WidgetLookReader::flag(Key key) const
{
    return anyCastBoolOrFalse(value(key));
}

QColor WidgetLookReader::color(Key key) const
{
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing.
    const auto* color = boost::any_cast<DictionaryType>(&value(key));
    return Common::colorFromDictionary(color ? *color : DictionaryType());
}

int WidgetLookReader::effectiveBorderWidth() const
{
    // A stored width of 3 still gives 0 under this style.
    if (text(WIDGET_APPEARANCE_BORDERSTYLE) == "ID_RESSTR_LISTS_BORDERSTYLE_NONE")
        return 0;
    return number(WIDGET_APPEARANCE_BORDERWIDTH);
}
