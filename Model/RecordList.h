#pragma once

#include "Model/Owned.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// Operations on a list of owned records that carry ids, kept beside an order
// list of those ids. The two lists are independent: nothing requires them to
// agree.

// The first record whose id is `id`, or null.
template <class R, class Id, class IdOf>
R* findRecordById(const std::vector<Owned<R>>& records, Id id, IdOf idOf)
{
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const Owned<R>& record) { return record && idOf(*record) == id; });
    return it == records.end() ? nullptr : it->get();
}

// Removes the first record with the id and, independently, the first entry
// of the order list equal to it. Later duplicates stay.
template <class R, class Id, class IdOf>
void removeRecordById(std::vector<Owned<R>>& records, std::vector<Id>& order, Id id, IdOf idOf)
{
    const auto record = std::find_if(records.begin(), records.end(),
                                     [&](const Owned<R>& held) { return held && idOf(*held) == id; });
    if (record != records.end())
        records.erase(record);
    const auto entry = std::find(order.begin(), order.end(), id);
    if (entry != order.end())
        order.erase(entry);
}

// The records in the order the order list gives (each id takes the first
// record with that id not taken yet; ids without a record are skipped),
// followed by the records the order list misses, in list order. Every record
// appears exactly once.
template <class R, class Id, class IdOf>
std::vector<const R*> recordsInOrder(const std::vector<Owned<R>>& records, const std::vector<Id>& order, IdOf idOf)
{
    std::vector<const R*> ordered;
    std::vector<bool> taken(records.size(), false);
    for (const Id& id : order) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (!taken[i] && records[i] && idOf(*records[i]) == id) {
                taken[i] = true;
                ordered.push_back(records[i].get());
                break;
            }
        }
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!taken[i] && records[i])
            ordered.push_back(records[i].get());
    }
    return ordered;
}
