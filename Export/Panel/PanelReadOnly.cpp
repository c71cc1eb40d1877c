/*
 * Maps the read-only mark to XML, turning the exporting application's code into its name and back.
 */
#include "Export/Panel/PanelReadOnly.h"

#include "Model/XmlValues.h"

namespace QZTExport {

const XmlSchema<PanelReadOnly>& PanelReadOnly::schema()
{
    using S = XmlSchema<PanelReadOnly>;
    static const S schema =
        S().boolean("PowerUser", S::Attribute, &PanelReadOnly::PowerUser)
            .add(
                "ExportApp", S::Element,
                [](PanelReadOnly& record, const S::Tree& node) {
                    // Compared exactly, case included, with this record's own SecondAppName, so
                    // changing that field changes how existing files are read.
                    record.ExportApp = node.data() == record.SecondAppName ? 1 : 0;
                },
                [](const PanelReadOnly& record, S::Tree& element) {
                    // Any other code, such as 2, writes no element, so a new record read from that
                    // file keeps its default 0.
                    if (record.ExportApp == 0)
                        addElement(element, "ExportApp", record.FirstAppName);
                    else if (record.ExportApp == 1)
                        addElement(element, "ExportApp", record.SecondAppName);
                });
    return schema;
}

} // namespace QZTExport
