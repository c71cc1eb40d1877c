/*
 * Indexes the entries of a channel table by name and answers label and size requests from them.
 * parse fills m_entries with pointers into the tree it is given, so look-ups read that tree
 * directly and find nothing once clear has run. An unknown name gives no labels and size 0 instead
 * of an error.
 */
#include "DeviceSpec/CParamChannelTable.h"

#include "DeviceSpec/IntegerText.h"

#include <utility>

namespace Device {

CParamChannelTable::CParamChannelTable(std::filesystem::path path, int format)
    : CSpecific(std::move(path), format)
{
}

void CParamChannelTable::clear()
{
    m_entries.clear();
    CSpecific::clear();
}

bool CParamChannelTable::parse(const PropertyTree& tree)
{
    // A repeated name keeps only its last entry.
    const bool hasDevice = visitTableEntries(
        tree, [this](const std::string& name, const PropertyTree& entry) { m_entries[name] = &entry; });
    return hasDevice && !m_entries.empty();
}

bool CParamChannelTable::hasTable(const std::string& name) const
{
    return findEntry(name) != nullptr;
}

void CParamChannelTable::getCountNames(TextList& names, const std::string& name) const
{
    const PropertyTree* entry = findEntry(name);
    if (!entry)
        return;
    const auto labels = entry->find("count_name");
    if (labels == entry->not_found())
        return;
    for (const auto& label : labels->second)
        names.push_back(label.second.data());
}

int CParamChannelTable::getTableSize(const std::string& name) const
{
    const PropertyTree* entry = findEntry(name);
    if (!entry)
        return 0;
    // Text that parses to no number gives 0 as well.
    return IntegerText::parseMember(entry->get<std::string>("table_size", std::string())).value_or(0);
}

const PropertyTree* CParamChannelTable::findEntry(const std::string& name) const
{
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : found->second;
}

} // namespace Device
