/*
 * Stores the step, bounds and flags of a step button inside a nested ViewType element while
 * keeping them as plain fields of the design. The outer item table hands that element to a reader
 * and writer pair, and these work through a second, inner table. Both tables are built once, on
 * first use.
 */
#include "Model/Designs/IncDecButtonWidgetInfo.h"

#include "Model/XmlValues.h"

namespace {

using S = XmlSchema<IncDecButtonWidgetInfo>;

// A flag stored as an element holding "true" while set and left out while
// clear.
S::Writer flagWhenSet(const char* name, bool IncDecButtonWidgetInfo::*field)
{
    // The lambda keeps only the name's pointer, and the static table outlives this call, so the
    // name must be a string literal or live as long.
    return [name, field](const IncDecButtonWidgetInfo& design, BaseXML::Tree& element) {
        if (design.*field)
            addElement(element, name, BaseXML::boolToString(true));
    };
}

S::Reader flag(bool IncDecButtonWidgetInfo::*field)
{
    // Runs only when the element is present. Since a clear flag is not written, reading into a
    // design whose Repeat is already true leaves it true.
    return [field](IncDecButtonWidgetInfo& design, const BaseXML::Tree& node) {
        design.*field = BaseXML::isTrue(node.data());
    };
}

} // namespace

std::int32_t IncDecButtonWidgetInfo::getIncDecStepAsInt() const
{
    // Only the text is used: with IncDecStep "5" and QztIncDecStep 1 the result is 5.
    return parseIntOrThrow(IncDecStep);
}

const XmlSchema<IncDecButtonWidgetInfo>& IncDecButtonWidgetInfo::viewTypeSchema()
{
    using D = IncDecButtonWidgetInfo;
    static const S schema = S()
                                .text("IncDecStep", S::Element, &D::IncDecStep)
                                .text("LowerBoundValue", S::Element, &D::LowerBoundValue)
                                .text("UpperBoundValue", S::Element, &D::UpperBoundValue)
                                .add("Repeat", S::Element, flag(&D::Repeat), flagWhenSet("Repeat", &D::Repeat))
                                .add("Rotation", S::Element, flag(&D::Rotation),
                                     flagWhenSet("Rotation", &D::Rotation))
                                .integer("QztIncDecStep", S::Attribute, &D::QztIncDecStep)
                                .integer("QztLowerValue", S::Attribute, &D::QztLowerValue)
                                .integer("QztUpperValue", S::Attribute, &D::QztUpperValue);
    return schema;
}

// Attributes in document order, then the first child element of each name
// the content knows; later repeats of a name are ignored.
void IncDecButtonWidgetInfo::readViewType(IncDecButtonWidgetInfo& design, const Tree& viewType)
{
    const S& content = viewTypeSchema();
    const auto attributes = viewType.find(attributeKey);
    // Without any attributes the three Qzt integers keep the values they had before the read.
    if (attributes != viewType.not_found()) {
        for (const Entry& attribute : attributes->second)
            content.readAttribute(design, attribute);
    }
    // Walks the table rather than the document, so child elements with unlisted names are passed
    // over and absent ones leave their fields unchanged.
    for (const S::Item& item : content.items()) {
        // Attribute items were handled above; without this test a child element named
        // QztLowerValue would be read as that attribute.
        if (item.kind != S::Element)
            continue;
        const auto child = viewType.find(item.name);
        if (child != viewType.not_found())
            item.read(design, child->second);
    }
}

void IncDecButtonWidgetInfo::writeViewType(const IncDecButtonWidgetInfo& design, Tree& element)
{
    // The ViewType element is added even when both flags are clear, and the inner table then fills
    // it.
    viewTypeSchema().write(design, addElement(element, "ViewType"));
}

const XmlSchema<IncDecButtonWidgetInfo>& IncDecButtonWidgetInfo::schema()
{
    static const S schema = S()
                                .include(BaseButtonWidgetInfo::schema())
                                .add("ViewType", S::Element, &IncDecButtonWidgetInfo::readViewType,
                                     &IncDecButtonWidgetInfo::writeViewType);
    return schema;
}
