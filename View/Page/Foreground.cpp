/*
 * Turns a list of widget dictionaries into scene items and gathers the device ids they are bound
 * to. The states are requested only after the last widget is in the scene, so an answer can reach
 * every widget that shares a device.
 */
#include "View/Page/Foreground.h"

#include "Controller/ControllerFacade.h"
#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/PropertyKeys.h"
#include "View/Page/Page.h"
#include "View/Page/UserInputEventsFilter.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

#include <QGraphicsItem>

#include <algorithm>
#include <cstdint>
#include <vector>

Foreground::Foreground(Page* page) : m_page(page) {}

void Foreground::build(const DictionaryTypeList& widgets)
{
    std::vector<std::uint32_t> deviceIds;
    for (const DictionaryType& properties : widgets) {
        std::unique_ptr<IWidget> widget = createWidget(properties, true);
        // A dictionary that yields no widget is skipped whole, and its device ids are not gathered
        // either.
        if (!widget)
            continue;
        QGraphicsItem* item = widget->graphicsItem();
        // The presence of the key decides, not its value. As a child of the widget's item, the
        // filter moves and is deleted with it.
        if (properties.contains(WIDGET_GENERAL_READONLY))
            (new UserInputEventsFilter(widget.get()))->setParentItem(item);
        if (auto* base = dynamic_cast<WidgetBase*>(widget.get()); base && base->statusIndicator())
            m_page->drawStatusIconAbove(*base);
        m_page->addItem(item);
        // The scene owns the widget from here on: its item is the widget.
        widget.release();
        if (properties.contains(WIDGET_GENERAL_ZORDER))
            item->setZValue(anyCastIntOrZero(properties.get(WIDGET_GENERAL_ZORDER)));
        for (std::size_t i = 0; i < properties.valueCount(WIDGET_CONTROL_DEVICEID); ++i) {
            deviceIds.push_back(
                deviceIdFromPropertyValue(properties.get(WIDGET_CONTROL_DEVICEID, static_cast<unsigned>(i))));
        }
    }
    // std::unique drops only neighbouring duplicates, so the ids are sorted first: 7, 3, 7 becomes
    // 3, 7, 7 and then 3, 7, which makes two requests instead of three.
    std::stable_sort(deviceIds.begin(), deviceIds.end());
    deviceIds.erase(std::unique(deviceIds.begin(), deviceIds.end()), deviceIds.end());
    for (const std::uint32_t id : deviceIds)
        Shell::facade().getDeviceState(id);
}
