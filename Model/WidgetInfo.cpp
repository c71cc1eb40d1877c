/*
 * Builds, reads, writes and copies a widget: plain fields plus optional records, namely designs in
 * one slot per widget type, a parameter record and two labels. Plain fields are read and written
 * through schema(), the records by the code here. The constructor fills the records from a table,
 * reading replaces them with what the file holds, and write() places the design before or after
 * the others according to its type. WidgetType has to be set before a design is read.
 */
#include "Model/WidgetInfo.h"

#include "Model/WidgetDesignFactory.h"
#include "Model/XmlNode.h"
#include "Model/XmlSchema.h"

#include <iterator>

namespace {

// Rows are looked up by type number, so a new type's row must stand at its own index.
struct TypeRecords
{
    bool parameter;
    bool label;
    bool valueLabel;
};

// The records a widget of each type always has besides its design, one row
// per type number.
constexpr TypeRecords typeRecords[] = {
    {true, true, false},  // on/off button
    {true, true, false},  // direct-set button
    {false, true, false}, // page-control button
    {true, true, false},  // recall button
    {true, true, true},   // slider
    {true, true, false},  // meter
    {true, true, true},   // dial
    {false, false, false}, // shape
    {false, false, false}, // line
    {true, true, false},  // indicator
    {true, true, false},  // direct-play button
    {true, true, false},  // increment/decrement button
    {false, false, false}, // image
    {true, true, false},  // value
    {true, true, false},  // play information
    {true, false, false}, // transport
    {true, true, false},  // track-list button
    {true, true, false},  // line edit
    {false, true, false}, // system monitor
    {true, true, false},  // contact-list button
    {true, true, false},  // recent-list button
    {true, true, false},  // dialer
    {true, true, false},  // source-and-program button
    {true, true, false},  // album art
    {true, true, false},  // tile
};
// Catches a missing or surplus row, but not two rows that changed places.
static_assert(std::size(typeRecords) == WIDGETTYPE_COUNT, "every widget type has its records");

// Designs written before the parameter table and labels, and after them.
constexpr std::initializer_list<int> designsBeforeParameters = {0, 1, 3, 2, 11, 10, 4, 5, 6, 9,
                                                                 14, 15, 16, 19, 20, 21, 22, 23, 24, 18};
// Together the two lists name each type from 0 to 24 once; the design of a type in neither list
// would not be written. Type 13 writes its parameter and label before the design, type 4 after it.
constexpr std::initializer_list<int> designsAfterParameters = {7, 8, 12, 13, 17};

} // namespace

WidgetInfo::WidgetInfo(int widgetType) : WidgetType(widgetType)
{
    // An unknown type keeps its number but gets no records; the test also guards the table lookup
    // below.
    if (!isKnownWidgetType(widgetType))
        return;
    setDesign(WidgetDesignFactory::create(widgetType));
    const TypeRecords& records = typeRecords[static_cast<std::size_t>(widgetType)];
    if (records.parameter)
        Parameter = makeOwned<WidgetParamInfo>();
    if (records.label)
        Label = makeOwned<WidgetLabelInfo>();
    if (records.valueLabel)
        ValueLabel = makeOwned<WidgetValueLabelInfo>();
}

const XmlSchema<WidgetInfo>& WidgetInfo::schema()
{
    // Name and group come first, then the attributes; the design, parameter
    // and label elements are handled by readChild() and write().
    using S = XmlSchema<WidgetInfo>;
    static const S schema = S()
                                .text("Name", S::Element, &WidgetInfo::Name)
                                .text("Group", S::Element, &WidgetInfo::Group)
                                .integer("WidgetType", S::Attribute, &WidgetInfo::WidgetType)
                                .integer("Height", S::Attribute, &WidgetInfo::Height)
                                .integer("Width", S::Attribute, &WidgetInfo::Width)
                                .integer("Top", S::Attribute, &WidgetInfo::Top)
                                .integer("Left", S::Attribute, &WidgetInfo::Left)
                                .integer("ZOrder", S::Attribute, &WidgetInfo::ZOrder)
                                .boolean("Visible", S::Attribute, &WidgetInfo::Visible)
                                .boolean("LockAspectRatio", S::Attribute, &WidgetInfo::LockAspectRatio);
    return schema;
}

void WidgetInfo::readAttribute(const Entry& attribute)
{
    schema().readAttribute(*this, attribute);
}

void WidgetInfo::readChild(const Entry& child)
{
    if (!readRecordChild(child.first, child.second))
        schema().readChild(*this, child);
}

bool WidgetInfo::readChildNode(const XmlNode& child)
{
    return readRecordChild(child.name(), child) || schema().readChildNode(*this, child);
}

