#include "tools/devsim/FaultMode.h"

#include <array>
#include <utility>

namespace devsim {

namespace {

using NamedMode = std::pair<const char*, FaultMode>;

constexpr std::array<NamedMode, 11> kNames{{
    {"none", FaultMode::None},
    {"silence", FaultMode::Silence},
    {"slow", FaultMode::Slow},
    {"garbage", FaultMode::Garbage},
    {"overlong", FaultMode::Overlong},
    {"close", FaultMode::CloseOnAccept},
    {"close-after-line", FaultMode::CloseAfterFirstLine},
    {"refuse", FaultMode::Refuse},
    {"oversized", FaultMode::Oversized},
    {"wrong-length", FaultMode::WrongLength},
    {"close-mid-body", FaultMode::CloseMidBody},
}};

} // namespace

bool faultModeFromName(const std::string& name, FaultMode& mode)
{
    for (const auto& entry : kNames) {
        if (name == entry.first) {
            mode = entry.second;
            return true;
        }
    }
    return false;
}

std::string faultModeName(FaultMode mode)
{
    for (const auto& entry : kNames) {
        if (mode == entry.second)
            return entry.first;
    }
    return "none";
}

} // namespace devsim
