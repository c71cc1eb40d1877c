#pragma once

#include <cstdint>

// The value types under which the notification dictionaries of a media
// player carry its enumerated fields, so that a reader tells them from plain
// numbers. Any value the device sends is kept as it came.
enum EListInfoStatus : std::int32_t {};
enum EPlayInfoTemplate : std::int32_t {};
enum EPlaybackStatus : std::int32_t {};
enum ETransportTemplate : std::int32_t {};
