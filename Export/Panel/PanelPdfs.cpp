/*
 * Maps the embedded documents to repeated Pdf elements in list order; reading appends, and empty
 * entries are not written.
 */
#include "Export/Panel/PanelPdfs.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelPdfs>& PanelPdfs::schema()
{
    using S = XmlSchema<PanelPdfs>;
    static const S schema = [] {
        S s;
        return recordListItem(s, "Pdf", &PanelPdfs::pdfs);
    }();
    return schema;
}

} // namespace QZTExport
