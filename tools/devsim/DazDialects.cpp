/*
 * Chooses the event dialect from the settings: the Zk protocol takes precedence over a card, and
 * otherwise the card alone decides.
 */
#include "tools/devsim/DazDialects.h"

#include "tools/devsim/PlayerResponder.h"
#include "tools/devsim/ZkConferenceDialect.h"

namespace devsim {

std::unique_ptr<DazEventDialect> DazDialects::make(const DeviceResponder::Settings& settings, DeviceState& state)
{
    if (settings.protocol == SimulatorProtocol::Zk)
        return std::make_unique<ZkConferenceDialect>();
    return PlayerResponder::create(settings.card, state);
}

} // namespace devsim
