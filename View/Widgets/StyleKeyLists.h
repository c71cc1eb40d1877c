#pragma once

#include "Model/DictionaryType.h"

#include <initializer_list>
#include <vector>

// The property keys a master style may set, by group; each list is built
// once on first use and kept for the run. GUI thread.
namespace StyleKeyLists {

using KeyList = std::vector<DictionaryType::Key>;

// A widget kind's own style keys followed by the keys of the shared groups
// it has (for example &labelStyleKeys()), in that order.
KeyList withGroups(KeyList own, std::initializer_list<const KeyList*> groups);

const KeyList& labelStyleKeys();
const KeyList& valueLabelStyleKeys();
const KeyList& scaleStyleKeys();
const KeyList& textStyleKeys();
// The outline, background and effect keys of a shaped widget (the start of
// commonStyleKeys).
const KeyList& outlineStyleKeys();
// outlineStyleKeys, textStyleKeys, labelStyleKeys.
const KeyList& commonStyleKeys();
// commonStyleKeys, then the off state and the button state.
const KeyList& buttonStyleKeys();

} // namespace StyleKeyLists
