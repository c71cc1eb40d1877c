/*
 * Builds, searches and trims the tree of property rows. Ownership runs downwards through
 * m_children, while m_parent is a plain pointer back up that row and removeItemByKeyPath depend
 * on. create only sets the parent pointer; addChild, insertChild and appendChild also put the item
 * into the list. Removing an item destroys everything below it, so pointers handed out earlier for
 * that subtree must not be used afterwards.
 */
#include "View/Utility/Properties/PropertiesTreeItem.h"

#include "Model/PropertyKeyTable.h"

#include <algorithm>

PropertiesTreeItem::PropertiesTreeItem(Key key, PropertiesTreeItem* parent, std::string displayNameId)
    : m_parent(parent)
    , m_key(key)
    , m_displayNameId(std::move(displayNameId))
{
}

PropertiesTreeItem::~PropertiesTreeItem() = default;

std::unique_ptr<PropertiesTreeItem> PropertiesTreeItem::create(Key key, PropertiesTreeItem* parent,
                                                               const std::optional<std::string>& displayNameId)
{
    // The constructor is private, so std::make_unique could not call it. A name that is given but
    // empty is kept; only a missing one falls back to the key's name.
    return std::unique_ptr<PropertiesTreeItem>(
        new PropertiesTreeItem(key, parent, displayNameId ? *displayNameId : Common::propertyDisplayNameId(key)));
}

PropertiesTreeItem* PropertiesTreeItem::addChild(PropertiesTreeItem* parent, Key key,
                                                 const std::optional<std::string>& displayNameId)
{
    if (!parent)
        return nullptr;
    parent->appendChild(create(key, parent, displayNameId));
    // This points to the item on the heap, not to the vector's slot, so it stays valid when more
    // children are added.
    return parent->m_children.back().get();
}

PropertiesTreeItem* PropertiesTreeItem::insertChild(PropertiesTreeItem* parent, Key key, Key keyToFollow)
{
    if (!parent)
        return nullptr;
    auto& children = parent->m_children;
    const auto found = std::find_if(children.begin(), children.end(),
                                    [keyToFollow](const auto& child) { return child->m_key == keyToFollow; });
    if (found == children.end())
        return nullptr;
    // With children A and B and keyToFollow A, the new item takes row 1 and B moves to row 2.
    return children.insert(found + 1, create(key, parent))->get();
}

void PropertiesTreeItem::addChildrenForKeyRange(PropertiesTreeItem* parent)
{
    for (const Key key : {WIDGET_CONTROL_CHANNELX, WIDGET_CONTROL_CHANNELY, WIDGET_CONTROL_CHANNEL3})
        addChild(parent, key);
}

void PropertiesTreeItem::appendChild(std::unique_ptr<PropertiesTreeItem> item)
{
    if (!item)
        return;
    // The item may have been created under another parent or none; row and removal need the
    // pointer to match the list that holds it.
    item->m_parent = this;
    m_children.push_back(std::move(item));
}

PropertiesTreeItem* PropertiesTreeItem::child(int row) const
{
    return row >= 0 && row < childCount() ? m_children[static_cast<std::size_t>(row)].get() : nullptr;
}

int PropertiesTreeItem::row() const
{
    if (!m_parent)
        return 0;
    const auto& siblings = m_parent->m_children;
    const auto found =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; });
    // An item made by create with a parent but not yet appended is missing from the parent's list
    // and gets -1.
    return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
}

// Goes down one level per key, starting with this item's children, so its own key is not part of
// the path. From the root, {GROUP_LABEL, WIDGET_LABEL_TEXT} finds the group and then its text row.
// Where siblings share a key the first one is taken, and the search does not come back to try the
// others.
PropertiesTreeItem* PropertiesTreeItem::findItemByKeyPath(const std::vector<Key>& keys) const
{
    if (keys.empty())
        return nullptr;
    const PropertiesTreeItem* at = this;
    for (const Key key : keys) {
        const auto& children = at->m_children;
        const auto found =
            std::find_if(children.begin(), children.end(), [key](const auto& child) { return child->m_key == key; });
        if (found == children.end())
            return nullptr;
        at = found->get();
    }
    return const_cast<PropertiesTreeItem*>(at);
}

void PropertiesTreeItem::removeItemByKeyPath(const std::vector<Key>& keys)
{
    PropertiesTreeItem* item = findItemByKeyPath(keys);
    if (!item || !item->m_parent)
        return;
    auto& siblings = item->m_parent->m_children;
    // The match is by address because siblings may share a key. It cannot fail, as the item was
    // reached through this very list.
    siblings.erase(
        std::find_if(siblings.begin(), siblings.end(), [item](const auto& child) { return child.get() == item; }));
}

void PropertiesTreeItem::keepOnlyKeys(const std::vector<Key>& keys)
{
    // An item that has children stays, emptied or not; removeEmptyGroups
    // takes the empty ones away.
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [&keys](const auto& child) {
                                        // This is tested before the recursion, so a group that
                                        // loses its last leaf here still stays. A second call
                                        // would see it as a leaf and remove it unless its own key
                                        // is listed.
                                        if (!child->m_children.empty()) {
                                            child->keepOnlyKeys(keys);
                                            return false;
                                        }
                                        return std::find(keys.begin(), keys.end(), child->m_key) == keys.end();
                                    }),
                     m_children.end());
}

// Looks one level deep: a plain leaf directly under this item goes too, and an empty group further
// down stays. Call it after keepOnlyKeys, which may leave groups empty.
void PropertiesTreeItem::removeEmptyGroups()
{
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [](const auto& child) { return child->m_children.empty(); }),
                     m_children.end());
}
