#pragma once

#include "DeviceSpec/CSpecific.h"

#include <string>
#include <unordered_map>

namespace Device {

// The channel table of a category ("<category>.channel"): per named entry,
// the labels of the channels of an axis.
class CParamChannelTable : public CSpecific
{
public:
    CParamChannelTable(std::filesystem::path path, int format);

    void clear() override;

    bool hasTable(const std::string& name) const;
    // Appends the entry's "count_name" labels in order; nothing for an
    // unknown entry.
    void getCountNames(TextList& names, const std::string& name) const;
    // The entry's "table_size"; 0 when absent or for an unknown entry.
    int getTableSize(const std::string& name) const;

protected:
    bool parse(const PropertyTree& tree) override;

private:
    const PropertyTree* findEntry(const std::string& name) const;

    std::unordered_map<std::string, const PropertyTree*> m_entries;
};

} // namespace Device
