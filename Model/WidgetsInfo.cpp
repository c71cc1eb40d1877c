#include "Model/WidgetsInfo.h"

#include "Model/XmlValues.h"

void WidgetsInfo::readChild(const Entry& child)
{
    if (child.first != "Widget")
        return;
    auto widget = std::make_unique<WidgetInfo>();
    widget->read(child.second);
    append(std::move(widget));
}

void WidgetsInfo::write(Tree& element) const
{
    for (const auto& widget : widgets) {
        if (widget)
            widget->write(addElement(element, "Widget"));
    }
}

std::unique_ptr<WidgetsInfo> WidgetsInfo::clone() const
{
    return std::make_unique<WidgetsInfo>(*this);
}
