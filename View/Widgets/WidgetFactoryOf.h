#pragma once

#include "View/Widgets/IWidgetFactory.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

#include <memory>
#include <string>

// The factory of a kind whose widget is a `Widget` built from its
// dictionary, whose control is a `Control` bound to the widget and its
// status icon, and whose type name is the dictionary's type. The kind's
// factory names the rest: its defaults, keys, property tree and record
// conversion. The factory's source file includes both classes. GUI thread.
template <class Widget, class Control>
class WidgetFactoryOf : public IWidgetFactory
{
public:
    std::unique_ptr<IWidget> createWidget(const DictionaryType& properties, bool operate) override
    {
        return std::make_unique<Widget>(properties, operate);
    }

    WidgetControlPtr createControl(IWidget* widget, StatusIndicator* statusIndicator) override
    {
        return makeWidgetControl<Control>(widget, statusIndicator);
    }

    std::string widgetTypeName(const DictionaryType& properties) override { return widgetTypeOf(properties); }
};
