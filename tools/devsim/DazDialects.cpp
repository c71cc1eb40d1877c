#include "tools/devsim/DazDialects.h"

#include "tools/devsim/ZkConferenceDialect.h"

namespace devsim {

std::shared_ptr<DazEventDialect> DazDialects::make(const SimulatorOptions& options)
{
    switch (options.protocol) {
    case SimulatorProtocol::Zk:
        return std::make_shared<ZkConferenceDialect>();
    default:
        return nullptr;
    }
}

} // namespace devsim
