#pragma once

#include "Model/RemoteLists/RcslData.h"
#include "Model/RemoteLists/RcslDevice.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <vector>

// A remote-control list document (its root element): the device it is for
// and its entries in document order. Read only.
class RcslRoot : public SchemaRecord<RcslRoot>
{
public:
    std::int32_t version = 0;
    Owned<RcslDevice> Device;
    std::vector<Owned<RcslData>> Data;

    // 0 without a device record.
    std::int32_t getDeviceUnitId() const { return Device ? Device->unitid : 0; }

    static const XmlSchema<RcslRoot>& schema();
};