// Serves both ways of reading. The result says whether the name was recognised, not whether
// something was stored: a Design of an unknown type also gives true.
template <class Node>
bool WidgetInfo::readRecordChild(const std::string& name, const Node& element)
{
    if (name == "Design")
        readDesign(element);
    else if (name == "Parameter")
        readOwned(Parameter, element);
    else if (name == "Label")
        readOwned(Label, element);
    else if (name == "ValueLabel")
        readOwned(ValueLabel, element);
    else
        return false;
    return true;
}

template <class Node>
void WidgetInfo::readDesign(const Node& element)
{
    // Attributes are read before children, so the type is known here. A
    // design of an unknown type is skipped; the rest of the widget still
    // reads.
    std::unique_ptr<WidgetDesign> design = WidgetDesignFactory::create(WidgetType);
    if (!design)
        return;
    // Read before it is stored, so if reading throws, the widget keeps the design it had.
    design->read(element);
    setDesign(std::move(design));
}

template <class R, class Node>
void WidgetInfo::readOwned(Owned<R>& record, const Node& element)
{
    // Starting from a fresh record means a value missing from the element gets its default, not
    // what an earlier element of that name left.
    record.reset(std::make_unique<R>());
    record->read(element);
}

void WidgetInfo::write(Tree& element) const
{
    schema().write(*this, element);
    writeDesigns(element, designsBeforeParameters);
    if (Parameter)
        Parameter->write(addElement(element, "Parameter"));
    if (Label)
        Label->write(addElement(element, "Label"));
    if (ValueLabel)
        ValueLabel->write(addElement(element, "ValueLabel"));
    writeDesigns(element, designsAfterParameters);
}

// Empty slots are skipped. The types index m_designs unchecked, so the lists may hold only known
// type numbers.
void WidgetInfo::writeDesigns(Tree& element, std::initializer_list<int> types) const
{
    for (int type : types) {
        if (const WidgetDesign* held = m_designs[static_cast<std::size_t>(type)].get())
            held->writeDesign(addElement(element, "Design"));
    }
}

// Copies field by field rather than through schema(), so a new field has to be added here too. Of
// the designs, only the one for the widget's own type is copied.
std::unique_ptr<WidgetInfo> WidgetInfo::clone() const
{
    auto copy = std::make_unique<WidgetInfo>();
    copy->Name = Name;
    copy->WidgetType = WidgetType;
    copy->Visible = Visible;
    copy->Group = Group;
    copy->Height = Height;
    copy->Width = Width;
    copy->Top = Top;
    copy->Left = Left;
    copy->ZOrder = ZOrder;
    copy->LockAspectRatio = LockAspectRatio;
    copy->Parameter = Parameter;
    if (!isKnownWidgetType(WidgetType))
        return copy;

    if (const WidgetDesign* own = design())
        copy->setDesign(own->cloneDesign());
    // The type decides which labels go along: both for slider and dial, none for shape, line and
    // image, Label alone for other known types.
    switch (WidgetType) {
    case WIDGETTYPE_SLIDER:
    case WIDGETTYPE_DIAL:
        copy->Label = Label;
        copy->ValueLabel = ValueLabel;
        break;
    case WIDGETTYPE_SHAPE:
    case WIDGETTYPE_LINE:
    case WIDGETTYPE_IMAGE:
        break;
    default:
        copy->Label = Label;
        break;
    }
    return copy;
}

// Gives null for an unknown type as well as for an empty slot. The widget keeps ownership of the
// design.
WidgetDesign* WidgetInfo::design(int widgetType) const
{
    return isKnownWidgetType(widgetType) ? m_designs[static_cast<std::size_t>(widgetType)].get() : nullptr;
}

void WidgetInfo::setDesign(std::unique_ptr<WidgetDesign> design)
{
    // Null empties the slot of the widget's current type.
    if (!design) {
        if (isKnownWidgetType(WidgetType))
            m_designs[static_cast<std::size_t>(WidgetType)].reset();
        return;
    }
    if (!isKnownWidgetType(design->widgetType()))
        return;
    // The design's own type picks the slot, not WidgetType: a type 5 design given to a type 4
    // widget fills slot 5 and leaves slot 4 as it was.
    const auto type = static_cast<std::size_t>(design->widgetType());
    m_designs[type].reset(std::move(design));
}

void WidgetInfo::clearParametersOfDevice(std::uint32_t deviceId)
{
    if (Parameter)
        Parameter->clearParametersOfDevice(deviceId);
}

void WidgetInfo::replacePageJumpTarget(std::int32_t oldPageId, std::int32_t newPageId)
{
    // Visits each held design, not just the widget's own; designs that do not override the call
    // ignore it.
    for (const auto& held : m_designs) {
        if (held)
            held->replacePageJumpTarget(oldPageId, newPageId);
    }
}

void WidgetInfo::detachSettingsImage(std::int32_t imageId)
{
    if (WidgetDesign* own = design())
        own->detachSettingsImage(imageId);
}
