/*
 * Collects the rows of a property tree as plain groups of items, which PropertyModelCache later
 * turns into a model. The building calls append to the end or act on what was added last, and
 * return the layout itself, so their order decides the result. For several selected widgets, two
 * filters take a layout by value and return it without the keys that cannot be edited together.
 */
#include "View/Widgets/PropertyTreeLayout.h"

#include "Model/PropertyKeyTable.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Properties/PropertiesTreeItem.h"
#include "View/Widgets/WidgetKeys.h"

#include <algorithm>
#include <memory>

namespace {

// Both tests have to hold; a range key that is not range-derived does not count.
bool isValueProperty(PropertyTreeLayout::Key key)
{
    return Common::isControlRangeKey(key) && Common::isRangeDerivedProperty(key);
}

bool isIdentityKey(PropertyTreeLayout::Key key)
{
    return key == WIDGET_GENERAL_NAME || key == WIDGET_GENERAL_TYPE || key == WIDGET_CONTROL_MODEL ||
           key == WIDGET_CONTROL_DEVICEIDENTIFIER || key == WIDGET_CONTROL_PARAMETERADDRESS;
}

} // namespace

PropertyTreeLayout& PropertyTreeLayout::group(Key groupKey)
{
    // Adds a new group even if the key is already present, so a repeated key gives a second group.
    m_groups.push_back({groupKey, {}});
    return *this;
}

PropertyTreeLayout& PropertyTreeLayout::item(Key key, const std::string& displayNameId)
{
    // An item needs a group to go into, so General is opened when there is none yet.
    if (m_groups.empty())
        group(GROUP_GENERAL);
    m_groups.back().items.push_back({key, displayNameId, false});
    return *this;
}

PropertyTreeLayout& PropertyTreeLayout::marked()
{
    // Straight after group() the last group is empty and the call changes nothing; it does not
    // reach back to an earlier group.
    if (!m_groups.empty() && !m_groups.back().items.empty())
        m_groups.back().items.back().marked = true;
    return *this;
}

PropertyTreeLayout& PropertyTreeLayout::itemsOf(void (*addChildren)(PropertiesTreeItem* parent))
{
    // A temporary root lets addChildren run as it would on a real tree; its direct children are
    // then added as items. Their own children and any extra number are not carried over.
    const std::unique_ptr<PropertiesTreeItem> parent =
        PropertiesTreeItem::create(PropertiesTreeItem::rootKey, nullptr);
    addChildren(parent.get());
    for (int row = 0; row < parent->childCount(); ++row) {
        const PropertiesTreeItem* child = parent->child(row);
        item(child->key(), child->displayNameId());
    }
    return *this;
}

PropertyTreeLayout& PropertyTreeLayout::labelGroup()
{
    return group(GROUP_LABEL)
        .item(WIDGET_LABEL_VISIBLE)
        .item(WIDGET_LABEL_TEXT)
        .item(WIDGET_LABEL_FONT)
        .item(WIDGET_LABEL_COLOR)
        .item(WIDGET_LABEL_POSITION)
        .item(WIDGET_LABEL_ALIGNMENT)
        .item(WIDGET_LABEL_MARGIN);
}

PropertyTreeLayout& PropertyTreeLayout::valueLabelGroup()
{
    return group(GROUP_VALLABEL)
        .item(WIDGET_VALUELABEL_VISIBLE)
        .item(WIDGET_VALUELABEL_FONT)
        .item(WIDGET_VALUELABEL_COLOR)
        .item(WIDGET_VALUELABEL_POSITION)
        .item(WIDGET_VALUELABEL_ALIGNMENT)
        .item(WIDGET_VALUELABEL_MARGIN);
}

PropertyTreeLayout& PropertyTreeLayout::scaleGroup()
{
    return group(GROUP_SCALE)
        .item(WIDGET_SCALE_POSITION)
        .item(WIDGET_SCALE_WIDTH)
        .item(WIDGET_SCALE_COLOR)
        .item(WIDGET_SCALE_VALUEVISIBLE)
        .item(WIDGET_SCALE_VALUEFONTDESCRIPTION)
        .item(WIDGET_SCALE_VALUEFONTCOLOR);
}

std::vector<PropertyTreeLayout::Key> PropertyTreeLayout::keys() const
{
    // The result follows tree order, leaves group keys out and keeps duplicates.
    std::vector<Key> all;
    for (const Group& g : m_groups)
        for (const Item& i : g.items)
            all.push_back(i.key);
    return all;
}

void PropertyTreeLayout::removeItems(const std::function<bool(Key)>& remove)
{
    // Groups stay even when they lose all their items, and the remaining items keep their order.
    for (Group& g : m_groups)
        g.items.erase(std::remove_if(g.items.begin(), g.items.end(), [&](const Item& i) { return remove(i.key); }),
                      g.items.end());
}

PropertyTreeLayout PropertyTreeLayout::stripped(PropertyTreeLayout layout)
{
    layout.removeItems([](Key key) {
        return isIdentityKey(key) || key == WIDGET_CONTROL_LINKMODE || Common::isChannelKey(key) ||
               isValueProperty(key);
    });
    return layout;
}

PropertyTreeLayout PropertyTreeLayout::strippedForSelection(PropertyTreeLayout layout, bool firstCaptionEditable,
                                                            bool secondCaptionEditable)
{
    // The caption tests return first, so the last check cannot remove an editable caption. With
    // the first flag true and the second false, ChannelCaption1 stays and ChannelCaption2 goes.
    layout.removeItems([=](Key key) {
        if (key == WidgetKey::ChannelCaption1)
            return !firstCaptionEditable;
        if (key == WidgetKey::ChannelCaption2)
            return !secondCaptionEditable;
        // Unlike stripped(), this does not test for the link mode or for channel keys in general.
        return isIdentityKey(key) || isValueProperty(key);
    });
    return layout;
}
