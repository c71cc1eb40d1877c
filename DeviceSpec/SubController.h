#pragma once

#include "DeviceSpec/CExtract.h"
#include "DeviceSpec/ParamQuery.h"
#include "DeviceSpec/SpecTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The controller's gateway to the device specification: where a parameter
// lives on its device, how list positions, raw device values and display
// texts convert, what a parameter, a node or a model is called, which
// channels a key points to and how keys are built from a channel choice.
//
// Every operation asks the query front end with a fresh query and keeps no
// state, so it may be called from any thread while the front end lives.
// `model` is a model name, `paramKey` a key text and `node` a node name of
// that model's specification. An unknown model, key or node answers empty
// text, an empty list, false, 0 or -1; a position outside a list answers
// nothing.
class SubController
{
public:
    // `extract` must outlive this object.
    explicit SubController(const Device::CExtract& extract);
    virtual ~SubController();

    // ---- Parameters and their tables ----
    std::string getName(const std::string& model, const std::string& paramKey) const;
    std::string getNameByNode(const std::string& model, const std::string& node) const;
    std::string getBehavior(const std::string& model, const std::string& paramKey) const;
    std::string getBehaviorByNode(const std::string& model, const std::string& node) const;
    std::string getCommForm(const std::string& model, const std::string& paramKey) const;
    std::string getCommFormByNode(const std::string& model, const std::string& node) const;
    std::string getAspect(const std::string& model, const std::string& paramKey) const;
    bool isReadOnly(const std::string& model, const std::string& paramKey) const;
    std::string getTableName(const std::string& model, const std::string& paramKey) const;
    std::string getTableNameByNode(const std::string& model, const std::string& node) const;
    std::string getTableMeans(const std::string& model, const std::string& paramKey) const;
    std::string getTableMeansByNode(const std::string& model, const std::string& node) const;
    // The table's unit when its means is "Input"; empty otherwise.
    std::string getInputUnit(const std::string& model, const std::string& paramKey) const;
    // The table's "si_prefix" when its means is "Input"; '\0' otherwise.
    char getInputSiPrefix(const std::string& model, const std::string& paramKey) const;
    // A typed or received value text as the table shows it; empty when the
    // table does not translate it.
    std::string translateValue(const std::string& model, const std::string& paramKey, const std::string& text) const;
    // Replaces `scale` with the table's coefficient map of level "a", "b" or
    // "c"; with an empty map for any other level.
    void getScaleMap(Device::CoefficientMap& scale, const std::string& model, const std::string& paramKey,
                     const std::string& level) const;
    // Adds the parameter's "source.widget" properties to `properties`.
    void getSourceWidgetProperties(ParamQuery& properties, const std::string& model,
                                   const std::string& paramKey) const;
    const Device::IntegerList& getContactValues(const std::string& model, const std::string& paramKey) const;
    const Device::TextList& getPhysicalValues(const std::string& model, const std::string& paramKey) const;
    const Device::TextList& getPhysicalValuesByNode(const std::string& model, const std::string& node) const;

    // The device address of a parameter as the device layer expects it:
    // comm-form "Meter" gives "@SCPMTR:<address> %x", "Recall" gives
    // "@PRESET:<address>", "Recall_ex", "Store_ex" and "Recallt_ex" give
    // "@SCENE:<address>"; any other comm-form the address unchanged.
    std::string getCommandAddress(const std::string& model, const std::string& paramKey) const;
    // The table is "On-Off(INV)" or "AMP.Power".
    bool isInvertedOnOffTable(const std::string& model, const std::string& paramKey) const;
    // The comm-form is "Recallt_ex".
    bool isRecalltExParam(const std::string& model, const std::string& paramKey) const;
    bool isRecalltExNode(const std::string& model, const std::string& node) const;
    // Some node of the model has the comm-form "Recallt_ex".
    bool usesRecalltExNode(const std::string& model) const;

