#pragma once

#include "View/Widgets/WidgetProperties.h"

#include <QColor>

#include <functional>
#include <string>

class WidgetBase;

// Where a widget's painter answers read its look keys: by default the
// widget's stored properties; a kind that keeps its looks apart from its
// properties gives its own lookup. A key that is not there reads "", 0,
// false or the colour of an empty colour dictionary. Cheap to copy; it
// must not outlive the widget or the lookup. GUI thread.
class WidgetLookReader
{
public:
    using Key = DictionaryType::Key;
    using Lookup = std::function<const boost::any&(Key)>;

    // Reads the widget's stored properties (a widget stands for its reader
    // wherever a helper asks for one).
    WidgetLookReader(const WidgetBase& widget); // NOLINT(google-explicit-constructor)
    explicit WidgetLookReader(Lookup lookup);

    const boost::any& value(Key key) const;
    std::string text(Key key) const;
    int number(Key key) const;
    bool flag(Key key) const;
    QColor color(Key key) const;
    // The border width when the look draws a border, else 0.
    int effectiveBorderWidth() const;

private:
    const WidgetBase* m_widget = nullptr;
    Lookup m_lookup;
};
