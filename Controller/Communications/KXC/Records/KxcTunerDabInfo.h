/*
 * Holds the DAB state that the tuner play information shows: the service label goes into its main
 * text, the programme type and dls into its sub text.
 */
#pragma once

#include "Model/BaseJSON.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace TRLN_Communications {

// The "dab" object of the tuner play information.
class KxcTunerDabInfo : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    // Compares all seven fields, so a new dls text alone makes two objects differ.
    bool operator==(const KxcTunerDabInfo& other) const
    {
        return std::tie(preset, id, status, serviceLabel, programType, dls, freq)
               == std::tie(other.preset, other.id, other.status, other.serviceLabel, other.programType, other.dls,
                           other.freq);
    }

    std::int32_t preset = 0;
    std::int32_t id = 0;
    std::string status;
    std::string serviceLabel;
    std::string programType;
    std::string dls;
    std::int32_t freq = 0;
};

} // namespace TRLN_Communications
