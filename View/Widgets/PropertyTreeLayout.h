#pragma once

#include "Model/DictionaryType.h"

#include <functional>
#include <string>
#include <vector>

class PropertiesTreeItem;

// Which properties the property editor shows for a widget kind: groups (by
// group key) of items (by property key), in display order; an item may be
// shown under another display-name id than its key's own. The factories
// describe their trees this way; the property editor builds its item tree
// from it.
class PropertyTreeLayout
{
public:
    using Key = DictionaryType::Key;

    struct Item
    {
        Key key;
        std::string displayNameId; // empty: the key's own
        bool marked = false;       // the editor's model reads the mark
    };

    struct Group
    {
        Key groupKey;
        std::vector<Item> items;
    };

    // Appends a group; items are added to the last group.
    PropertyTreeLayout& group(Key groupKey);
    PropertyTreeLayout& item(Key key, const std::string& displayNameId = std::string());
    // Marks the last item.
    PropertyTreeLayout& marked();
    // One item for each child that `addChildren` appends to a tree item,
    // under the child's display name, in the child's order: the groups of
    // items the property tree itself defines, such as the control group's
    // key range (PropertiesTreeItem::addChildrenForKeyRange).
    PropertyTreeLayout& itemsOf(void (*addChildren)(PropertiesTreeItem* parent));
    // Appends the caption group (visible, text, font, colour, position,
    // alignment, margin), or the value caption's group.
    PropertyTreeLayout& labelGroup();
    PropertyTreeLayout& valueLabelGroup();
    // Appends the scale group of a slider or meter (position, width, colour,
    // whether the values show, their font and colour).
    PropertyTreeLayout& scaleGroup();
    const std::vector<Group>& groups() const { return m_groups; }
    // Every item key, group by group.
    std::vector<Key> keys() const;
    // Removes every item the predicate answers true for; groups stay.
    void removeItems(const std::function<bool(Key)>& remove);

    // What several widgets can share: without the general name and type, the
    // model, device identifier, address and link mode, the channel captions
    // and every value property.
    static PropertyTreeLayout stripped(PropertyTreeLayout layout);
    // For a selection: without name, type, model, device identifier, address
    // and value properties; the first and second channel captions stay only
    // when the selection allows editing them together; link mode stays.
    static PropertyTreeLayout strippedForSelection(PropertyTreeLayout layout, bool firstCaptionEditable,
                                                   bool secondCaptionEditable);

private:
    std::vector<Group> m_groups;
};
