/*
 * Reads a category's value tables into records and answers look-ups by entry name. parse notes a
 * pointer to an entry's tree node and then has readTable build its record: lists that are read
 * from the entry or calculated from its name, three coefficient maps and, for an "Input" entry, a
 * scale for value texts. Plain members such as the unit are still read from the tree on request,
 * while lists, maps and the scale come from the record. An entry can thus be known while its
 * record is missing, so the two look-ups are separate.
 */
#include "DeviceSpec/CParamValueTable.h"

#include "DeviceSpec/CalculatedTable.h"
#include "DeviceSpec/ErrorReport.h"
#include "DeviceSpec/IntegerText.h"

#include <boost/format.hpp>

#include <utility>

namespace Device {

namespace {

const char* const kInputMeans = "Input";

void reportBadItem(const std::string& name)
{
    reportError((boost::format("source type value could not be interpreted as target ( table : %1% )") % name).str());
}

// The items of a list member, or null when the member is missing or empty.
const PropertyTree* listMember(const PropertyTree& entry, const char* member)
{
    // empty() asks for child items, so a member that holds plain text instead of a list counts as
    // missing.
    const auto found = entry.find(member);
    if (found == entry.not_found() || found->second.empty())
        return nullptr;
    return &found->second;
}

// All or nothing: a value that does not parse is reported and empties the list, so no half-read
// list is kept. A missing list fails without a report.
bool readIntegerList(const std::string& name, const PropertyTree& entry, const char* member, IntegerList& values)
{
    const PropertyTree* items = listMember(entry, member);
    if (!items)
        return false;
    for (const auto& item : *items) {
        const auto value = IntegerText::parseMinusSigned(item.second.data());
        if (!value) {
            reportBadItem(name);
            values.clear();
            return false;
        }
        values.push_back(*value);
    }
    return true;
}

bool readTextList(const std::string& name, const PropertyTree& entry, const char* member, TextList& texts)
{
    const PropertyTree* items = listMember(entry, member);
    if (!items)
        return false;
    for (const auto& item : *items) {
        // Lists are read by position, so leaving out an empty text would move the later texts to
        // other positions; the whole list is given up instead.
        if (item.second.data().empty()) {
            reportBadItem(name);
            texts.clear();
            return false;
        }
        texts.push_back(item.second.data());
    }
    return true;
}

// Fills `map` from the items ("step", "text") of a coefficient list; a bad
// item is reported and leaves the map empty. An equal step keeps the first
// text.
void readCoefficients(const std::string& name, const PropertyTree& entry, const char* member, CoefficientMap& map)
{
    const PropertyTree* items = listMember(entry, member);
    if (!items)
        return;
    for (const auto& item : *items) {
        const auto stepMember = item.second.find("step");
        const auto step = stepMember == item.second.not_found()
                              ? std::nullopt
                              : IntegerText::parseMember(stepMember->second.data());
        const std::string text = item.second.get<std::string>("text", std::string());
        // -1 is refused as a step, just like a missing or unreadable one.
        if (!step || *step == -1 || text.empty()) {
            reportBadItem(name);
            map.clear();
            return;
        }
        map.emplace(*step, text);
    }
}

} // namespace

CParamValueTable::CParamValueTable(std::filesystem::path path, int format)
    : CSpecific(std::move(path), format)
{
}

void CParamValueTable::clear()
{
    m_records.clear();
    m_entries.clear();
    CSpecific::clear();
}

bool CParamValueTable::parse(const PropertyTree& tree)
{
    bool allRead = true;
    const auto readEntry = [this, &allRead](const std::string& name, const PropertyTree& entry) {
        // Must be set before readTable, which finds the entry by name.
        m_entries[name] = &entry;
        // readTable stands first so that it runs even after an earlier entry has failed; with the
        // operands swapped, the first failure would leave the later entries without records.
        allRead = readTable(name) && allRead;
    };
    const bool hasDevice = visitTableEntries(tree, readEntry);
    // One bad entry makes the whole parse fail, although the records made so far are still stored.
    return hasDevice && !m_entries.empty() && allRead;
}

bool CParamValueTable::readTable(const std::string& name)
{
    const PropertyTree* entry = findEntry(name);
    if (!entry)
        return false;
    const std::string type = entry->get<std::string>("format.type", std::string());
    // The type is compared as spelled here; a different text ends the read before a record is
    // made, so an earlier record of that name stays.
    if (type != "table" && type != "calcuration")
        return false;
    ValueTableRecord record;
    bool read = type == "table" ? readListedValues(name, *entry, record) : readCalculatedValues(name, record);
    // Scales are read even when the lists failed, as readScales is the left operand.
    read = readScales(name, *entry, record) && read;
    // Comes after the lists, because the input scale is built from the display texts.
    if (entryText(name, "means") == kInputMeans)
        record.input = InputScale::build(record.physicalValues, entryText(name, "unit"));
    // Stored even after a failed read, so the parts that did succeed can be queried.
    m_records[name] = std::move(record);
    return read;
}

bool CParamValueTable::readListedValues(const std::string& name, const PropertyTree& entry,
                                        ValueTableRecord& record) const
{
    const bool contacts = readIntegerList(name, entry, "viewpos_contact", record.contactValues);
    const bool texts = readTextList(name, entry, "viewpos_physical", record.physicalValues);
    return contacts && texts;
}

bool CParamValueTable::readCalculatedValues(const std::string& name, ValueTableRecord& record)
{
    // The lists depend on the entry name alone; nothing of the tree entry is used.
    record.contactValues = CalculatedTable::contactValues(name);
    record.physicalValues = CalculatedTable::physicalValues(name);
    return !record.contactValues.empty() && !record.physicalValues.empty();
}

bool CParamValueTable::readScales(const std::string& name, const PropertyTree& entry, ValueTableRecord& record)
{
    readCoefficients(name, entry, "scale_a", record.scaleA);
    readCoefficients(name, entry, "scale_b", record.scaleB);
    readCoefficients(name, entry, "scale_c", record.scaleC);
    // Only the first map is required; the other two may be empty.
    return !record.scaleA.empty();
}

bool CParamValueTable::hasEntry(const std::string& name) const
{
    return findEntry(name) != nullptr;
}

std::string CParamValueTable::getMeans(const std::string& name) const
{
    return entryText(name, "means");
}

std::string CParamValueTable::getUnit(const std::string& name) const
{
    return entryText(name, "unit");
}

char CParamValueTable::getSiPrefix(const std::string& name) const
{
    const std::string prefix = entryText(name, "si_prefix");
    return prefix.size() == 1 ? prefix.front() : '\0';
}

int CParamValueTable::getIndexSize(const std::string& name) const
{
    return entrySize(name, "index_size");
}

int CParamValueTable::getViewSize(const std::string& name) const
{
    return entrySize(name, "viewpos_size");
}

const IntegerList& CParamValueTable::getContactValues(const std::string& name) const
{
    const ValueTableRecord* record = findRecord(name);
    // The reference leads into m_records, so it is good only until clear or a new readTable for
    // this name.
    return record ? record->contactValues : emptyIntegers();
}

const TextList& CParamValueTable::getPhysicalValues(const std::string& name) const
{
    const ValueTableRecord* record = findRecord(name);
    return record ? record->physicalValues : emptyTexts();
}

const CoefficientMap& CParamValueTable::getScaleAMap(const std::string& name) const
{
    const ValueTableRecord* record = findRecord(name);
    return record ? record->scaleA : emptyCoefficients();
}

const CoefficientMap& CParamValueTable::getScaleBMap(const std::string& name) const
{
    const ValueTableRecord* record = findRecord(name);
    return record ? record->scaleB : emptyCoefficients();
}

const CoefficientMap& CParamValueTable::getScaleCMap(const std::string& name) const
{
    const ValueTableRecord* record = findRecord(name);
    return record ? record->scaleC : emptyCoefficients();
}

std::optional<std::int32_t> CParamValueTable::findContactValueAt(const std::string& name, std::size_t index) const
{
    const IntegerList& values = getContactValues(name);
    if (index >= values.size())
        return std::nullopt;
    return values[index];
}

std::optional<std::string> CParamValueTable::findPhysicalValueAt(const std::string& name, std::size_t index) const
{
    const TextList& texts = getPhysicalValues(name);
    if (index >= texts.size())
        return std::nullopt;
    return texts[index];
}

std::string CParamValueTable::translateValue(const std::string& name, const std::string& value) const
{
    // Entries of another kind get no scale in readTable, so they are turned away before the
    // search.
    if (getMeans(name) != kInputMeans)
        return std::string();
    const int position = getInputIndex(name, value);
    if (position < 0)
        return std::string();
    const std::optional<std::string> text = findPhysicalValueAt(name, static_cast<std::size_t>(position));
    // The unit follows without a space: text "20" with unit "ms" gives "20ms".
    return text ? *text + getUnit(name) : std::string();
}

int CParamValueTable::getInputIndex(const std::string& name, const std::string& value) const
{
    const ValueTableRecord* record = findRecord(name);
    if (!record)
        return -1;
    return record->input.indexOf(value, getUnit(name), getSiPrefix(name));
}

const PropertyTree* CParamValueTable::findEntry(const std::string& name) const
{
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : found->second;
}

const ValueTableRecord* CParamValueTable::findRecord(const std::string& name) const
{
    const auto found = m_records.find(name);
    return found == m_records.end() ? nullptr : &found->second;
}

std::string CParamValueTable::entryText(const std::string& name, const char* member) const
{
    const PropertyTree* entry = findEntry(name);
    if (!entry)
        return std::string();
    // find takes the name as one direct member; a dot in it does not step down a level as it does
    // in get.
    const auto found = entry->find(member);
    return found == entry->not_found() ? std::string() : found->second.data();
}

int CParamValueTable::entrySize(const std::string& name, const char* member) const
{
    // A missing member and text that is no number both end as 0.
    return IntegerText::parseMember(entryText(name, member)).value_or(0);
}

} // namespace Device
