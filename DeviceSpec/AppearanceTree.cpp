#include "DeviceSpec/AppearanceTree.h"

namespace Device {

namespace {

const std::string kLevelSeparator = "::";

} // namespace

void AppearanceTree::addNode(const std::string& node)
{
    insert(m_tree, splitLevels(node), 0, node);
}

void AppearanceTree::clear()
{
    m_tree.clear();
}

const PropertyTree& AppearanceTree::tree() const
{
    return m_tree;
}

std::vector<std::string> AppearanceTree::splitLevels(const std::string& node)
{
    std::vector<std::string> levels;
    std::size_t begin = 0;
    for (std::size_t at = node.find(kLevelSeparator); at != std::string::npos;
         at = node.find(kLevelSeparator, begin)) {
        levels.push_back(node.substr(begin, at - begin));
        begin = at + kLevelSeparator.size();
    }
    levels.push_back(node.substr(begin));
    return levels;
}

// Descends through the levels that exist; the first missing level gets the
// rest of the path as a new branch whose last level holds the node name.
void AppearanceTree::insert(PropertyTree& at, const std::vector<std::string>& levels, std::size_t level,
                            const std::string& node)
{
    if (level == levels.size())
        return;
    const auto child = at.find(levels[level]);
    if (child != at.not_found()) {
        insert(child->second, levels, level + 1, node);
        return;
    }
    PropertyTree branch;
    insert(branch, levels, level + 1, node);
    at.push_back({levels[level], branch.empty() ? PropertyTree(node) : branch});
}

} // namespace Device
