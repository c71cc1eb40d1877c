#pragma once

#include "DeviceSpec/ParamQuery.h"

#include <string>

// Fills a parameter's address template ("KeyParamDeviceSpecAddress" of the
// query) with its channels and, for the two models that address parameters
// through the components of a design, with the component, snapshot,
// snapshot-group or link identifiers a dropped parameter carries. Each
// placeholder ("%x", "%y", "%cmpuid", "%id") is replaced at its first
// occurrence only, and only by a value that is not empty; a missing value
// leaves its placeholder.

// The component-addressed matrix processor and mixing engine.
constexpr const char* kComponentMatrixProcessor = "QJW7-D";
constexpr const char* kComponentMixingEngine = "ZGN7";

std::string expandCommandAddress(const std::string& model, const ParamQuery& query);
std::string expandAddressGeneric(const ParamQuery& query);
std::string expandAddressForMatrixProcessor(const ParamQuery& query);
std::string expandAddressForMixingEngine(const ParamQuery& query);
