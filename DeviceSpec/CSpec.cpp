/*
 * Indexes the parameters, meters and snapshots of a model's specification file and answers
 * questions about them by address or by node. parse collects pointers into the tree in three
 * indexes: by exact key text, by identifier and by node. A key first passes through the range
 * starts of its identifier or node, so an address inside a range finds the entry that opens it;
 * toInternalKey and toNodeKey use the same starts to move between the two forms. Value and channel
 * questions take a table name from the entry and ask the attached tables, which may be null.
 */
#include "DeviceSpec/CSpec.h"

#include "DeviceSpec/CParamChannelTable.h"
#include "DeviceSpec/CParamValueTable.h"
#include "DeviceSpec/ErrorReport.h"
#include "DeviceSpec/IntegerText.h"

#include <boost/format.hpp>

#include <algorithm>
#include <system_error>

namespace Device {

namespace {

// "<identifier>/adr_x:<x>/adr_y:<y>", built by concatenation: a device
// value's table look-up builds one for every notification.
std::string entryKey(const std::string& identifier, std::int32_t x, std::int32_t y)
{
    // Stored and looked-up keys both come from here, so their texts match exactly. An axis without
    // an address shows as -1: "gain/adr_x:0/adr_y:-1".
    return identifier + "/adr_x:" + std::to_string(x) + "/adr_y:" + std::to_string(y);
}

// Distinct range starts read from `member` of the entries in [begin, end),
// ascending. An entry without the member (or with -1) adds `implicitStart`
// when nothing was collected yet and it spans channels on the axis.
template <typename Iterator>
std::vector<std::int32_t> collectStarts(Iterator begin, Iterator end, const char* member, const EntryAxis& axis,
                                        std::int32_t implicitStart)
{
    std::vector<std::int32_t> starts;
    for (auto it = begin; it != end; ++it) {
        const SpecEntry entry(it->second);
        // Entries are taken in index order. The implicit start is used at most once, and only
        // ahead of explicit ones; values below -1 are ignored.
        const std::int32_t start = entry.integerOr(member, -1);
        const bool add = start >= 0 ? std::find(starts.begin(), starts.end(), start) == starts.end()
                                    : start == -1 && starts.empty() && entry.hasChannels(axis);
        if (add)
            starts.push_back(start >= 0 ? start : implicitStart);
    }
    // coveringStart searches by halves and needs ascending order. Read starts of 64, 0 and 64
    // become {0, 64}.
    std::sort(starts.begin(), starts.end());
    return starts;
}

// The greatest start not above the position; -1 when there is none.
std::int32_t coveringStart(const std::vector<std::int32_t>& starts, std::int32_t position)
{
    // With starts {0, 64}, position 70 gives 64 and position 63 gives 0. When even the first start
    // lies above the position, there is nothing to step back to, so -1 is returned.
    const auto above = std::upper_bound(starts.begin(), starts.end(), position);
    return above == starts.begin() ? -1 : *std::prev(above);
}

// position + first - rangeStart, or -1 when it does not fit 32 bits.
std::int32_t shifted(std::int32_t position, std::int32_t first, std::int32_t rangeStart)
{
    // The sum is widened to 64 bits before the range check, so it cannot overflow on the way.
    // Position 70 with first 1 and range start 64 gives 7.
    return IntegerText::fitOrNone(std::int64_t{position} + first - rangeStart);
}

} // namespace

CSpec::CSpec(std::filesystem::path path, int format)
    : CSpecific(std::move(path), format)
{
}

void CSpec::clear()
{
    // The members below point into the tree or are built from it, so they go before the base class
    // clears. The attached tables are left alone.
    m_model = nullptr;
    m_identifier = nullptr;
    m_controls.clear();
    m_entryIndex.clear();
    m_entriesByIdentifier.clear();
    m_entriesByNode.clear();
    m_appearance.clear();
    CSpecific::clear();
}

bool CSpec::check() const
{
    return CSpecific::check() && m_model != nullptr;
}

void CSpec::setValueTable(const CParamValueTable* table)
{
    // Only the pointer is kept: the table must live as long as it is used here. Null is allowed
    // and makes the value questions answer as for an empty entry.
    m_valueTable = table;
}

void CSpec::setChannelTable(const CParamChannelTable* table)
{
    m_channelTable = table;
}

const CParamValueTable* CSpec::valueTable() const
{
    return m_valueTable;
}

const CParamChannelTable* CSpec::channelTable() const
{
    return m_channelTable;
}

// ---- Reading the file ----

bool CSpec::parse(const PropertyTree& tree)
{
    const auto device = tree.find("device");
    if (device == tree.not_found())
        return false;
    // The three entry lists share the same indexes, so a meter and a parameter with equal keys
    // meet there. A repeated "model" or "identifier" replaces the earlier one, while repeated
    // lists add up.
    for (const auto& member : device->second) {
        if (member.first == "model")
            m_model = &member.second;
        else if (member.first == "identifier")
            m_identifier = &member.second;
        else if (member.first == "control")
            indexControl(member.second);
        else if ((member.first == "parameter" || member.first == "meter" || member.first == "snapshot")
                 && !indexEntries(member.second))
            return false;
    }
    return m_model != nullptr;
}

void CSpec::indexControl(const PropertyTree& control)
{
    const auto protocol = control.find("protocol");
    if (protocol == control.not_found())
        return;
    const std::string& name = protocol->second.data();
    const auto known = std::find_if(m_controls.begin(), m_controls.end(),
                                    [&name](const auto& indexed) { return indexed.first == name; });
    // A repeated protocol takes the newer block but keeps its place, so the front of m_controls
    // stays the protocol that came first in the file.
    if (known != m_controls.end())
        known->second = &control;
    else
        m_controls.emplace_back(name, &control);
}

bool CSpec::indexEntries(const PropertyTree& list)
{
    for (const auto& element : list) {
        // The first entry that fails ends the list and with it the parse; entries indexed before
        // it stay until clear.
        if (!indexParameter(element.second))
            return false;
    }
    return true;
}

bool CSpec::indexParameter(const PropertyTree& entry)
{
    const SpecEntry reader(&entry);
    if (reader.has("identifier")) {
        const std::string identifier = reader.text("identifier");
        // Must come before entryKeyText, which reads the range starts from this index. With
        // entries at adr_x 0 and 64, otherwise alike, the second finds {0, 64} and gets the key
        // adr_x:64. If it were added later, only 0 would be known and it would overwrite the first
        // entry's key.
        m_entriesByIdentifier.emplace(identifier, &entry);
        const InternalParamKey key(identifier, reader.address(kAxisX), reader.address(kAxisY), std::string());
        // Of two entries with the same key, the later one wins.
        m_entryIndex[entryKeyText(key)] = &entry;
    }
    if (reader.has("node")) {
        const std::string node = reader.text("node");
        m_entriesByNode.emplace(node, &entry);
        // The flag is taken from the node's first entry, the one hasAppearanceByNode reads as
        // well, and not from this entry if the node is already known. The node has to be in the
        // index by now for that look-up.
        if (entryByNode(node).flagIsTrue("appearance") && !m_appearance.addNode(node)) {
            reportError((boost::format("Node nested too deeply ( %1% )") % path().filename().string()).str());
            return false;
        }
    }
    return true;
}

// ---- Keys ----

std::string CSpec::entryKeyText(const InternalParamKey& key) const
{
    // An invalid key is only reported; a text is still built, and the look-up that wanted it goes
    // on.
    if (key.identifier.empty() || (key.channelText.empty() && key.adrX < 0 && key.adrY < 0))
        reportError((boost::format("An invalid key (%1% : %2%, %3% : %4%, %5% : %6%) given at creation !!") %
                     "identifier" % key.identifier % "adr_x" % key.adrX % "adr_y" % key.adrY)
                        .str());
    // With channel text the x part is fixed at 0 and adrY goes in as given, without a search for
    // its range start.
    if (!key.channelText.empty())
        return entryKey(key.identifier, 0, key.adrY);
    // With x starts {0, 64}, adrX 70 and adrY -1 give "adr_x:64/adr_y:-1".
    return entryKey(key.identifier, rangeStartX(key), rangeStartY(key));
}

bool CSpec::hasEntry(const InternalParamKey& key) const
{
    // Only starts are compared: with starts {0, 64} an address of 500 maps to 64 and counts as
    // present.
    return m_entryIndex.count(entryKeyText(key)) != 0;
}

std::int32_t CSpec::rangeStartX(const InternalParamKey& key) const
{
    // Channel text implies the x start 0 even without an address.
    if (key.adrX < 0)
        return key.channelText.empty() ? -1 : 0;
    return coveringStart(addressRangeStarts(key.identifier, kAxisX), key.adrX);
}

std::int32_t CSpec::rangeStartY(const InternalParamKey& key) const
{
    // Unlike x, the y axis has no substitute start for channel text.
    if (key.adrY < 0)
        return -1;
    return coveringStart(addressRangeStarts(key.identifier, kAxisY), key.adrY);
}

std::int32_t CSpec::channelRangeStartX(const PublicParamKey& key) const
{
    if (key.channelX < 0)
        return key.channelText.empty() ? -1 : 0;
    return coveringStart(channelRangeStarts(key.node, kAxisX), key.channelX);
}

std::int32_t CSpec::channelRangeStartY(const PublicParamKey& key) const
{
    if (key.channelY < 0)
        return -1;
    return coveringStart(channelRangeStarts(key.node, kAxisY), key.channelY);
}

std::vector<std::int32_t> CSpec::addressRangeStarts(const std::string& identifier, const EntryAxis& axis) const
{
    const auto range = m_entriesByIdentifier.equal_range(identifier);
    // An entry with channels but no address of its own on this axis is taken to begin at address
    // 0.
    return collectStarts(range.first, range.second, axis.address, axis, 0);
}

std::vector<std::int32_t> CSpec::channelRangeStarts(const std::string& node, const EntryAxis& axis) const
{
    const auto range = m_entriesByNode.equal_range(node);
    // Channels count from 1 where the entry names no start, in contrast to addresses.
    return collectStarts(range.first, range.second, axis.channel, axis, 1);
}

InternalParamKey CSpec::toInternalKey(const PublicParamKey& key) const
{
    InternalParamKey result(std::string(), -1, -1, key.channelText);
    const bool byText = !key.channelText.empty();
    // A key with channel text does not search: it asks for the entry whose x start is 0 and whose
    // y start is -1.
    const std::int32_t a = byText ? 0 : channelRangeStartX(key);
    const std::int32_t b = byText ? -1 : channelRangeStartY(key);
    const auto range = m_entriesByNode.equal_range(key.node);
    const auto match = std::find_if(range.first, range.second, [a, b](const auto& indexed) {
        const SpecEntry entry(indexed.second);
        return entry.channelStart(kAxisX) == a && entry.channelStart(kAxisY) == b;
    });
    // Without a match the identifier stays empty and both addresses -1, which makes entryKeyText
    // report the key when it is looked up.
    if (match == range.second)
        return result;
    const SpecEntry entry(match->second);
    if (!entry.text("identifier").empty())
        result.identifier = entry.text("identifier");
    const std::int32_t ex = entry.address(kAxisX);
    const std::int32_t ey = entry.address(kAxisY);
    // -1 on either side means the axis is unused, and the result keeps -1. With channel starts {1,
    // 65} and an entry at address 64, channel 70 gives 70 + 64 - 65 = 69.
    if (ex != -1 && key.channelX != -1)
        result.adrX = shifted(key.channelX, ex, a);
    if (ey != -1 && key.channelY != -1)
        result.adrY = shifted(key.channelY, ey, b);
    return result;
}

PublicParamKey CSpec::toNodeKey(const InternalParamKey& key) const
{
    PublicParamKey result{std::string(), -1, -1, key.channelText};
    const bool byText = !key.channelText.empty();
    const std::int32_t a = byText ? 0 : rangeStartX(key);
    const std::int32_t b = byText ? -1 : rangeStartY(key);
    // A range start maps to itself in entryKeyText, so passing a and b finds the entry that opens
    // the range. If neither axis has a covering start, both are -1 and the key is reported as
    // invalid.
    const SpecEntry entry = entryByKey(InternalParamKey(key.identifier, a, b, std::string()));
    const std::string node = entry.text("node");
    const std::int32_t cx = entry.shownChannelStart(kAxisX);
    const std::int32_t cy = entry.shownChannelStart(kAxisY);
    if (!node.empty())
        result.node = node;
    // Reverse of toInternalKey: address 69 in the range from 64, with shown channel start 65,
    // gives 69 + 65 - 64 = 70.
    if (cx != -1 && key.adrX != -1)
        result.channelX = shifted(key.adrX, cx, a);
    if (cy != -1 && key.adrY != -1)
        result.channelY = shifted(key.adrY, cy, b);
    return result;
}

SpecEntry CSpec::entryByKey(const InternalParamKey& key) const
{
    const auto found = m_entryIndex.find(entryKeyText(key));
    // An unknown key gives a reader over null, which the getters below use without a test of their
    // own.
    return SpecEntry(found == m_entryIndex.end() ? nullptr : found->second);
}

SpecEntry CSpec::entryByNode(const std::string& node) const
{
    // lower_bound lands on the node's first entry, or on a later name if the node is absent, hence
    // the comparison. Further entries of the node are not seen here.
    const auto found = m_entriesByNode.lower_bound(node);
    return SpecEntry(found == m_entriesByNode.end() || found->first != node ? nullptr : found->second);
}

// ---- Parameter members ----

std::string CSpec::getAddress(const InternalParamKey& key) const { return entryByKey(key).text("address"); }
// The getters by key resolve the range first, so addresses inside one range give the same answer.
std::string CSpec::getAspect(const InternalParamKey& key) const { return entryByKey(key).text("aspect"); }
std::string CSpec::getBehavior(const InternalParamKey& key) const { return entryByKey(key).text("behavior"); }
// By node there is no channel to choose a range with, so the node's first entry answers for all of
// its ranges.
std::string CSpec::getBehaviorByNode(const std::string& node) const { return entryByNode(node).text("behavior"); }
std::string CSpec::getCommForm(const InternalParamKey& key) const { return entryByKey(key).text("comm-form"); }
std::string CSpec::getCommFormByNode(const std::string& node) const { return entryByNode(node).text("comm-form"); }
std::string CSpec::getName(const InternalParamKey& key) const { return entryByKey(key).text("name"); }
std::string CSpec::getNameByNode(const std::string& node) const { return entryByNode(node).text("name"); }
std::string CSpec::getNode(const InternalParamKey& key) const { return entryByKey(key).text("node"); }
std::string CSpec::getDefault(const InternalParamKey& key) const { return entryByKey(key).text("default"); }
std::string CSpec::getTableName(const InternalParamKey& key) const { return entryByKey(key).text("table"); }
std::string CSpec::getTableNameByNode(const std::string& node) const { return entryByNode(node).text("table"); }
bool CSpec::hasAppearance(const InternalParamKey& key) const { return entryByKey(key).flagIsOne("appearance"); }
// Same test as in indexParameter, so the answer agrees with the nodes put into the appearance
// tree.
bool CSpec::hasAppearanceByNode(const std::string& node) const { return entryByNode(node).flagIsTrue("appearance"); }
bool CSpec::isReadOnly(const InternalParamKey& key) const { return entryByKey(key).flagIsOne("readonly"); }

// ---- Channel axes ----

std::int32_t CSpec::getChannelXNum(const InternalParamKey& key) const
{
    return entryByKey(key).integerOr(kAxisX.count, -1);
}

std::int32_t CSpec::getChannelYNum(const InternalParamKey& key) const
{
    return entryByKey(key).integerOr(kAxisY.count, -1);
}

std::int32_t CSpec::getChannelXNumByNode(const std::string& node) const
{
    return entryByNode(node).integerOr(kAxisX.count, -1);
}

std::int32_t CSpec::getChannelYNumByNode(const std::string& node) const
{
    return entryByNode(node).integerOr(kAxisY.count, -1);
}

std::string CSpec::getChannelXName(const InternalParamKey& key) const { return entryByKey(key).text(kAxisX.name); }
std::string CSpec::getChannelYName(const InternalParamKey& key) const { return entryByKey(key).text(kAxisY.name); }

std::string CSpec::getChannelXNameByNode(const std::string& node) const
{
    return entryByNode(node).text(kAxisX.name);
}

std::string CSpec::getChannelYNameByNode(const std::string& node) const
{
    return entryByNode(node).text(kAxisY.name);
}

std::int32_t CSpec::getChannelXStartByNode(const std::string& node) const
{
    return entryByNode(node).shownChannelStart(kAxisX);
}

std::int32_t CSpec::getChannelYStartByNode(const std::string& node) const
{
    return entryByNode(node).shownChannelStart(kAxisY);
}

std::string CSpec::getChannelXCount(const InternalParamKey& key) const
{
    // Gives the name of the channel table entry that holds the labels, not a number.
    return entryByKey(key).text(kAxisX.countTable);
}

std::string CSpec::getChannelYCount(const InternalParamKey& key) const
{
    return entryByKey(key).text(kAxisY.countTable);
}

// ---- Channel labels ----

bool CSpec::hasChannelXCountByNode(const std::string& node) const
{
    return m_channelTable && m_channelTable->hasTable(entryByNode(node).text(kAxisX.countTable));
}

bool CSpec::hasChannelYCountByNode(const std::string& node) const
{
    return m_channelTable && m_channelTable->hasTable(entryByNode(node).text(kAxisY.countTable));
}

void CSpec::getChannelXCountNames(TextList& names, const InternalParamKey& key) const
{
    countNames(names, getChannelXCount(key));
}

void CSpec::getChannelYCountNames(TextList& names, const InternalParamKey& key) const
{
    countNames(names, getChannelYCount(key));
}

void CSpec::getChannelXCountNamesByNode(TextList& names, const std::string& node) const
{
    countNames(names, entryByNode(node).text(kAxisX.countTable));
}

void CSpec::getChannelYCountNamesByNode(TextList& names, const std::string& node) const
{
    countNames(names, entryByNode(node).text(kAxisY.countTable));
}

int CSpec::getChannelXCountSizeByNode(const std::string& node) const
{
    return countSize(entryByNode(node).text(kAxisX.countTable));
}

int CSpec::getChannelYCountSizeByNode(const std::string& node) const
{
    return countSize(entryByNode(node).text(kAxisY.countTable));
}

void CSpec::countNames(TextList& names, const std::string& table) const
{
    // Without a channel table the caller's list is left as it was.
    if (m_channelTable)
        m_channelTable->getCountNames(names, table);
}

int CSpec::countSize(const std::string& table) const
{
    // 0 stands for a missing table, an unknown entry and an unreadable size alike.
    return m_channelTable ? m_channelTable->getTableSize(table) : 0;
}

// ---- Values ----

std::string CSpec::getTableMeans(const InternalParamKey& key) const
{
    // The key leads to an entry, the entry's "table" text to a value table entry. A missing step
    // gives the empty answer.
    return m_valueTable ? m_valueTable->getMeans(getTableName(key)) : std::string();
}

std::string CSpec::getTableMeansByNode(const std::string& node) const
{
    return m_valueTable ? m_valueTable->getMeans(getTableNameByNode(node)) : std::string();
}

std::string CSpec::getTableUnit(const InternalParamKey& key) const
{
    return m_valueTable ? m_valueTable->getUnit(getTableName(key)) : std::string();
}

char CSpec::getTableSiPrefix(const InternalParamKey& key) const
{
    return m_valueTable ? m_valueTable->getSiPrefix(getTableName(key)) : '\0';
}

int CSpec::getIndexSize(const InternalParamKey& key) const
{
    return m_valueTable ? m_valueTable->getIndexSize(getTableName(key)) : 0;
}

int CSpec::getViewSize(const InternalParamKey& key) const
{
    return m_valueTable ? m_valueTable->getViewSize(getTableName(key)) : 0;
}

const IntegerList& CSpec::getContactValues(const InternalParamKey& key) const
{
    // The reference may lead into the value table's records, so do not keep it across a clear of
    // that table.
    return m_valueTable ? m_valueTable->getContactValues(getTableName(key)) : emptyIntegers();
}

const TextList& CSpec::getPhysicalValues(const InternalParamKey& key) const
{
    return m_valueTable ? m_valueTable->getPhysicalValues(getTableName(key)) : emptyTexts();
}

const TextList& CSpec::getPhysicalValuesByNode(const std::string& node) const
{
    return m_valueTable ? m_valueTable->getPhysicalValues(getTableNameByNode(node)) : emptyTexts();
}

const CoefficientMap& CSpec::getScaleAMap(const InternalParamKey& key) const
{
    return m_valueTable ? m_valueTable->getScaleAMap(getTableName(key)) : emptyCoefficients();
}

const CoefficientMap& CSpec::getScaleBMap(const InternalParamKey& key) const
{
    return m_valueTable ? m_valueTable->getScaleBMap(getTableName(key)) : emptyCoefficients();
}

const CoefficientMap& CSpec::getScaleCMap(const InternalParamKey& key) const
{
    return m_valueTable ? m_valueTable->getScaleCMap(getTableName(key)) : emptyCoefficients();
}

std::optional<std::int32_t> CSpec::findContactValueAt(const InternalParamKey& key, std::size_t index) const
{
    const IntegerList& values = getContactValues(key);
    return index < values.size() ? std::optional<std::int32_t>(values[index]) : std::nullopt;
}

std::optional<std::string> CSpec::findPhysicalValueAt(const InternalParamKey& key, std::size_t index) const
{
    const TextList& texts = getPhysicalValues(key);
    return index < texts.size() ? std::optional<std::string>(texts[index]) : std::nullopt;
}

std::string CSpec::translateValue(const InternalParamKey& key, const std::string& value) const
{
    return m_valueTable ? m_valueTable->translateValue(getTableName(key), value) : std::string();
}

// ---- Model ----

std::string CSpec::getModelText(const std::string& path) const
{
    return m_model ? m_model->get<std::string>(path, std::string()) : std::string();
}

std::string CSpec::getCategory() const { return getModelText("category"); }
std::string CSpec::getCheckModelName() const { return getModelText("check-model-name"); }
std::string CSpec::getClassName() const { return getModelText("class-name"); }
std::string CSpec::getClassify() const { return getModelText("classify"); }
std::string CSpec::getSearchModelName() const { return getModelText("search-model-name"); }
std::string CSpec::getSeries() const { return getModelText("series"); }
std::string CSpec::getType() const { return getModelText("type"); }
std::string CSpec::getUiModelName() const { return getModelText("ui-model-name"); }

std::int32_t CSpec::getDisplayOrder() const
{
    return IntegerText::parseMember(getModelText("display-order")).value_or(-1);
}

std::int32_t CSpec::getModelNoForSynthesizing() const
{
    return IntegerText::parseMember(getModelText("model-no-for-synthesizing")).value_or(-1);
}

// ---- Identification ----

std::string CSpec::getIdentifierText(const std::string& path) const
{
    return m_identifier ? m_identifier->get<std::string>(path, std::string()) : std::string();
}

bool CSpec::hasAuto() const
{
    // Presence alone counts, even when the member is empty.
    return m_identifier && m_identifier->find("auto") != m_identifier->not_found();
}

bool CSpec::hasManual() const
{
    return m_identifier && m_identifier->find("manual") != m_identifier->not_found();
}

// The dot steps into the "auto" member; use hasAuto to tell a missing "auto" from one without the
// text asked for.
std::string CSpec::getAutoProtocol() const { return getIdentifierText("auto.protocol"); }
std::string CSpec::getAutoVersion() const { return getIdentifierText("auto.version"); }
std::string CSpec::getAutoCategory() const { return getIdentifierText("auto.category"); }
std::string CSpec::getAutoUnitName() const { return getIdentifierText("auto.unitname"); }
std::string CSpec::getAutoFormat() const { return getIdentifierText("auto.format"); }
std::string CSpec::getAutoIdType() const { return getIdentifierText("auto.id-type"); }
std::string CSpec::getAutoLabel() const { return getIdentifierText("auto.label"); }
std::string CSpec::getAutoPrefix() const { return getIdentifierText("auto.prefix"); }
std::string CSpec::getAutoRangeMax() const { return getIdentifierText("auto.range-max"); }
std::string CSpec::getAutoRangeMin() const { return getIdentifierText("auto.range-min"); }
std::string CSpec::getAutoType() const { return getIdentifierText("auto.type"); }
std::string CSpec::getManualIdType() const { return getIdentifierText("manual.id-type"); }

// ---- Control ----

std::string CSpec::getProtocol() const
{
    return m_controls.empty() ? std::string() : m_controls.front().first;
}

std::string CSpec::getVersion() const
{
    // If that protocol was repeated, this is the version of its last block, as indexControl
    // swapped it in.
    return m_controls.empty() ? std::string() : SpecEntry(m_controls.front().second).text("version");
}

// ---- Structure ----

void CSpec::getNodeNames(std::set<std::string>& names) const
{
    // A node with several ranges appears once, since the set drops repeats.
    for (const auto& indexed : m_entriesByNode)
        names.insert(indexed.first);
}

void CSpec::getAppearanceTree(PropertyTree& tree) const
{
    tree = m_appearance.tree();
}

void CSpec::getPropertySources(PropertyTree& tree, const InternalParamKey& key) const
{
    const std::string name = entryByKey(key).text("property");
    // The early exits leave the caller's tree unchanged.
    if (name.empty())
        return;
    // A refused name is reported and does not reach the file system.
    if (!isPlainFileName(name)) {
        reportError((boost::format("Invalid property file name ( %1% )") % name).str());
        return;
    }
    // The file is sought beside the specification: for "spec/a.json" and "p.json" it is
    // "spec/property/p.json".
    const std::filesystem::path file = path().parent_path() / "property" / name;
    // With an error code, exists does not throw; a failed check counts as a missing file.
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return;
    tree = readJsonFile(file);
}

std::int32_t CSpec::getAdrXOfChannel(const std::string& identifier, std::int32_t offset) const
{
    return adrOfChannel(identifier, offset, kAxisX);
}

std::int32_t CSpec::getAdrYOfChannel(const std::string& identifier, std::int32_t offset) const
{
    return adrOfChannel(identifier, offset, kAxisY);
}

std::int32_t CSpec::adrOfChannel(const std::string& identifier, std::int32_t offset, const EntryAxis& axis) const
{
    const auto range = m_entriesByIdentifier.equal_range(identifier);
    const auto withNode = std::find_if(range.first, range.second,
                                       [](const auto& indexed) { return SpecEntry(indexed.second).has("node"); });
    if (withNode == range.second)
        return offset;
    const std::string node = SpecEntry(withNode->second).text("node");
    // Takes the node's first channel back to its entry, whose address is then the base for the
    // offset.
    const PublicParamKey first{node, getChannelXStartByNode(node), getChannelYStartByNode(node), std::string()};
    const std::int32_t address = entryByKey(toInternalKey(first)).integerOr(axis.address, -1);
    // Offset 5 on address 64 gives 69; without an address the offset is returned as it is. The sum
    // is made in 64 bits, and one that does not fit 32 bits gives -1.
    return address == -1 ? offset : IntegerText::fitOrNone(std::int64_t{offset} + address);
}

} // namespace Device
