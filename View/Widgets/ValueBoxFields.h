#pragma once

#include "Model/DictionaryType.h"
#include "View/Widgets/PropertyTreeLayout.h"

#include <string>
#include <vector>

class ValueWidgetInfo;

// What the factories of the value display and the line edit share: the
// default dictionary, the design record's fields, the style keys and the
// property editor's tree. The two kinds differ in their type, the line
// edit's read-only switch and the touch panel's reduced tree.
namespace ValueBoxFields {

using Key = DictionaryType::Key;

// The defaults of the kind: a 2 x 1 cm dark box with light text "100".
DictionaryType defaults(const std::string& widgetType);
// The design's outline, background, text and value-display keys.
void readDesign(DictionaryType& properties, const ValueWidgetInfo& design);
void writeDesign(ValueWidgetInfo& design, const DictionaryType& properties);
// The outline, background, text and caption keys a master style keeps.
const std::vector<Key>& styleKeys();
// `withReadOnly`: the line edit's switch; `touchPanel`: the reduced tree
// with the display keys and without the caption.
PropertyTreeLayout propertyTree(bool withReadOnly, bool touchPanel);

} // namespace ValueBoxFields
