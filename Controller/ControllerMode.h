#pragma once

#include <cstdint>

// The controller's mode: whether a file is open, and how it is shown.
namespace ControllerMode {
enum : std::int32_t {
    Initial = 0,
    NoFile = 1,            // the start page; nothing communicates
    Edit = 2,              // the editing application only
    OperateWindow = 3,     // a controller file in operation, in a window
    OperateFullScreen = 4  // the same, full screen
};
} // namespace ControllerMode
