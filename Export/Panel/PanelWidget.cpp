/*
 * Builds, reads, writes, copies and unbinds page widgets. The widget kind drives most of this:
 * forDesignSlotOf turns it into a member pointer, and generic lambdas then create, read or copy
 * the design in that slot. Writing instead goes through the slots one by one, whatever the kind.
 * Reading therefore needs WidgetType to be set before a Design element arrives.
 */
#include "Export/Panel/PanelWidget.h"

#include "Export/Panel/PanelSchemaItems.h"

#include <type_traits>

namespace QZTExport {

namespace {

using S = XmlSchema<PanelWidget>;

// Kinds 7 and 16 do have a design but no binding, so this range has two gaps that forDesignSlotOf
// lacks.
bool hasBinding(std::int32_t widgetType)
{
    return widgetType >= 0 && widgetType <= 20 && widgetType != 7 && widgetType != 16;
}

// The element name is Design for all kinds, so only WidgetType tells which record to build; for a
// kind without a slot the lambda is not called and the element is ignored.
void readDesign(PanelWidget& widget, const S::Tree& node)
{
    PanelWidget::forDesignSlotOf(widget.WidgetType, [&widget, &node](auto slot) {
        using D = std::remove_pointer_t<decltype((widget.*slot).get())>;
        // Read into a fresh record, so nothing from a design already in the slot carries over.
        auto design = std::make_unique<D>();
        design->read(node);
        (widget.*slot).reset(std::move(design));
    });
}

template <class D>
void writeDesignSlot(const Owned<D>& slot, S::Tree& element)
{
    if (slot)
        slot->writeDesign(addElement(element, "Design"));
}

// The sequence of calls fixes the order of Design elements when more than one slot is filled.
void writeDesigns(const PanelWidget& widget, S::Tree& element)
{
    writeDesignSlot(widget.ButtonDesign, element);
    writeDesignSlot(widget.SjInputDesign, element);
    writeDesignSlot(widget.ListPopDesign, element);
    writeDesignSlot(widget.SliderDesign, element);
    writeDesignSlot(widget.MeterDesign, element);
    writeDesignSlot(widget.IndicatorDesign, element);
    writeDesignSlot(widget.RectangleDesign, element);
    writeDesignSlot(widget.LabelDesign, element);
    writeDesignSlot(widget.VellmarDesign, element);
    writeDesignSlot(widget.TransportationDesign, element);
    writeDesignSlot(widget.PlayInformationDesign, element);
    writeDesignSlot(widget.AlbumArtDesign, element);
    writeDesignSlot(widget.PdfDesign, element);
}

} // namespace

PanelWidget::PanelWidget(std::int32_t widgetType) : WidgetType(widgetType)
{
    forDesignSlotOf(widgetType, [this](auto slot) {
        using D = std::remove_pointer_t<decltype((this->*slot).get())>;
        (this->*slot).reset(std::make_unique<D>());
    });
    if (hasBinding(widgetType))
        Parameter.reset(std::make_unique<PanelParameter>());
}

void PanelWidget::clearParameterOfDevice(std::uint32_t deviceId)
{
    if (!Parameter || Parameter->DeviceId != deviceId)
        return;
    switch (WidgetType) {
    case 0: case 1: case 2: case 3: case 4: case 10: case 19: case 20:
        // These kinds share the ButtonDesign slot with kind 0, so the design still fits after the
        // change of kind. A widget of kind 3, for example, keeps its button look.
        Parameter->initialize();
        WidgetType = PANELWIDGET_ONOFFBUTTON;
        break;
    case 6: case 8: case 9: case 11: case 12: case 13: case 14: case 15: case 17: case 18:
        Parameter->initialize();
        break;
    default:
        break;
    }
}

std::unique_ptr<PanelWidget> PanelWidget::clone() const
{
    // Starting from the default constructor avoids building a design and binding that the copy
    // would replace at once.
    auto copy = std::make_unique<PanelWidget>();
    copy->WidgetType = WidgetType;
    copy->Height = Height;
    copy->Width = Width;
    copy->Top = Top;
    copy->Left = Left;
    copy->ZOrder = ZOrder;
    copy->Text = Text;
    copy->Parameter = Parameter;
    // Other filled slots are left behind, so a clone may write fewer Design elements than its
    // source.
    forDesignSlotOf(WidgetType, [this, &copy](auto slot) { (*copy).*slot = this->*slot; });
    return copy;
}

const XmlSchema<PanelWidget>& PanelWidget::schema()
{
    static const S schema = [] {
        S s;
        s.integer("WidgetType", S::Attribute, &PanelWidget::WidgetType)
            .integer("Height", S::Attribute, &PanelWidget::Height)
            .integer("Width", S::Attribute, &PanelWidget::Width)
            .integer("Top", S::Attribute, &PanelWidget::Top)
            .integer("Left", S::Attribute, &PanelWidget::Left)
            .integer("ZOrder", S::Attribute, &PanelWidget::ZOrder)
            .add("Design", S::Element, readDesign, writeDesigns);
        childItem(s, "Parameter", &PanelWidget::Parameter);
        return childItem(s, "Text", &PanelWidget::Text);
    }();
    return schema;
}

} // namespace QZTExport
