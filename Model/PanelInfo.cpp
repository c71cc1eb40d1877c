/*
 * Maps a controller to XML, in full or as a header whose pages are reduced to their order.
 */
#include "Model/PanelInfo.h"

#include "Model/Enumerations.h"

void PanelInfo::writeHeader(Tree& element) const
{
    // The empty list only fills the argument: without Pages, the other overload writes no Pages
    // element.
    writeHeader(element, Pages ? Pages->PageOrder : std::vector<std::int32_t>());
}

void PanelInfo::writeHeader(Tree& element, const std::vector<std::int32_t>& pageOrder) const
{
    // Walking the schema carries a newly added field into the header form with no change here.
    // Only Pages is singled out, by a name that must match its schema entry.
    for (const auto& item : schema().items()) {
        if (item.name != "Pages")
            item.write(*this, element);
        else if (Pages)
            Pages->writeOrder(addElement(element, "Pages"), pageOrder);
    }
}

const XmlSchema<PanelInfo>& PanelInfo::schema()
{
    using S = XmlSchema<PanelInfo>;
    static const S schema = S()
                                .integer("ControllerId", S::Attribute, &PanelInfo::ControllerId)
                                .text("Title", S::Element, &PanelInfo::Title)
                                .enumeration("Type", S::Element, &PanelInfo::Type, controllerTypeFromString,
                                             controllerTypeToString)
                                .object("Global", &PanelInfo::Global)
                                .object("Pages", &PanelInfo::Pages);
    return schema;
}
