#pragma once

#include "tools/devsim/HttpResponder.h"
#include "tools/devsim/KxcReceiverResponder.h"

#include <cstddef>
#include <mutex>
#include <set>
#include <string>

// A KXC receiver unit of one to four zones and some of the sources its
// zones share ("cd", "tuner", "netusb"), answering only as such a unit can:
// its features list the zones and the inputs of the sources it has, and a
// request for a zone or a source it lacks is answered with an error code
// and changes nothing. What it has answers as the simulator's receiver of
// four zones does; a zone whose input is a source the unit lacks listens
// to "hdmi1". Another unit can take its place (replace), as when a unit is
// swapped at the same address.
class KxcUnitResponder : public devsim::HttpResponder
{
public:
    struct Unit
    {
        std::size_t zones = 2;
        std::set<std::string> sources = {"cd", "tuner", "netusb"};
    };

    KxcUnitResponder(std::string modelName, Unit unit);

    Answer answer(const std::string& method, const std::string& target, const std::string& body) override;

    // From now on the other unit answers.
    void replace(Unit unit);

private:
    void takeUnit(Unit unit);
    bool lacks(const std::string& target) const;
    std::string features() const;

    mutable std::mutex m_mutex;
    devsim::KxcReceiverResponder m_receiver;
    Unit m_unit;
};
