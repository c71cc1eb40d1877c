#pragma once

#include "DeviceSpec/InternalParamKey.h"
#include "DeviceSpec/ParamQuery.h"
#include "DeviceSpec/SpecTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Device {

class CExtractImpl;
class CSpec;
class CSpecManager;

// The one query front end of the device specification library. Every
// question names the model under "model" and the parameter by its key text
// ("param key") or its node ("node"), plus what else the question needs:
//   "channel"     the axis asked about, "x" or "y"
//   "x", "y"      channel numbers (with "node") or addresses (with
//                 "identifier") when building a key; "x" may be a channel text
//   "identifier", "origin", "value", "level", "classify"
//
// A query that names no loaded model answers its default (empty text, false,
// 0, -1, an empty list, or nothing added to an output) without looking
// further. Lists and maps handed out by reference point into the loaded
// specification, or to shared empty instances, and stay valid while the
// folder stays loaded.
//
// Key texts parse only after registerKeyFormats(); before that every key
// text gives the default key, which names no parameter. Once the kinds are
// registered the front end is only read, from any thread, without a lock.
class CExtract
{
public:
    // `manager` must outlive the front end.
    explicit CExtract(const CSpecManager& manager);
    virtual ~CExtract();
    CExtract(const CExtract&) = delete;
    CExtract& operator=(const CExtract&) = delete;

    // Registers the key kinds "internal" (identifier, address x, address y)
    // and "public" (node, channel x, channel y). Call once after the folder
    // is loaded. True: the registry is filled.
    virtual bool registerKeyFormats();

    // The label of a 1-based channel: element channel - 1 of the labels when
    // it exists, otherwise the channel number in decimal.
    static std::string channelLabel(const TextList& labels, std::int64_t channel);

    // Parameter members: by key ("param key"), or where noted by key, else
    // by node ("node").
    std::string getAddress(const ParamQuery& query) const;
    std::string getAspect(const ParamQuery& query) const;
    std::string getBehavior(const ParamQuery& query) const;  // key, else node
    std::string getCommForm(const ParamQuery& query) const;  // key, else node
    std::string getName(const ParamQuery& query) const;      // key, else node
    std::string getTableName(const ParamQuery& query) const; // key, else node
    std::string getTableMeans(const ParamQuery& query) const; // key, else node
    // The value table's unit when its means is "Input"; empty otherwise.
    std::string getInputUnit(const ParamQuery& query) const;
    // The value table's "si_prefix" when its means is "Input"; '\0' otherwise.
    char getInputSiPrefix(const ParamQuery& query) const;
    bool isReadOnly(const ParamQuery& query) const;
    // The node of the parameter; empty for a key that is not well-formed.
    std::string getNodeOfParamKey(const ParamQuery& query) const;
    // "value" translated through the parameter's value table.
    std::string translateValue(const ParamQuery& query) const;

    // Value table lists and maps.
    // The coefficient map of "level" "a", "b" or "c"; empty for another level.
    const CoefficientMap& getScaleMap(const ParamQuery& query) const;
    const IntegerList& getContactValues(const ParamQuery& query) const;
    const TextList& getPhysicalValues(const ParamQuery& query) const; // key, else node

    // Sets an entry of `output` for every member of every child of the
    // parameter's "source.widget" properties (later members win).
    void getSourceWidgetProperties(ParamQuery& output, const ParamQuery& query) const;

