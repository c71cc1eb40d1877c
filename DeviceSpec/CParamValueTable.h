#pragma once

#include "DeviceSpec/CSpecific.h"
#include "DeviceSpec/ValueTableRecord.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace Device {

// The value table of a category ("<category>.value"): per named entry, how a
// parameter's raw device values map to view positions and display texts, its
// unit and its coefficient maps. An entry that does not exist answers like an
// empty one.
class CParamValueTable : public CSpecific
{
public:
    CParamValueTable(std::filesystem::path path, int format);

    void clear() override;

    // Reads (or, for calculated entries, generates) the lists and maps of the
    // named entry. False when the entry's format is missing or unknown, its
    // lists are missing or bad, or "scale_a" ends up empty.
    bool readTable(const std::string& name);

    bool hasEntry(const std::string& name) const;
    std::string getMeans(const std::string& name) const;
    std::string getUnit(const std::string& name) const;
    // The only character of "si_prefix", or '\0' when it is not one character.
    char getSiPrefix(const std::string& name) const;
    int getIndexSize(const std::string& name) const;
    int getViewSize(const std::string& name) const;

    const IntegerList& getContactValues(const std::string& name) const;
    const TextList& getPhysicalValues(const std::string& name) const;
    const CoefficientMap& getScaleAMap(const std::string& name) const;
    const CoefficientMap& getScaleBMap(const std::string& name) const;
    const CoefficientMap& getScaleCMap(const std::string& name) const;

    // The device value or display text at a view position; nothing for a
    // position outside the list.
    std::optional<std::int32_t> findContactValueAt(const std::string& name, std::size_t index) const;
    std::optional<std::string> findPhysicalValueAt(const std::string& name, std::size_t index) const;

    // For an "Input" entry: the display text (unit appended) that a typed or
    // received value text selects; empty when it selects none or the entry
    // is not an "Input" entry.
    std::string translateValue(const std::string& name, const std::string& value) const;
    // The position in the display texts that the value text selects, or -1.
    int getInputIndex(const std::string& name, const std::string& value) const;

protected:
    bool parse(const PropertyTree& tree) override;

private:
    const PropertyTree* findEntry(const std::string& name) const;
    const ValueTableRecord* findRecord(const std::string& name) const;
    std::string entryText(const std::string& name, const char* member) const;
    int entrySize(const std::string& name, const char* member) const;

    bool readListedValues(const std::string& name, const PropertyTree& entry, ValueTableRecord& record) const;
    static bool readCalculatedValues(const std::string& name, ValueTableRecord& record);
    static bool readScales(const std::string& name, const PropertyTree& entry, ValueTableRecord& record);

    std::unordered_map<std::string, const PropertyTree*> m_entries;
    std::map<std::string, ValueTableRecord> m_records;
};

} // namespace Device
