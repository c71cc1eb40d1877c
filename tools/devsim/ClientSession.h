#pragma once

#include "tools/devsim/KmdpMeterStream.h"
#include "tools/devsim/MeterStream.h"

#include <map>
#include <string>

namespace devsim {

// Protocol state of one connection: its mode settings and its meters.
class ClientSession {
public:
    ClientSession(MeterStream meters, KmdpMeterStream kmdpMeters);

    // True when `kind` is a mode this device knows.
    static bool isModeKind(const std::string& kind);

    std::string mode(const std::string& kind) const;
    void setMode(const std::string& kind, const std::string& value);

    MeterStream& meters();
    // Meters streamed as KMDP datagrams to a UDP port of the peer.
    KmdpMeterStream& kmdpMeters();

private:
    std::map<std::string, std::string> modes_;
    MeterStream meters_;
    KmdpMeterStream kmdpMeters_;
};

} // namespace devsim
