#pragma once

#include "DeviceSpec/SpecTypes.h"

#include <string>
#include <vector>

namespace Device {

// The nested node names of a model's parameters that are part of its
// appearance: "Input::Ch1::Gain" and "Input::Ch1::Mute" give the child Input
// holding Ch1, which holds the leaves Gain and Mute, each leaf holding its
// full node name as its value.
class AppearanceTree
{
public:
    // Adds the levels of `node` that are not yet in the tree. A node of more
    // than Platform::maxDocumentNesting levels is refused (false), like a
    // document nested that deep: the tree's copy and destruction recurse
    // once per level.
    bool addNode(const std::string& node);
    void clear();
    const PropertyTree& tree() const;

    // The levels of a node name, split at every "::"; empty levels stay. A
    // dot does not split a level.
    static std::vector<std::string> splitLevels(const std::string& node);

private:
    PropertyTree m_tree;
};

} // namespace Device