    // ---- Values: list positions, raw device values, display texts ----
    // The raw value at a list position; nothing for a position outside the
    // list.
    std::optional<std::int32_t> getContactValueAt(const std::string& model, const std::string& paramKey,
                                                  std::uint32_t index) const;
    // -1 for an empty list; otherwise as getContactValueAt.
    std::optional<std::int32_t> findContactValueAt(const std::string& model, const std::string& paramKey,
                                                   std::uint32_t index) const;
    // The position of the first equal raw value; -1 when none.
    int indexOfContactValue(const std::string& model, const std::string& paramKey, std::int32_t value) const;
    int positionOfContactValue(const std::string& model, const std::string& paramKey, std::int32_t value) const;
    // The display text at a list position; nothing outside the list.
    std::optional<std::string> getPhysicalValueAt(const std::string& model, const std::string& paramKey,
                                                  std::uint32_t index) const;
    std::optional<std::string> getPhysicalValueByIndex(const std::string& model, const std::string& paramKey,
                                                       const std::uint32_t& index) const;
    // The display text at the fraction `ratio` of the list: position
    // (n - 1) * ratio truncated and kept inside the list; empty for an empty
    // list.
    std::string getPhysicalValueAtRatio(const std::string& model, const std::string& paramKey, float ratio) const;
    // The minimum and maximum as shown; empty for an empty list.
    std::string getFirstPhysicalValue(const std::string& model, const std::string& paramKey) const;
    std::string getLastPhysicalValue(const std::string& model, const std::string& paramKey) const;
    // Raw value -> display text; empty when the value is not in the list.
    std::string physicalValueForContact(const std::string& model, const std::string& paramKey,
                                        std::int32_t value) const;
    // The position of a display text (unit stripped); -1 when none.
    int indexOfPhysicalValue(const std::string& model, const std::string& paramKey, const std::string& text) const;
    // Display text -> raw value; 2147483647 when the text is not in the list.
    std::int32_t contactValueForPhysical(const std::string& model, const std::string& paramKey,
                                         const std::string& text) const;
    // Display text -> raw value; 0 when the text is not in the list, nothing
    // when its position lies past the raw values.
    std::optional<std::int32_t> contactValueFromText(const std::string& model, const std::string& paramKey,
                                                     const std::string& text) const;
    // For an "Input" table with a unit: the text cut at the unit's first
    // occurrence; otherwise the text unchanged. `query` names "model" and
    // "param key".
    std::string stripInputUnit(const ParamQuery& query, const std::string& text) const;

    // ---- Models ----
    // The protocol family of the model's class name; -1 when unknown.
    int getProtocolFamily(const std::string& model) const;
    std::string getCheckModelName(const std::string& model) const;
    std::string getSearchModelName(const std::string& model) const;
    std::int32_t getModelNoForSynthesizing(const std::string& model) const;
    std::int32_t getDisplayOrder(const std::string& model) const;
    void getModelsByClassify(Device::TextList& models, const std::string& classify) const;
    void getClassifies(Device::TextList& classifies) const;
    void getAppearanceTree(Device::PropertyTree& tree, const std::string& model) const;
    bool hasAuto(const std::string& model) const;
    std::string getAutoLabel(const std::string& model) const;
    std::string getAutoType(const std::string& model) const;
    // Appends every identifier of the automatic range as upper-case
    // hexadecimal text, the first 65,536 of a larger range.
    void getAutoIdRange(Device::TextList& ids, const std::string& model) const;
    bool isInAutoIdRange(const std::string& model, std::int32_t id) const;

