#pragma once

#include "tools/devsim/CommandWords.h"
#include "tools/devsim/DeviceResponder.h"

#include <vector>

namespace devsim {

// The "event" commands of one kind of DAZ device (a conference telephone,
// a media player): answers them and keeps the state they change. The
// DeviceResponder asks its dialect first and falls back to its own event
// handling when the dialect does not take the event. Runs on the
// simulator's network thread only.
class DazEventDialect {
public:
    using Words = std::vector<CommandWords::Word>;

    virtual ~DazEventDialect() = default;

    // The arguments of "event ..." (the event name first); false when the
    // event is none of this dialect's.
    virtual bool answer(const Words& args, DeviceResponder::Response& response) = 0;
    // Takes over the state that a posted notification (all its words)
    // announces.
    virtual void absorb(const Words& words) = 0;
};

} // namespace devsim
