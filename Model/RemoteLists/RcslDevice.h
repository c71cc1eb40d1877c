#pragma once

#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

// The device a remote-control list describes. Read only.
class RcslDevice : public SchemaRecord<RcslDevice>
{
public:
    std::string model;
    // Stored in hexadecimal ("1A" or "0x1a"); std::stoi's failures
    // (std::invalid_argument, std::out_of_range) end the read.
    std::int32_t unitid = 0;
    // The Device element's own text, set by RcslRoot once the element is read.
    std::string text;

    static const XmlSchema<RcslDevice>& schema();
};
