#pragma once

#include "Export/Panel/PanelWidget.h"
#include "Model/SchemaRecord.h"

#include <cstddef>
#include <vector>

namespace QZTExport {

// The widgets of a page, in the order they were added.
class PanelWidgets : public SchemaRecord<PanelWidgets>
{
public:
    std::vector<Owned<PanelWidget>> widgets;

    void append(std::unique_ptr<PanelWidget> widget) { widgets.emplace_back(std::move(widget)); }
    std::size_t count() const { return widgets.size(); }
    // The caller keeps the index below count().
    PanelWidget* getWidgetByIndex(std::size_t index) const { return widgets[index].get(); }

    // One Widget element per widget, in list order.
    void writeWidgets(Tree& node) const { write(node); }

    static const XmlSchema<PanelWidgets>& schema();
};

} // namespace QZTExport
