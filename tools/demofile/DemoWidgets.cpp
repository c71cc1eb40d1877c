/*
 * Makes the widgets and pages of the demo in layers. make sets what all widgets share and colours
 * the buttons; the builders for buttons, sliders and captions call it, then fill in their own
 * design, and those that work a device also call bind. Each builder hands ownership to its caller,
 * who appends the widget to a page. devicePage puts a whole page together, and its page buttons
 * come from the one table of pages, kPages.
 */
#include "tools/demofile/DemoWidgets.h"

#include "tools/demofile/DemoProject.h"

#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/Designs/DirectSetButtonWidgetInfo.h"
#include "Model/Designs/ImageWidgetInfo.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/Designs/PageControlButtonWidgetInfo.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Enumerations.h"

#include <algorithm>
#include <utility>

namespace {

// Buttons get a dark face when off and a green one when on, with white
// captions and a thin border, so they stand out from the grey page.
void giveButtonFaces(BaseButtonWidgetInfo& button)
{
    *button.Off->Color = ColorInfo(64, 64, 64);
    *button.On->Color = ColorInfo(0, 150, 80);
    *button.Text->OffTextColor = ColorInfo(255, 255, 255);
    *button.Text->OnTextColor = ColorInfo(255, 255, 255);
    button.Border->Enable = true;
    button.Border->Size = 2;
    *button.Border->Color = ColorInfo(30, 30, 30);
}

// One page button's target and caption. The title is a borrowed pointer, so it must outlive the
// table.
struct PageEntry
{
    std::int32_t id;
    const char* title;
};

// Every page of the demo controller, in page order.
const PageEntry kPages[] = {
    {DemoProject::MixerPageId, DemoProject::MixerPageTitle},
    {DemoProject::MetersPageId, DemoProject::MetersPageTitle},
    {DemoProject::PlayerPageId, DemoProject::PlayerPageTitle},
    {DemoProject::ReceiverPageId, DemoProject::ReceiverPageTitle},
    {DemoProject::SwitcherPageId, DemoProject::SwitcherPageTitle},
    {DemoProject::ConferencePageId, DemoProject::ConferencePageTitle},
    {DemoProject::WirelessPageId, DemoProject::WirelessPageTitle},
};

} // namespace

// The identifier goes between the quotes as it is, without escaping. For example, "Out.Freeze"
// with x 3 and y -1 gives internal,"Out.Freeze",3,-1; an unused axis stays in the key as -1.
std::string DemoWidgets::parameterKey(const std::string& identifier, std::int32_t x, std::int32_t y)
{
    return "internal,\"" + identifier + "\"," + std::to_string(x) + "," + std::to_string(y);
}

// The name is also the label's text, until a caller such as caption clears it. The widget comes
// back unbound, and not yet part of a page.
std::unique_ptr<WidgetInfo> DemoWidgets::make(int type, const std::string& name, const Placement& place,
                                              std::int32_t zOrder)
{
    auto widget = std::make_unique<WidgetInfo>(type);
    widget->Name = name;
    widget->Visible = true;
    widget->Left = place.left;
    widget->Top = place.top;
    widget->Width = place.width;
    widget->Height = place.height;
    widget->ZOrder = zOrder;
    if (widget->Label)
        widget->Label->Text = name;
    // Widgets whose design is no button skip the faces. For the others the order matters:
    // giveOneFace overwrites the on and off colours that giveButtonFaces has just set.
    if (auto* button = dynamic_cast<BaseButtonWidgetInfo*>(widget->design())) {
        giveButtonFaces(*button);
        if (showsOneFace(type))
            giveOneFace(*button);
    }
    return widget;
}

// Holds just the types for which the type alone decides. A direct set button is missing here
// because its indicator mode decides, which pressButton looks at after make.
bool DemoWidgets::showsOneFace(int type)
{
    switch (type) {
    case WIDGETTYPE_INCDECBUTTON:
    case WIDGETTYPE_DIRECTPLAYBUTTON:
    case WIDGETTYPE_PAGECONTROLBUTTON:
    case WIDGETTYPE_TRACKLISTBUTTON:
    case WIDGETTYPE_CONTACTLISTBUTTON:
    case WIDGETTYPE_RECENTLISTBUTTON:
    case WIDGETTYPE_DIALER:
        return true;
    default:
        return false;
    }
}

void DemoWidgets::giveOneFace(BaseButtonWidgetInfo& button)
{
    *button.On->Color = ColorInfo(44, 74, 112);
    *button.Off->Color = ColorInfo(44, 74, 112);
}

// Fills slot 0 only, so a second call replaces the first binding. The key and the address are
// stored separately and nothing checks that they name the same parameter.
void DemoWidgets::bind(WidgetInfo& widget, const Binding& binding)
{
    WidgetParamInfoPerParam& slot = widget.Parameter->slot(0);
    slot.DeviceId = binding.deviceId;
    slot.ParameterId = parameterKey(binding.identifier, binding.x, binding.y);
    slot.Address = binding.address;
}

