#include "DeviceSpec/AppearanceTree.h"

#include "Platform/DocumentNesting.h"

namespace Device {

namespace {

const std::string kLevelSeparator = "::";

} // namespace

bool AppearanceTree::addNode(const std::string& node)
{
    const std::vector<std::string> levels = splitLevels(node);
    if (levels.size() > Platform::maxDocumentNesting)
        return false;
    // Descend through the levels that exist; the first missing level and
    // every level after it are added as a new branch, built in place, whose
    // last level holds the node name.
    PropertyTree* at = &m_tree;
    std::size_t level = 0;
    for (; level < levels.size(); ++level) {
        const auto child = at->find(levels[level]);
        if (child == at->not_found())
            break;
        at = &child->second;
    }
    if (level == levels.size())
        return true;
    for (; level < levels.size(); ++level)
        at = &at->push_back({levels[level], PropertyTree()})->second;
    at->data() = node;
    return true;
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

} // namespace Device
