#pragma once

#include <boost/logic/tribool.hpp>

// What a button control reports to its touch handler: false = off (every
// bound parameter holds its off value, or the button is otherwise off),
// true = on, indeterminate = mixed.
using ButtonState = boost::logic::tribool;

// The touch states a button shows (WIDGET_BUTTONSTATE): which look it draws
// and whether it is held.
namespace ButtonTouchState {

constexpr const char* OnPressed = "OnPressed";
constexpr const char* OnReleased = "OnReleased";
constexpr const char* OffPressed = "OffPressed";
constexpr const char* OffReleased = "OffReleased";
constexpr const char* IndeterminatePressed = "IndeterminatePressed";
constexpr const char* IndeterminateReleased = "IndeterminateReleased";

} // namespace ButtonTouchState
