#pragma once

#include "Controller/Communications/Transport/RequestRole.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace TRLN_Communications {

// The requests waiting for a device's sending side, oldest first, with the
// memory they take counted and bounded. Not locked: its owner guards it.
//
// A value (RequestRole::Value) replaces the value for the same parameter
// that waits already: the older one leaves the queue and the newer one
// waits at the end, as any request made now does. What is sent is thus
// always the requests in the order they were made, less the values a newer
// one replaced: a value never overtakes a request made before it, so the
// order between parameters, and between values and actions, stays the
// order the operator made them in, and the last value set for each
// parameter is the one sent. A read (RequestRole::Read) already waiting
// makes the same read superfluous. Every action waits.
//
// What an entry costs is the memory it really takes: its list node, the
// heap blocks of the request's strings and, for a value or a read, its
// index node, each as the block the allocator hands out for it. A request
// whose entry would take the whole beyond the bound is refused and nothing
// changes.
//
// Request is a movable record with
//   std::string_view indexKey(RequestRole role) const: the parameter of a
//     value, the question of a read; a view into the request's own strings;
//   strings() const: a range of pointers to the strings it holds.
template <class Request>
class WaitingRequests
{
public:
    enum class Outcome {
        Added,
        Replaced,       // a value that took the place of the one waiting for its parameter
        AlreadyWaiting, // a read asked already; nothing added
        OverBound,      // refused: it would take the whole beyond the bound
    };

    explicit WaitingRequests(std::size_t maxCost)
        : m_maxCost(maxCost)
    {
    }

    WaitingRequests(const WaitingRequests&) = delete;
    WaitingRequests& operator=(const WaitingRequests&) = delete;

    Outcome push(RequestRole role, Request request)
    {
        const bool indexed = role != RequestRole::Action;
        typename Index::iterator older = m_index.end();
        if (indexed) {
            older = m_index.find(IndexKey{role, request.indexKey(role)});
            if (older != m_index.end() && role == RequestRole::Read)
                return Outcome::AlreadyWaiting;
        }
        std::size_t cost = kListNodeCost + (indexed ? kIndexNodeCost : 0);
        for (const std::string* text : request.strings())
            cost += stringCost(*text);
        const bool replacing = older != m_index.end();
        const std::size_t freed = replacing ? older->second->cost : 0;
        if (cost > m_maxCost - (m_cost - freed))
            return Outcome::OverBound;
        if (replacing)
            erase(older);
        m_entries.push_back(Entry{std::move(request), role, cost});
        m_cost += cost;
        if (indexed) {
            const auto entry = std::prev(m_entries.end());
            m_index.emplace(IndexKey{role, entry->request.indexKey(role)}, entry);
        }
        return replacing ? Outcome::Replaced : Outcome::Added;
    }

    // Takes the oldest request out; none when nothing waits.
    std::optional<Request> take()
    {
        if (m_entries.empty())
            return std::nullopt;
        Entry& oldest = m_entries.front();
        if (oldest.role != RequestRole::Action)
            m_index.erase(IndexKey{oldest.role, oldest.request.indexKey(oldest.role)});
        m_cost -= oldest.cost;
        std::optional<Request> request(std::move(oldest.request));
        m_entries.pop_front();
        return request;
    }

    void clear()
    {
        m_index.clear();
        m_entries.clear();
        m_cost = 0;
    }

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    // The memory the waiting requests take, as counted against the bound.
    std::size_t cost() const { return m_cost; }

    // The block the allocator (glibc's malloc) hands out for `bytes`: a
    // size word in front, rounded up to two words, never below four.
    static constexpr std::size_t heapBlock(std::size_t bytes)
    {
        constexpr std::size_t word = sizeof(std::size_t);
        return std::max(4 * word, (bytes + word + 2 * word - 1) / (2 * word) * (2 * word));
    }

    // The heap block of a string; none for a short text kept inside the
    // string itself.
    static std::size_t stringCost(const std::string& text)
    {
        const char* inside = reinterpret_cast<const char*>(&text);
        if (text.data() >= inside && text.data() < inside + sizeof text)
            return 0;
        return heapBlock(text.capacity() + 1);
    }

private:
    struct Entry
    {
        Request request;
        RequestRole role;
        std::size_t cost;
    };
    using List = std::list<Entry>;
    // Values and reads are looked up apart: a parameter and a question are
    // never the same thing, whatever their texts.
    using IndexKey = std::pair<RequestRole, std::string_view>;
    using Index = std::map<IndexKey, typename List::iterator>;

    // The nodes add the links of a doubly linked list and of a red-black
    // tree (a colour and three pointers) to what they hold.
    static constexpr std::size_t kListNodeCost = heapBlock(2 * sizeof(void*) + sizeof(Entry));
    static constexpr std::size_t kIndexNodeCost = heapBlock(4 * sizeof(void*) + sizeof(typename Index::value_type));

    void erase(typename Index::iterator indexed)
    {
        const typename List::iterator entry = indexed->second;
        m_cost -= entry->cost;
        m_index.erase(indexed);
        m_entries.erase(entry);
    }

    const std::size_t m_maxCost;
    List m_entries;
    Index m_index;
    std::size_t m_cost = 0;
};

} // namespace TRLN_Communications
