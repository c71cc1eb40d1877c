#pragma once

#include "View/Widgets/ButtonFactoryList.h"

#include <memory>
#include <string>

// A list-button factory whose widgets get the control `Control` and whose
// design record is a new, default `Design` (a list button stores no fields
// of its own).
template <class Design, class Control>
class ButtonFactoryListOf : public ButtonFactoryList
{
public:
    WidgetControlPtr createControl(IWidget* widget, StatusIndicator* statusIndicator) override
    {
        return makeWidgetControl<Control>(widget, statusIndicator);
    }

protected:
    ButtonFactoryListOf(std::string typeId, int widgetType, std::string templateName)
        : ButtonFactoryList(std::move(typeId), widgetType, std::move(templateName))
    {
    }

    std::unique_ptr<BaseButtonWidgetInfo> writeOwnDesign(const DictionaryType&) const override
    {
        return std::make_unique<Design>();
    }
};