    // Channel axes; the axis is the query's "channel".
    // "channel_xnum" / "channel_ynum" of the node, else of the key; -1 when
    // the entry lacks it; 0 without a model or axis.
    std::int32_t getChannelNum(const ParamQuery& query) const;
    std::string getChannelName(const ParamQuery& query) const;  // by node
    std::int32_t getChannelStart(const ParamQuery& query) const; // by node; 0 by default
    bool hasChannelCount(const ParamQuery& query) const;        // by node
    // Appends the labels of the node's axis.
    void getChannelCountNames(TextList& labels, const ParamQuery& query) const;
    // The parameter's label table name on the axis `isX` selects, which must
    // agree with the query's axis.
    std::string getChannelCountTable(const ParamQuery& query, bool isX) const;
    // Appends (channel name, label) for each axis the key points to, for a
    // well-formed key.
    void getChannelCaptions(ChannelCaptionList& captions, const ParamQuery& query) const;
    // The address of "origin" channels past the first channel of the
    // "identifier"'s first node, on the query's axis; -1 by default.
    std::int32_t getChannelOfIdentifier(const ParamQuery& query) const;

    // Key texts.
    // The key of "node" (wins) or "identifier" at the integer "x" and "y"
    // (-1 when absent or not integers); empty when the specification does
    // not hold the parameter (reported).
    std::string getParamKey(const ParamQuery& query) const;
    // The same with "x" read as a channel text; "y" is not used.
    std::string getParamKeyFromText(const ParamQuery& query) const;
    // Writes the key's addresses to "x" and "y" of `output` ("x" as text for
    // a key given by channel text); nothing when it has no address.
    void getParamKeyChannels(ParamQuery& output, const ParamQuery& query) const;

    // The model.
    std::string getClassName(const ParamQuery& query) const;
    std::string getCheckModelName(const ParamQuery& query) const;
    std::string getSearchModelName(const ParamQuery& query) const;
    std::int32_t getDisplayOrder(const ParamQuery& query) const;
    std::int32_t getModelNoForSynthesizing(const ParamQuery& query) const;
    bool hasAuto(const ParamQuery& query) const;
    std::string getAutoLabel(const ParamQuery& query) const;
    std::string getAutoType(const ParamQuery& query) const;
    std::string getAutoRangeMin(const ParamQuery& query) const;
    std::string getAutoRangeMax(const ParamQuery& query) const;
    void getAppearanceTree(PropertyTree& tree, const ParamQuery& query) const;
    void getNodeNames(std::set<std::string>& names, const ParamQuery& query) const;

    // The folder; no model needed.
    // Appends the "ui-model-name" of every model whose classify is the
    // query's "classify", in load order.
    void getModelsByClassify(TextList& models, const ParamQuery& query) const;
    // Appends every distinct classify.
    void getClassifies(TextList& classifies) const;

private:
    template <typename Result>
    using ByKey = Result (CSpec::*)(const InternalParamKey&) const;
    template <typename Result>
    using ByNode = Result (CSpec::*)(const std::string&) const;
    template <typename Result>
    using ByModel = Result (CSpec::*)() const;
    // The answer without a model; not deduced, so that a reference result
    // can fall back on a shared empty list.
    template <typename Result>
    using Fallback = const std::remove_reference_t<Result>&;

    InternalParamKey keyOf(const CSpec& spec, const ParamQuery& query) const;
    template <typename Result>
    Result keyQuery(const ParamQuery& query, ByKey<Result> byKey, Fallback<Result> fallback) const;
    template <typename Result>
    Result keyOrNodeQuery(const ParamQuery& query, ByKey<Result> byKey, ByNode<Result> byNode,
                          Fallback<Result> fallback) const;
    template <typename Result>
    Result nodeAxisQuery(const ParamQuery& query, ByNode<Result> onX, ByNode<Result> onY,
                         Fallback<Result> fallback) const;
    template <typename Result>
    Result modelQuery(const ParamQuery& query, ByModel<Result> read, Fallback<Result> fallback) const;

    std::string builtKey(const ParamQuery& query, std::int32_t x, std::int32_t y, const std::string& xText) const;
    static std::optional<bool> axisIsX(const ParamQuery& query);
    static std::string captionLabel(const CSpec& spec, const InternalParamKey& key, std::int32_t channel,
                                    bool isX);

    std::unique_ptr<CExtractImpl> m_impl;
};

} // namespace Device
