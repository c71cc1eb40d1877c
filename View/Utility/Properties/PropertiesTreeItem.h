#pragma once

#include "Model/DictionaryType.h"
#include "View/Utility/Properties/AbstractTreeItem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One row of the property editor's tree: a property key (or a group key,
// or 1 for the root), the catalogue id shown in the first column, and which
// value of the key the row edits. An item owns its children.
class PropertiesTreeItem : public AbstractTreeItem
{
public:
    using Key = DictionaryType::Key;
    static constexpr Key rootKey = 1;

    ~PropertiesTreeItem() override;

    // A new item under the parent, not in its children; the display name is
    // the key's own when none is given.
    static std::unique_ptr<PropertiesTreeItem> create(Key key, PropertiesTreeItem* parent,
                                                      const std::optional<std::string>& displayNameId = {});
    // A new item appended to the parent's children.
    static PropertiesTreeItem* addChild(PropertiesTreeItem* parent, Key key,
                                        const std::optional<std::string>& displayNameId = {});
    // A new item right after the parent's first child with the key to
    // follow; null, creating nothing, when there is no such child.
    static PropertiesTreeItem* insertChild(PropertiesTreeItem* parent, Key key, Key keyToFollow);
    // One child for each channel key.
    static void addChildrenForKeyRange(PropertiesTreeItem* parent);

    void appendChild(std::unique_ptr<PropertiesTreeItem> item);

    virtual bool isNameColumn(int column) const { return column == 0; }
    virtual bool isValueColumn(int column) const { return column == 1; }

    PropertiesTreeItem* child(int row) const;
    int childCount() const { return static_cast<int>(m_children.size()); }
    int columnCount() const { return 2; }
    // The index among the parent's children; 0 without parent.
    int row() const;
    PropertiesTreeItem* parent() const { return m_parent; }

    Key key() const { return m_key; }
    const std::string& displayNameId() const { return m_displayNameId; }
    int valueIndex() const { return m_valueIndex; }
    void setValueIndex(int index) { m_valueIndex = index; }
    // A further number, 0 unless set; 1 marks an item its widget kind's
    // tree marked.
    int extra() const { return m_extra; }
    void setExtra(int value) { m_extra = value; }

    PropertiesTreeItem* findItemByKeyPath(const std::vector<Key>& keys) const;
    void removeItemByKeyPath(const std::vector<Key>& keys);
    // Removes every leaf whose key is not listed; items with children stay.
    void keepOnlyKeys(const std::vector<Key>& keys);
    // Removes the direct children that have no children.
    void removeEmptyGroups();

private:
    PropertiesTreeItem(Key key, PropertiesTreeItem* parent, std::string displayNameId);

    std::vector<std::unique_ptr<PropertiesTreeItem>> m_children;
    PropertiesTreeItem* m_parent;
    Key m_key;
    std::string m_displayNameId;
    int m_valueIndex = 0;
    int m_extra = 0;
};
