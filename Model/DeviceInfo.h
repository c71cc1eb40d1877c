#pragma once

#include "Model/SchemaRecord.h"

#include <cstdint>
#include <memory>
#include <string>

// One device of the project: its id, the model name that selects its family,
// and the name the designer gave it.
class DeviceInfo : public SchemaRecord<DeviceInfo>
{
public:
    std::uint32_t DevId = 0;
    std::string ModelName;
    std::int32_t Model = -1; // accepted on reading only; never written or copied
    std::string FriendlyName;
    // Run-time state kept by the controller under its project lock; never
    // read from or written to a file, and never copied.
    bool connected = false;
    bool emergency = false;

    std::string getModelName() const { return ModelName; }
    std::string getFriendlyName() const { return FriendlyName; }

    // A copy of the id and both names; the copy's Model is -1 and its
    // run-time flags are clear.
    std::unique_ptr<DeviceInfo> clone() const;

    static const XmlSchema<DeviceInfo>& schema();
};
