#pragma once

#include "Model/BaseXML.h"
#include "Model/Owned.h"
#include "Model/WidgetInfo.h"
#include "Model/XmlText.h"

#include <cstddef>
#include <memory>
#include <vector>

// The widgets of a page or of a master style, in the order they were added.
class WidgetsInfo : public BaseXML
{
public:
    std::vector<Owned<WidgetInfo>> widgets;

    void readChild(const Entry& child) override;
    // A page may hold thousands of widgets: each is read from the parsed
    // document without a property tree of its own.
    bool readChildNode(const XmlNode& child) override;
    void write(Tree& element) const;
    // The same children one at a time: each widget's "Widget" element is
    // built in a tree of its own and handed to `write`, then dropped.
    void writeEach(const StreamedChildren::Write& write) const;
    std::unique_ptr<WidgetsInfo> clone() const;

    std::size_t count() const { return widgets.size(); }
    // The caller keeps `index` below count().
    WidgetInfo* getWidgetInfo(std::size_t index) const { return widgets[index].get(); }
    void append(std::unique_ptr<WidgetInfo> widget) { widgets.emplace_back(std::move(widget)); }

private:
    template <class Node>
    void readWidget(const std::string& name, const Node& element);
};
