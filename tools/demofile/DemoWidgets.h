#pragma once

#include "Model/ColorInfo.h"
#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/PageInfo.h"
#include "Model/WidgetInfo.h"

#include <cstdint>
#include <memory>
#include <string>

// The widgets the demo pages are made of: buttons with a dark face when off
// and a green one when on, sliders, caption panels and the page buttons,
// each placed on the 1024 x 768 page and, where it works a device, bound to
// one parameter of that device's model file.
class DemoWidgets
{
public:
    struct Placement
    {
        std::int32_t left;
        std::int32_t top;
        std::int32_t width;
        std::int32_t height;
    };

    // A parameter of a model file: its identifier with the address indexes
    // on the x and y axes (-1: the axis is not used), and the device address
    // the widget sends to.
    struct Binding
    {
        std::uint32_t deviceId;
        std::string identifier;
        std::int32_t x;
        std::int32_t y;
        std::string address;
    };

    // The key text a widget parameter stores: internal,"<identifier>",x,y
    static std::string parameterKey(const std::string& identifier, std::int32_t x, std::int32_t y);

    // A visible widget of `type` captioned `name`.
    static std::unique_ptr<WidgetInfo> make(int type, const std::string& name, const Placement& place,
                                            std::int32_t zOrder);
    // Buttons that show one face whatever the device holds (step, play,
    // page and list buttons, the dialer, recall and direct set in their
    // press mode) show their ON face at rest; they get a calm blue one, so
    // that only a button whose state is on shows green. `make` gives it to
    // the kinds `showsOneFace` names, `pressButton` to a key in press mode.
    static void giveOneFace(BaseButtonWidgetInfo& button);
    // Whether a button of widget type `type` shows one face whatever its
    // settings.
    static bool showsOneFace(int type);
    // Binds the widget's first parameter.
    static void bind(WidgetInfo& widget, const Binding& binding);

    // An on/off button between the table texts `on` and `off`, captioned
    // `onText` / `offText`; a read-only one only shows the device's state.
    static std::unique_ptr<WidgetInfo> onOffButton(const std::string& name, const Placement& place,
                                                   std::int32_t zOrder, const Binding& binding,
                                                   const std::string& onText, const std::string& offText,
                                                   bool readOnly = false);
    // A button that sets the table text `value` at each press (a momentary
    // key: one face).
    static std::unique_ptr<WidgetInfo> pressButton(const std::string& name, const Placement& place,
                                                   std::int32_t zOrder, const Binding& binding,
                                                   const std::string& value, const std::string& text);
    // A slider over the table texts from `bottom` to `top`.
    static std::unique_ptr<WidgetInfo> slider(const std::string& name, const Placement& place, std::int32_t zOrder,
                                              const Binding& binding, const std::string& bottom,
                                              const std::string& top);
    // A caption panel: an image widget with a coloured face and a text.
    static std::unique_ptr<WidgetInfo> caption(const std::string& text, const Placement& place,
                                               std::int32_t zOrder);
    // The height of a caption panel over a group of controls.
    static constexpr std::int32_t CaptionHeight = 36;
    // The room a bound widget keeps free above itself for the status badge
    // it shows while its device is offline: a 40-pixel icon above its
    // top-right corner, outside its border.
    static constexpr std::int32_t BadgeRoom = 44;
    // The top of the first row of controls under a caption panel at
    // `captionTop`: their badges leave the panel's text readable.
    static constexpr std::int32_t belowCaption(std::int32_t captionTop)
    {
        return captionTop + CaptionHeight + BadgeRoom;
    }
    // The line a button's caption takes below it.
    static constexpr std::int32_t ButtonCaptionRoom = 16;
    // The step between rows of buttons `height` pixels high captioned
    // below: each row leaves the room for the badges of the row below it
    // under its captions.
    static constexpr std::int32_t buttonRowStep(std::int32_t height)
    {
        return height + ButtonCaptionRoom + BadgeRoom;
    }
    // The step between rows of 70-pixel buttons.
    static constexpr std::int32_t ButtonRowStep = 70 + ButtonCaptionRoom + BadgeRoom;
    // The face of something that needs the operator's attention.
    static ColorInfo alarmColor() { return ColorInfo(230, 60, 40); }
    // A button that jumps to the page `targetId`, captioned with its title.
    static std::unique_ptr<WidgetInfo> pageJumpButton(std::int32_t targetId, const std::string& targetTitle,
                                                      const Placement& place, std::int32_t zOrder);

    static std::unique_ptr<PageInfo> makePage(std::int32_t id, const std::string& title);
    // A page of device widgets: those `addWidgets` adds, then the page
    // buttons.
    static std::unique_ptr<PageInfo> devicePage(std::int32_t id, const std::string& title,
                                                void (*addWidgets)(PageInfo& page));
    // The next free z-order of the page.
    static std::int32_t nextZOrder(const PageInfo& page);
    // A row of page buttons along the bottom of the page, one for every
    // other page of the demo.
    static void addPageButtons(PageInfo& page);
};
