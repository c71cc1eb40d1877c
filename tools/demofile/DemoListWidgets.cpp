/*
 * Makes buttons that open lists, all through one helper that creates the widget, binds it to a
 * device parameter and sets its text. The conference lists are appended straight to the given
 * page, while the track list is returned for the caller to place and own.
 */
#include "tools/demofile/DemoListWidgets.h"

#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/PageInfo.h"
#include "Model/WidgetInfo.h"

namespace {

std::unique_ptr<WidgetInfo> listButton(int type, const std::string& name, const DemoWidgets::Placement& place,
                                       std::int32_t zOrder, const DemoWidgets::Binding& binding,
                                       const std::string& text)
{
    auto widget = DemoWidgets::make(type, name, place, zOrder);
    DemoWidgets::bind(*widget, binding);
    // Both states get the same text, so the caption stays put whatever the bound value is. A
    // widget whose design is not a button design is returned without a text.
    if (auto* design = dynamic_cast<BaseButtonWidgetInfo*>(widget->design())) {
        design->Text->OnText = text;
        design->Text->OffText = text;
    }
    return widget;
}

} // namespace

void DemoListWidgets::addConferenceLists(PageInfo& page, std::uint32_t deviceId, std::int32_t top)
{
    struct Button
    {
        int type;
        const char* identifier;
        const char* address;
        const char* text;
    };
    // Each row pairs a widget type with its own parameter and address; a further row lands 160 to
    // the right of the last, after 20, 180 and 340.
    static const Button buttons[] = {
        {WIDGETTYPE_CONTACTLISTBUTTON, "Call.Contacts", "@SCPZKContactsList:", "Contacts"},
        {WIDGETTYPE_RECENTLISTBUTTON, "Call.Recents", "@SCPZKRecentsList:", "Recent Calls"},
        {WIDGETTYPE_DIALER, "Call.Dialer.Sip1", "@SCPZKDialer:sip1", "Dial SIP 1"},
    };
    std::int32_t left = 20;
    for (const Button& button : buttons) {
        page.Widgets->append(listButton(button.type, button.text, {left, top, 150, 70},
                                        DemoWidgets::nextZOrder(page),
                                        {deviceId, button.identifier, 0, -1, button.address}, button.text));
        left += 160;
    }
}

std::unique_ptr<WidgetInfo> DemoListWidgets::trackList(const std::string& model, std::uint32_t deviceId,
                                                       const DemoWidgets::Placement& place, std::int32_t zOrder)
{
    // The model goes into the widget's name alone, as in "QRM-4 Tracks"; the button itself reads
    // "Tracks".
    return listButton(WIDGETTYPE_TRACKLISTBUTTON, model + " Tracks", place, zOrder,
                      {deviceId, "SD.ListInfo", 0, -1, "@SCPQRVSDGetListInfo:"}, "Tracks");
}
