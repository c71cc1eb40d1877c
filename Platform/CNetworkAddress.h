#pragma once

#include "Platform/INetworkAddress.h"

#include <mutex>

#include <boost/thread/thread.hpp>

namespace Network {

// The Linux network-address watcher: the adapter list comes from
// getifaddrs (loopback included), the watcher thread waits on a netlink
// route socket subscribed to the IPv4 address group together with an
// eventfd that stops it. Both descriptors are created before the thread
// starts, so a stop that follows a start at once always ends the thread and
// a change right after the start is reported.
class CNetworkAddress : public INetworkAddress
{
public:
    CNetworkAddress() = default;
    CNetworkAddress(const CNetworkAddress&) = delete;
    CNetworkAddress& operator=(const CNetworkAddress&) = delete;
    ~CNetworkAddress() override;

    void setChangeCallback(ChangeCallback callback) override;
    void clearChangeCallback() override;
    bool startWatcher() override;
    bool isWatching() const override;
    void stopWatcher() override;
    bool enumerateAdapters(std::vector<AdapterEntry>& adapters) const override;

private:
    // The watcher thread; owns `routeSocket` (may be -1: opened again later).
    void watchAddressChanges(int routeSocket, int stopEvent);
    // Calls the callback under the callback lock, so that a replacement
    // never overlaps a call.
    void reportChange();

    std::mutex m_callbackLock;
    ChangeCallback m_callback;
    boost::thread m_watcherThread;
    int m_stopEvent = -1;
};

} // namespace Network
