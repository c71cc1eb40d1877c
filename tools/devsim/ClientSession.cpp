/*
 * Holds per-connection state: each session starts from a copy of one shared table of default
 * modes, and changes through setMode() touch only that copy.
 */
#include "tools/devsim/ClientSession.h"

#include <utility>

namespace devsim {

namespace {

const std::map<std::string, std::string>& initialModes()
{
    static const std::map<std::string, std::string> modes{
        {"encoding", "utf8"},
        {"keepalive", "0"},
        {"valuetype", "raw"},
        {"sstype", "number"},
        {"resolution", "normal"},
    };
    return modes;
}

} // namespace

ClientSession::ClientSession(MeterStream meters, KmdpMeterStream kmdpMeters)
    : modes_(initialModes())
    , meters_(std::move(meters))
    , kmdpMeters_(std::move(kmdpMeters))
{
}

// Asks the table of defaults, not the session, so a kind added by setMode() does not become known.
bool ClientSession::isModeKind(const std::string& kind)
{
    return initialModes().count(kind) != 0;
}

std::string ClientSession::mode(const std::string& kind) const
{
    const auto found = modes_.find(kind);
    // An unset kind reads as an empty string.
    return found == modes_.end() ? std::string() : found->second;
}

void ClientSession::setMode(const std::string& kind, const std::string& value)
{
    modes_[kind] = value;
}

MeterStream& ClientSession::meters()
{
    return meters_;
}

KmdpMeterStream& ClientSession::kmdpMeters()
{
    return kmdpMeters_;
}

} // namespace devsim
