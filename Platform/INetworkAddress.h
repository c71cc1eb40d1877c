#pragma once

#include "Platform/AdapterEntry.h"

#include <functional>
#include <vector>

namespace Network {

// This PC's view of its own network: the adapters with their IPv4
// addresses, and a watcher thread that reports every change of the IPv4
// address table (and of the links) through one callback.
class INetworkAddress
{
public:
    using ChangeCallback = std::function<void()>;

    virtual ~INetworkAddress() = default;

    // Replaces the stored callback; an empty callback keeps the stored one.
    virtual void setChangeCallback(ChangeCallback callback) = 0;
    virtual void clearChangeCallback() = 0;
    // Starts the watcher thread; false, and nothing changes, while it runs
    // or when no thread could be started for it (isWatching tells which).
    virtual bool startWatcher() = 0;
    // Whether the watcher thread runs.
    virtual bool isWatching() const = 0;
    // Stops and joins the watcher thread; nothing when none runs. Never
    // from inside the callback.
    virtual void stopWatcher() = 0;
    // Appends one entry per IPv4 address of every adapter, in ascending
    // interface index; false, with nothing appended, when the adapters
    // cannot be listed.
    virtual bool enumerateAdapters(std::vector<AdapterEntry>& adapters) const = 0;
};

} // namespace Network