    // ---- Channels ----
    // "channel_xnum" / "channel_ynum"; -1 when absent, 0 for an unknown model.
    std::int32_t getChannelNum(const std::string& model, const std::string& paramKey, bool isX) const;
    std::int32_t getChannelNumByNode(const std::string& model, const std::string& node, bool isX) const;
    // Both axes have at most one channel.
    bool isSingleChannel(const std::string& model, const std::string& paramKey) const;
    bool isSingleChannelByNode(const std::string& model, const std::string& node) const;
    // The channel name of the axis, from the parameter's node.
    std::string getChannelName(const std::string& model, const std::string& paramKey, bool isX) const;
    std::string getChannelNameByNode(const std::string& model, const std::string& node, bool isX) const;
    // The name of the axis's label table; empty when the axis has no count.
    std::string getChannelCountTable(const std::string& model, const std::string& paramKey, bool isX) const;
    // Appends the label of every channel of the node's axis named
    // `channelName` (axis y when neither is), the first maxListedChannels of
    // an axis that has more.
    void listChannelLabels(Device::TextList& labels, const std::string& model, const std::string& paramKey,
                           const std::string& channelName) const;
    // The label of the axis's first channel; empty without a channel name.
    std::string getChannelLabel(const std::string& model, const std::string& paramKey, bool isX) const;
    // Appends (channel name, label) for the channels the key points to.
    void getChannelCaptions(Device::ChannelCaptionList& captions, const std::string& model,
                            const std::string& paramKey) const;
    // The address `origin` channels past the identifier's first channel; -1
    // for an unknown model.
    std::int32_t getChannelOfIdentifierX(const std::string& model, const std::string& identifier,
                                         std::int32_t origin) const;
    std::int32_t getChannelOfIdentifierY(const std::string& model, const std::string& identifier,
                                         std::int32_t origin) const;

    // ---- Parameter keys ----
    // The key of "node" or "identifier" at the integer "x" and "y".
    std::string getParamKey(const ParamQuery& query) const;
    // Writes the key's addresses to "x" and "y" of `channels`.
    void getParamKeyChannels(ParamQuery& channels, const std::string& model, const std::string& paramKey) const;
    // The key of the node's first channel on both axes; empty when the
    // specification has no such parameter.
    std::string getFirstParamKeyOfNode(const std::string& model, const std::string& node) const;
    // The key of the query's "node" at the selected channels; empty when the
    // selection selects no channel or the parameter does not exist.
    std::string makeParamKey(const ParamQuery& query, const ChannelSelection& selection) const;
    std::string makeParamKeyForNode(const std::string& model, const std::string& node,
                                    const ChannelSelection& selection) const;
    // A key to the same node as `paramKey`, at other channels.
    std::string makeParamKeyForSameNode(const std::string& model, const std::string& paramKey,
                                        const ChannelSelection& selection) const;

    // ---- Node descriptions ----
    // Puts the node's title and channel axes, for a property editor, under
    // "configuration" of `tree`.
    void writeNodeDescription(Device::PropertyTree& tree, const std::string& model, const std::string& node) const;

    // The most labels listChannelLabels gives for one axis: a channel count
    // from a specification file may be as large as 2^31 - 1.
    static constexpr std::int64_t maxListedChannels = 65536;

private:
    struct AxisChannels
    {
        std::string name;
        Device::TextList labels;
        std::int32_t start = 0;
        std::int32_t count = 0;
        bool hasLabels = false;
    };

    static ParamQuery modelQuery(const std::string& model);
    static ParamQuery keyQuery(const std::string& model, const std::string& paramKey);
    static ParamQuery nodeQuery(const std::string& model, const std::string& node);
    static ParamQuery withAxis(ParamQuery query, bool isX);

    AxisChannels axisChannels(ParamQuery query, bool isX) const;
    static void appendLabels(Device::TextList& labels, const AxisChannels& axis);
    static bool selectChannel(ParamQuery& query, const char* axisKey, const AxisChannels& axis,
                              const std::string& chosen);
    static Device::PropertyTree channelDescription(const AxisChannels& axis);

    const Device::CExtract* m_extract;
};

// The text shown where a parameter has no value.
std::string notAvailableText();
