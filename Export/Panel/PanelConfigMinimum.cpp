/*
 * Reads just two parts of a configuration; neither entry has a writer, so nothing is written back
 * through this schema.
 */
#include "Export/Panel/PanelConfigMinimum.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelConfigMinimum>& PanelConfigMinimum::schema()
{
    using S = XmlSchema<PanelConfigMinimum>;
    static const S schema = [] {
        S s;
        s.add(
            "Version", S::Attribute,
            [](PanelConfigMinimum& config, const S::Tree& node) { config.Version = parseIntOrThrow(node.data()); },
            nullptr);
        return s.add(
            "Global", S::Element,
            [](PanelConfigMinimum& config, const S::Tree& node) {
                // Read into a local record first: if the reading throws, config.Global still holds
                // its previous record.
                auto global = std::make_unique<PanelGlobal>();
                global->read(node);
                config.Global.reset(std::move(global));
            },
            nullptr);
    }();
    return schema;
}

} // namespace QZTExport
