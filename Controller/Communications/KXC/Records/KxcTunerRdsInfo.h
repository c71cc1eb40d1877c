/*
 * Holds the RDS texts that the tuner play information joins into its sub text while FM is
 * selected.
 */
#pragma once

#include "Model/BaseJSON.h"

#include <string>
#include <tuple>

namespace TRLN_Communications {

// The "rds" object of the tuner play information.
class KxcTunerRdsInfo : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    // Compares all four texts, so a change in either radio text makes two objects differ.
    bool operator==(const KxcTunerRdsInfo& other) const
    {
        return std::tie(programType, programService, radioTextA, radioTextB)
               == std::tie(other.programType, other.programService, other.radioTextA, other.radioTextB);
    }

    std::string programType;
    std::string programService;
    std::string radioTextA;
    std::string radioTextB;
};

} // namespace TRLN_Communications
