#pragma once

#include "Export/Panel/PanelBaseXML.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

namespace QZTExport {

// Marks a file as exported read-only by an application: code 0 names the
// first application, code 1 the second.
class PanelReadOnly : public SchemaRecord<PanelReadOnly>
{
public:
    bool PowerUser = false;
    std::int32_t ExportApp = 0;
    std::string FirstAppName = "Halcyra Touch";
    std::string SecondAppName = "Halcyra Control";

    // Attribute PowerUser; element ExportApp with the application's name,
    // only for codes 0 and 1. Reading gives code 1 exactly for the second
    // name, 0 for any other text.
    void writeReadOnly(Tree& node) const { write(node); }

    static const XmlSchema<PanelReadOnly>& schema();
};

} // namespace QZTExport
