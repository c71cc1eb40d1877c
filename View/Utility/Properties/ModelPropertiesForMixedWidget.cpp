/*
 * Works out what a selection of widgets has in common and turns it into a property tree.
 * buildModel settles the shared facts first, then adds the groups under a fresh root in the order
 * they are to appear, and gives the tree to a new ModelProperties. shareChannel answers for one
 * axis at a time by comparing the records ModelPropertiesFunc looks up. The widgets are read only
 * during the call, while the model keeps the source pointer, so the source must stay alive.
 */
#include "View/Utility/Properties/ModelPropertiesForMixedWidget.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Properties/ModelProperties.h"
#include "View/Utility/Properties/ModelPropertiesFunc.h"
#include "View/Utility/Properties/PropertiesTreeItem.h"

#include <algorithm>

bool ModelPropertiesForMixedWidget::shareChannel(const std::vector<const SelectedWidget*>& widgets,
                                                 ControllerFacade& controller, bool isX)
{
    // Without this, records.front() below would be read from an empty vector.
    if (widgets.empty())
        return false;
    std::vector<ModelPropertiesFunc::ChannelInfo> records;
    for (const SelectedWidget* widget : widgets) {
        // One widget with several parameters, or with no model or parameter, settles the answer
        // for the whole selection, as it has no single channel to compare.
        if (widget->valueCount(WIDGET_CONTROL_PARAMETERID) > 1 || widget->deviceModelName().empty()
            || widget->parameterId().empty())
            return false;
        records.push_back(
            ModelPropertiesFunc::channelInfo(controller, widget->deviceModelName(), widget->parameterId(), isX));
    }
    // Widgets that all lack a channel have equal records too, so the number -1 is ruled out first.
    // Equality covers the count text and label as well: two widgets on channel 1 with different
    // labels do not share it.
    return records.front().channelNumber != -1
        && std::all_of(records.begin(), records.end(), [&](const auto& record) { return record == records.front(); });
}

std::unique_ptr<ModelProperties> ModelPropertiesForMixedWidget::buildModel(
    PropertyValueSource* source, const std::vector<const SelectedWidget*>& widgets, ControllerFacade& controller,
    std::function<void()> markModified)
{
    // all_of is true for an empty range, so the emptiness test keeps an empty selection from
    // getting a label group.
    const bool label = !widgets.empty()
        && std::all_of(widgets.begin(), widgets.end(), [](const SelectedWidget* widget) { return widget->hasLabel(); });
    const bool line = std::any_of(widgets.begin(), widgets.end(), [](const SelectedWidget* widget) {
        return anyCastStringOrEmpty(widget->value(WIDGET_GENERAL_TYPE)) == "ID_RESSTR_WIDGETTYPE_LINE";
    });
    // The label test comes first, so the controller is not asked about channels unless every
    // widget has a label.
    const bool channelX = label && shareChannel(widgets, controller, true);
    const bool channelY = label && shareChannel(widgets, controller, false);

    auto root = PropertiesTreeItem::create(PropertiesTreeItem::rootKey, nullptr);
    // The group is added only when at least one channel row will go into it, so no bare heading
    // appears.
    if (channelX || channelY) {
        PropertiesTreeItem* control = PropertiesTreeItem::addChild(root.get(), GROUP_CONTROL);
        if (channelX)
            PropertiesTreeItem::addChild(control, WIDGET_CONTROL_CHANNELX);
        if (channelY)
            PropertiesTreeItem::addChild(control, WIDGET_CONTROL_CHANNELY);
    }
    PropertiesTreeItem* appearance = PropertiesTreeItem::addChild(root.get(), GROUP_APPEARANCE);
    for (const Key key : {WIDGET_APPEARANCE_POSITIONX, WIDGET_APPEARANCE_POSITIONY, WIDGET_APPEARANCE_SIZEWIDTH,
                          WIDGET_APPEARANCE_SIZEHEIGHT, WIDGET_APPEARANCE_LOCKASPECTRATIO, WIDGET_APPEARANCE_BORDERSTYLE,
                          WIDGET_APPEARANCE_BORDERCOLOR, WIDGET_APPEARANCE_BORDERWIDTH})
        PropertiesTreeItem::addChild(appearance, key);
    // A single line widget in the selection is enough to leave this row out. The id passed here
    // replaces the key's own display name.
    if (!line)
        PropertiesTreeItem::addChild(appearance, WIDGET_APPEARANCE_ONCOLOR,
                                     std::string("ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_COLOR"));
    if (label) {
        PropertiesTreeItem* group = PropertiesTreeItem::addChild(root.get(), GROUP_LABEL);
        for (const Key key : {WIDGET_LABEL_VISIBLE, WIDGET_LABEL_TEXT, WIDGET_LABEL_COLOR, WIDGET_LABEL_FONT,
                              WIDGET_LABEL_POSITION, WIDGET_LABEL_ALIGNMENT, WIDGET_LABEL_MARGIN})
            PropertiesTreeItem::addChild(group, key);
    }
    return std::make_unique<ModelProperties>(std::move(root), source, std::move(markModified));
}
