#pragma once

// The base of the items of the property editor's trees.
class AbstractTreeItem
{
public:
    virtual ~AbstractTreeItem() = default;
};
