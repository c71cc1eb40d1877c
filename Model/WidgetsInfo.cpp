/*
 * Reads and writes a list of widgets in order. Both reading paths, tree entries and parsed nodes,
 * meet in readWidget.
 */
#include "Model/WidgetsInfo.h"

#include "Model/XmlNode.h"
#include "Model/XmlValues.h"

void WidgetsInfo::readChild(const Entry& child)
{
    readWidget(child.first, child.second);
}

bool WidgetsInfo::readChildNode(const XmlNode& child)
{
    readWidget(child.name(), child);
    // Also true for a child that readWidget skips because of its name.
    return true;
}

template <class Node>
void WidgetsInfo::readWidget(const std::string& name, const Node& element)
{
    if (name != "Widget")
        return;
    auto widget = std::make_unique<WidgetInfo>();
    widget->read(element);
    append(std::move(widget));
}

void WidgetsInfo::write(Tree& element) const
{
    for (const auto& widget : widgets) {
        if (widget)
            widget->write(addElement(element, "Widget"));
    }
}

void WidgetsInfo::writeEach(const StreamedChildren::Write& write) const
{
    Tree element;
    for (const auto& widget : widgets) {
        if (!widget)
            continue;
        // One tree serves all widgets: without clearing it, a widget would be added to the
        // previous one's content.
        element.clear();
        widget->write(element);
        write("Widget", element);
    }
}

std::unique_ptr<WidgetsInfo> WidgetsInfo::clone() const
{
    return std::make_unique<WidgetsInfo>(*this);
}
