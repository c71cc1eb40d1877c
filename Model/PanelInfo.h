#pragma once

#include "Model/PagesInfo.h"
#include "Model/PanelGlobal.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>
#include <vector>

// One controller (panel) of the project.
class PanelInfo : public SchemaRecord<PanelInfo>
{
public:
    std::int32_t ControllerId = -1;
    std::string Title;
    std::int32_t Type = 0; // CONTROLLERTYPE, standard
    Owned<PanelGlobal> Global = makeOwned<PanelGlobal>();
    Owned<PagesInfo> Pages = makeOwned<PagesInfo>();

    std::string getTitle() const { return Title; }

    // Like write(), but the pages hold only their order: the Controller
    // section form, whose pages are stored in their own sections.
    void writeHeader(Tree& element) const;
    // The same with `pageOrder` in place of the held page order.
    void writeHeader(Tree& element, const std::vector<std::int32_t>& pageOrder) const;

    static const XmlSchema<PanelInfo>& schema();
};
