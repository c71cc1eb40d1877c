#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

// An ordered list of observers that are not owned, without duplicates,
// guarded by a lock of its own so that any thread may add, remove and
// notify.
template <class Observer>
class ObserverList
{
public:
    // Appends the observer unless it is listed already; null is ignored.
    void add(Observer* observer)
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
            m_observers.push_back(observer);
    }

    // Removes the observer; nothing when it is not listed. While a held walk
    // runs on another thread, waits until that walk has returned.
    void remove(Observer* observer)
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        const auto found = std::find(m_observers.begin(), m_observers.end(), observer);
        if (found != m_observers.end())
            m_observers.erase(found);
    }

    bool contains(Observer* observer) const
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
    }

    std::vector<Observer*> snapshot() const
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return m_observers;
    }

    // Calls `call` on every observer of a copy taken first, in list order,
    // without the lock: an observer may add or remove observers meanwhile,
    // which does not change the walk.
    template <class Call>
    void forEach(Call call) const
    {
        for (Observer* observer : snapshot())
            call(*observer);
    }

    // Like forEach, but skips an observer that was removed after the copy.
    template <class Call>
    void forEachStillListed(Call call) const
    {
        for (Observer* observer : snapshot()) {
            if (contains(observer))
                call(*observer);
        }
    }

    // Walks a copy with the lock held, skipping observers removed meanwhile
    // (by the observers themselves, on this thread). A removal on another
    // thread waits for the walk, so a removed observer is never called.
    template <class Call>
    void forEachHeld(Call call) const
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        const std::vector<Observer*> copy = m_observers;
        for (Observer* observer : copy) {
            if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
                call(*observer);
        }
    }

private:
    mutable std::recursive_mutex m_lock;
    std::vector<Observer*> m_observers;
};
