#pragma once

#include "DeviceSpec/AppearanceTree.h"
#include "DeviceSpec/CSpecific.h"
#include "DeviceSpec/EntryAxis.h"
#include "DeviceSpec/InternalParamKey.h"
#include "DeviceSpec/PublicParamKey.h"
#include "DeviceSpec/SpecEntry.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Device {

class CParamChannelTable;
class CParamValueTable;

// The device specification of one model ("<model>.json"): the model's
// description, identification and control protocol, and its parameters,
// meters and snapshot items with their device addresses, channel ranges,
// user-interface nodes and value tables.
//
// A parameter is found either by key (identifier and addresses; the entry
// whose address range covers the addresses) or by node (the node's first
// entry in file order). Queries never fail: a missing entry or member gives
// empty text, -1, false or an empty list. After loading, a specification is
// only read, so concurrent queries need no lock.
class CSpec : public CSpecific
{
public:
    CSpec(std::filesystem::path path, int format);

    void clear() override;
    // A tree was read and it has a "model" section.
    bool check() const override;

    // The category's tables, owned by the loader.
    void setValueTable(const CParamValueTable* table);
    void setChannelTable(const CParamChannelTable* table);
    const CParamValueTable* valueTable() const;
    const CParamChannelTable* channelTable() const;

    // Keys. The entry key text is "<identifier>/adr_x:<x>/adr_y:<y>", where x
    // and y are the starts of the address ranges that cover the key's
    // addresses. An ill-formed key is reported and still gives a text (which
    // finds nothing).
    std::string entryKeyText(const InternalParamKey& key) const;
    bool hasEntry(const InternalParamKey& key) const;
    std::int32_t rangeStartX(const InternalParamKey& key) const;
    std::int32_t rangeStartY(const InternalParamKey& key) const;
    std::int32_t channelRangeStartX(const PublicParamKey& key) const;
    std::int32_t channelRangeStartY(const PublicParamKey& key) const;
    InternalParamKey toInternalKey(const PublicParamKey& key) const;
    PublicParamKey toNodeKey(const InternalParamKey& key) const;

    // Parameter members, by key and by node.
    std::string getAddress(const InternalParamKey& key) const;
    std::string getAspect(const InternalParamKey& key) const;
    std::string getBehavior(const InternalParamKey& key) const;
    std::string getBehaviorByNode(const std::string& node) const;
    std::string getCommForm(const InternalParamKey& key) const;
    std::string getCommFormByNode(const std::string& node) const;
    std::string getName(const InternalParamKey& key) const;
    std::string getNameByNode(const std::string& node) const;
    std::string getNode(const InternalParamKey& key) const;
    std::string getDefault(const InternalParamKey& key) const;
    std::string getTableName(const InternalParamKey& key) const;
    std::string getTableNameByNode(const std::string& node) const;
    bool hasAppearance(const InternalParamKey& key) const;
    bool hasAppearanceByNode(const std::string& node) const;
    bool isReadOnly(const InternalParamKey& key) const;

    // Channel axes of a parameter.
    std::int32_t getChannelXNum(const InternalParamKey& key) const;
    std::int32_t getChannelYNum(const InternalParamKey& key) const;
    std::int32_t getChannelXNumByNode(const std::string& node) const;
    std::int32_t getChannelYNumByNode(const std::string& node) const;
    std::string getChannelXName(const InternalParamKey& key) const;
    std::string getChannelYName(const InternalParamKey& key) const;
    std::string getChannelXNameByNode(const std::string& node) const;
    std::string getChannelYNameByNode(const std::string& node) const;
    std::int32_t getChannelXStartByNode(const std::string& node) const;
    std::int32_t getChannelYStartByNode(const std::string& node) const;
    std::string getChannelXCount(const InternalParamKey& key) const;
    std::string getChannelYCount(const InternalParamKey& key) const;

    // Channel labels, through the category's channel table.
    bool hasChannelXCountByNode(const std::string& node) const;
    bool hasChannelYCountByNode(const std::string& node) const;
    void getChannelXCountNames(TextList& names, const InternalParamKey& key) const;
    void getChannelYCountNames(TextList& names, const InternalParamKey& key) const;
    void getChannelXCountNamesByNode(TextList& names, const std::string& node) const;
    void getChannelYCountNamesByNode(TextList& names, const std::string& node) const;
    int getChannelXCountSizeByNode(const std::string& node) const;
    int getChannelYCountSizeByNode(const std::string& node) const;

