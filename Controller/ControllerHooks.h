#pragma once

#include "Model/DictionaryType.h"

#include <functional>
#include <string>

// The functions that code above the controller core installs into it
// (through the core or its facade).
namespace ControllerHooks {

// Where an opened project's communication start goes: the gate is handed the
// start and runs it when its owner is ready.
using CommunicationStartGate = std::function<void(std::function<void()> start)>;

// The master style's file writer and reader (editor role).
using StyleFileExport = std::function<bool(const std::string& path, const DictionaryTypeList& styles)>;
using StyleFileImport = std::function<bool(const std::string& path, std::string& message, DictionaryTypeList& styles)>;

} // namespace ControllerHooks
