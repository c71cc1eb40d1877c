/*
 * Maps the controller-wide settings to XML. Elements whose values sit in attributes are described
 * by small field lists, which one pair of lambdas interprets for both reading and writing. The
 * read-only and screen-lock records have reader and writer functions of their own, since reading
 * replaces the held record and writing depends on what is present.
 */
#include "Export/Panel/PanelGlobal.h"

#include "Export/Panel/PanelSchemaItems.h"

#include <utility>
#include <vector>

namespace QZTExport {

namespace {

using S = XmlSchema<PanelGlobal>;

// The value fields an element carries as attributes.
struct AttributeField
{
    const char* name;
    // Tells which of the member pointers below is set; the other is null and must not be used.
    bool isFlag;
    std::int32_t PanelGlobal::*integer;
    bool PanelGlobal::*flag;
};

AttributeField integerAttribute(const char* name, std::int32_t PanelGlobal::*field)
{
    return {name, false, field, nullptr};
}

AttributeField flagAttribute(const char* name, bool PanelGlobal::*field)
{
    return {name, true, nullptr, field};
}

// An element that carries settings in its attributes only; other attributes
// are ignored when read.
S& attributeElementItem(S& schema, const char* name, std::vector<AttributeField> fields)
{
    // The lambdas stay in the schema after this call returns, so they copy the field list. The
    // name is copied only as a pointer and has to stay valid as long as the schema, as a string
    // literal does.
    return schema.add(
        name, S::Element,
        [fields](PanelGlobal& global, const S::Tree& node) {
            forEachAttribute(node, [&](const std::string& attribute, const std::string& value) {
                // A field whose attribute is missing from the element keeps its value.
                for (const AttributeField& field : fields) {
                    if (attribute != field.name)
                        continue;
                    if (field.isFlag)
                        global.*field.flag = BaseXML::isTrue(value);
                    else
                        global.*field.integer = parseIntOrThrow(value);
                }
            });
        },
        [name, fields](const PanelGlobal& global, S::Tree& element) {
            // Written with all its fields, even when they hold their default values.
            S::Tree& child = addElement(element, name);
            for (const AttributeField& field : fields) {
                addAttribute(child, field.name,
                             field.isFlag ? BaseXML::boolToString(global.*field.flag) : intToString(global.*field.integer));
            }
        });
}

void readReadOnly(PanelGlobal& global, const S::Tree& node)
{
    auto record = std::make_unique<PanelReadOnly>();
    record->read(node);
    global.ReadOnly.reset(std::move(record));
    // The element's mere presence sets the flag, whatever it contains.
    global.ReadOnlyFlag = true;
}

void writeReadOnly(const PanelGlobal& global, S::Tree& element)
{
    // With the flag off the record stays in memory but is not written, so reading the result into
    // a new PanelGlobal leaves the flag false.
    if (global.ReadOnlyFlag && global.ReadOnly)
        global.ReadOnly->writeReadOnly(addElement(element, "ReadOnly"));
}

void readScreenLock(PanelGlobal& global, const S::Tree& node)
{
    auto lock = PanelScreenLock::forReading();
    lock->read(node);
    // Replaces the lock only once the reading has succeeded; a throw keeps the old one.
    global.ScreenLock.reset(std::move(lock));
}

void writeScreenLock(const PanelGlobal& global, S::Tree& element)
{
    if (global.ScreenLock)
        global.ScreenLock->writeScreenLock(addElement(element, "ScreenLock"));
}

} // namespace

const XmlSchema<PanelGlobal>& PanelGlobal::schema()
{
    static const S schema = [] {
        S s;
        // The list order is the order in which the attributes are added: width 1024 and height 768
        // give Height 768, then Width 1024.
        attributeElementItem(s, "Size",
                             {integerAttribute("Height", &PanelGlobal::Height),
                              integerAttribute("Width", &PanelGlobal::Width)});
        attributeElementItem(s, "MenuAutoClose",
                             {flagAttribute("Enable", &PanelGlobal::MenuAutoClose),
                              integerAttribute("AutoCloseTime", &PanelGlobal::AutoCloseTime)});
        attributeElementItem(s, "OfflineIndicator", {flagAttribute("Enable", &PanelGlobal::OfflineIndicator)});
        attributeElementItem(s, "NoAssignIndicator", {flagAttribute("Enable", &PanelGlobal::NoAssignIndicator)});
        s.add("ReadOnly", S::Element, readReadOnly, writeReadOnly)
            .text("AdminCode", S::Element, &PanelGlobal::AdminCode)
            .text("PowerUserCode", S::Element, &PanelGlobal::PowerUserCode)
            .add("ScreenLock", S::Element, readScreenLock, writeScreenLock)
            .text("FileComment", S::Element, &PanelGlobal::FileComment)
            .text("AdminComment", S::Element, &PanelGlobal::AdminComment);
        return recordListItem(s, "UserColor", &PanelGlobal::UserColor);
    }();
    return schema;
}

} // namespace QZTExport