std::unique_ptr<WidgetInfo> DemoWidgets::onOffButton(const std::string& name, const Placement& place,
                                                     std::int32_t zOrder, const Binding& binding,
                                                     const std::string& onText, const std::string& offText,
                                                     bool readOnly)
{
    auto widget = make(WIDGETTYPE_ONOFFBUTTON, name, place, zOrder);
    bind(*widget, binding);
    auto* design = widget->design<OnOffButtonWidgetInfo>();
    // The values set below are the device's texts and are the same for every button; onText and
    // offText only change what the operator reads.
    design->ReadOnly = readOnly;
    design->OnValue[0] = "On";
    design->OffValue[0] = "Off";
    design->Text->OnText = onText;
    design->Text->OffText = offText;
    return widget;
}

std::unique_ptr<WidgetInfo> DemoWidgets::pressButton(const std::string& name, const Placement& place,
                                                     std::int32_t zOrder, const Binding& binding,
                                                     const std::string& value, const std::string& text)
{
    auto widget = make(WIDGETTYPE_DIRECTSETBUTTON, name, place, zOrder);
    bind(*widget, binding);
    auto* design = widget->design<DirectSetButtonWidgetInfo>();
    design->ReadOnly = false;
    design->PressValue[0] = value;
    // Both states carry the same text, so the caption stays the same whichever state the button
    // shows.
    design->Text->OnText = text;
    design->Text->OffText = text;
    // A momentary key in its press mode shows one face.
    if (design->IndicatorMode == INDICATORMODE_PRESS)
        giveOneFace(*design);
    return widget;
}

std::unique_ptr<WidgetInfo> DemoWidgets::slider(const std::string& name, const Placement& place,
                                                std::int32_t zOrder, const Binding& binding,
                                                const std::string& bottom, const std::string& top)
{
    auto widget = make(WIDGETTYPE_SLIDER, name, place, zOrder);
    bind(*widget, binding);
    auto* design = widget->design<SliderWidgetInfo>();
    // The bounds are texts of the parameter's table, unit included where it has one, and the lower
    // end comes first.
    design->LowerBoundValue = bottom;
    design->UpperBoundValue = top;
    design->KnobWidth = 40;
    design->SlitWidth = 12;
    // The caption sits clear of the value shown under the slit.
    widget->Label->Margin = 28;
    return widget;
}

std::unique_ptr<WidgetInfo> DemoWidgets::caption(const std::string& text, const Placement& place,
                                                 std::int32_t zOrder)
{
    // The text also becomes the widget's name, so two panels with equal text share a name.
    auto widget = make(WIDGETTYPE_IMAGE, text, place, zOrder);
    if (widget->Label)
        widget->Label->Text.clear(); // the panel shows the text itself
    auto* design = widget->design<ImageWidgetInfo>();
    *design->BackgroundColor->Color = ColorInfo(40, 70, 110);
    design->Text = text;
    *design->TextColor = ColorInfo(255, 255, 255);
    return widget;
}

std::unique_ptr<WidgetInfo> DemoWidgets::pageJumpButton(std::int32_t targetId, const std::string& targetTitle,
                                                        const Placement& place, std::int32_t zOrder)
{
    // make gives this type the single blue face by way of showsOneFace. The button is not bound to
    // a device; the page id set below is its target.
    auto widget = make(WIDGETTYPE_PAGECONTROLBUTTON, "Go to " + targetTitle, place, zOrder);
    auto* design = widget->design<PageControlButtonWidgetInfo>();
    design->PageControlAction = 0; // page jump
    design->PageId = targetId;
    design->Text->OnText = targetTitle;
    design->Text->OffText = targetTitle;
    return widget;
}

std::unique_ptr<PageInfo> DemoWidgets::makePage(std::int32_t id, const std::string& title)
{
    auto page = std::make_unique<PageInfo>();
    page->PageId = id;
    page->Title = title;
    return page;
}

// The page id has to be set before addPageButtons, which uses it to leave out the page's own
// button. The page buttons come last, so with z-orders from nextZOrder they lie above what
// addWidgets added. addWidgets is called without a check and must not be null.
std::unique_ptr<PageInfo> DemoWidgets::devicePage(std::int32_t id, const std::string& title,
                                                  void (*addWidgets)(PageInfo& page))
{
    auto page = makePage(id, title);
    addWidgets(*page);
    addPageButtons(*page);
    return page;
}

// Gives one more than the highest z-order, and 0 for an empty page. Gaps are not filled: 0 and 5
// give 6. Nothing is reserved, so append each widget before asking for the next number.
std::int32_t DemoWidgets::nextZOrder(const PageInfo& page)
{
    std::int32_t next = 0;
    for (const auto& widget : page.Widgets->widgets)
        next = std::max(next, widget->ZOrder + 1);
    return next;
}

void DemoWidgets::addPageButtons(PageInfo& page)
{
    constexpr std::int32_t top = 680;
    constexpr std::int32_t width = 150;
    constexpr std::int32_t step = 160;
    // With one of the seven pages left out, six buttons start at 32, 192, 352, 512, 672 and 832,
    // and the last ends at 982 of the 1024 pixels. An eighth page, or a page whose id is not in
    // kPages, would put a button at 992 that runs past the edge.
    std::int32_t left = 32;
    for (const PageEntry& entry : kPages) {
        if (entry.id == page.PageId)
            continue;
        page.Widgets->append(pageJumpButton(entry.id, entry.title, {left, top, width, 60}, nextZOrder(page)));
        left += step;
    }
}
