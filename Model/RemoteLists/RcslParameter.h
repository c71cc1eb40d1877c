#pragma once

#include "Model/SchemaRecord.h"

#include <cstdint>

// The kind of a remotely controllable parameter. Read only: these records are
// never written.
class RcslParameter : public SchemaRecord<RcslParameter>
{
public:
    // 0 "HA_Gain" .. 11 "Mute Indicator"; 12 for any other kind, -1 unread.
    std::int32_t type = -1;

    static const XmlSchema<RcslParameter>& schema();
};