    // Values, through the category's value table.
    std::string getTableMeans(const InternalParamKey& key) const;
    std::string getTableMeansByNode(const std::string& node) const;
    std::string getTableUnit(const InternalParamKey& key) const;
    // The table's one-letter "si_prefix" ('k' or 'm' scale a number typed
    // without a letter); '\0' when it has none.
    char getTableSiPrefix(const InternalParamKey& key) const;
    int getIndexSize(const InternalParamKey& key) const;
    int getViewSize(const InternalParamKey& key) const;
    const IntegerList& getContactValues(const InternalParamKey& key) const;
    const TextList& getPhysicalValues(const InternalParamKey& key) const;
    const TextList& getPhysicalValuesByNode(const std::string& node) const;
    const CoefficientMap& getScaleAMap(const InternalParamKey& key) const;
    const CoefficientMap& getScaleBMap(const InternalParamKey& key) const;
    const CoefficientMap& getScaleCMap(const InternalParamKey& key) const;
    // The device value or display text at a view position; nothing for a
    // position outside the list.
    std::optional<std::int32_t> findContactValueAt(const InternalParamKey& key, std::size_t index) const;
    std::optional<std::string> findPhysicalValueAt(const InternalParamKey& key, std::size_t index) const;
    // The display text (unit appended) that a value text selects in an
    // "Input" table; empty otherwise.
    std::string translateValue(const InternalParamKey& key, const std::string& value) const;

    // The model.
    std::string getModelText(const std::string& path) const;
    std::string getCategory() const;
    std::string getCheckModelName() const;
    std::string getClassName() const;
    std::string getClassify() const;
    std::string getSearchModelName() const;
    std::string getSeries() const;
    std::string getType() const;
    std::string getUiModelName() const;
    std::int32_t getDisplayOrder() const;
    std::int32_t getModelNoForSynthesizing() const;

    // Identification on the network.
    std::string getIdentifierText(const std::string& path) const;
    bool hasAuto() const;
    bool hasManual() const;
    std::string getAutoProtocol() const;
    std::string getAutoVersion() const;
    std::string getAutoCategory() const;
    std::string getAutoUnitName() const;
    std::string getAutoFormat() const;
    std::string getAutoIdType() const;
    std::string getAutoLabel() const;
    std::string getAutoPrefix() const;
    std::string getAutoRangeMax() const;
    std::string getAutoRangeMin() const;
    std::string getAutoType() const;
    std::string getManualIdType() const;

    // The control protocol: that of the first "control" section in the file
    // (a later section of the same protocol replaces it).
    std::string getProtocol() const;
    std::string getVersion() const;

    // Structure.
    void getNodeNames(std::set<std::string>& names) const;
    void getAppearanceTree(PropertyTree& tree) const;
    // Replaces `tree` with the parameter's property file ("property/<name>"
    // beside this file); leaves it unchanged when there is none.
    void getPropertySources(PropertyTree& tree, const InternalParamKey& key) const;
    // `offset` plus the address of the first channel of the identifier's
    // first node; `offset` alone when there is none.
    std::int32_t getAdrXOfChannel(const std::string& identifier, std::int32_t offset) const;
    std::int32_t getAdrYOfChannel(const std::string& identifier, std::int32_t offset) const;

protected:
    bool parse(const PropertyTree& tree) override;

private:
    using EntryIndex = std::multimap<std::string, const PropertyTree*>;

    void indexControl(const PropertyTree& control);
    // False when an entry's node has too many levels for the appearance
    // tree.
    bool indexEntries(const PropertyTree& list);
    bool indexParameter(const PropertyTree& entry);

    SpecEntry entryByKey(const InternalParamKey& key) const;
    SpecEntry entryByNode(const std::string& node) const;
    std::vector<std::int32_t> addressRangeStarts(const std::string& identifier, const EntryAxis& axis) const;
    std::vector<std::int32_t> channelRangeStarts(const std::string& node, const EntryAxis& axis) const;
    std::int32_t adrOfChannel(const std::string& identifier, std::int32_t offset, const EntryAxis& axis) const;
    void countNames(TextList& names, const std::string& table) const;
    int countSize(const std::string& table) const;

    const PropertyTree* m_model = nullptr;
    const PropertyTree* m_identifier = nullptr;
    std::vector<std::pair<std::string, const PropertyTree*>> m_controls; // file order of first appearance
    std::unordered_map<std::string, const PropertyTree*> m_entryIndex;
    EntryIndex m_entriesByIdentifier;
    EntryIndex m_entriesByNode;
    AppearanceTree m_appearance;
    const CParamValueTable* m_valueTable = nullptr;
    const CParamChannelTable* m_channelTable = nullptr;
};

} // namespace Device
