#pragma once

#include "Model/DictionaryType.h"

#include <string>

// Tests on widget type ids ("ID_RESSTR_WIDGETTYPE_SLIDER" and the like).
namespace Common {

// The widget type id at the top level of a widget dictionary; for a shape
// widget its shape kind instead, so that each shape kind has a style of its
// own. Empty when absent.
std::string widgetStyleType(const DictionaryType& widget);

// Equal ids match. Otherwise, when b is not a widget type id, a matches when
// its letters and digits (lower-cased) contain those of b; an empty b
// matches nothing.
bool isSameWidgetTypeName(const std::string& a, const std::string& b);

// Only the ASCII letters and digits of the text, lower-cased.
std::string normalizedTypeName(const std::string& text);

bool isDirectSetOrRecallButton(const std::string& widgetType);

// True for the on/off, recall and direct-set buttons and the slider, except
// on a touch-panel controller (type 2), where it is always false.
bool isNonTouchParameterWidget(const std::string& widgetType);

} // namespace Common
